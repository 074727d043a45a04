"""Pictures: each picture's size and what it draws, measured once (rsvg-convert and ImageMagick),
and the sprites that show them. A sprite is a picture shown at a size; the same picture may back
several sprites."""

import concurrent.futures
import glob
import math
import os
import re
import shutil
import subprocess

from .common import CONTENT, PICTURES


sprites = {}
object_sprites = {}


def svg_size(picture):
    path = os.path.join(CONTENT, picture)
    try:
        with open(path, encoding="utf-8") as f:
            head = f.read(600)
        w = float(re.search(r'\bwidth="([0-9.]+)"', head).group(1))
        h = float(re.search(r'\bheight="([0-9.]+)"', head).group(1))
        return w, h
    except (OSError, AttributeError):
        return 256.0, 256.0


_measured = {}
sprite_pictures = {}  # sprite: (its first picture, the scale it is shown at)
LOOK_SIDE = 16  # the look hash compares a LOOK_SIDE x LOOK_SIDE grid of brightness steps


# The tools that measure the pictures, with the Debian package of each. Without them every
# picture would count as its whole artboard and content/game.json would come out different, so a
# missing one stops the script.
MEASURING_TOOLS = [("rsvg-convert", "librsvg2-bin"), ("identify", "imagemagick"),
                   ("convert", "imagemagick")]


def check_measuring_tools():
    """Stops with the reason when a tool that measures the pictures is missing."""
    missing = [(tool, package) for tool, package in MEASURING_TOOLS if not shutil.which(tool)]
    if missing:
        raise SystemExit("scripts/gen-content: cannot measure what the pictures draw without "
                         + ", ".join(f"{tool} (Debian package {package})" for tool, package in missing)
                         + "; scripts/deps test installs them")


class MeasuringError(Exception):
    pass


def _run(command, stdin=None):
    try:
        return subprocess.run(command, input=stdin, capture_output=True, check=True).stdout
    except OSError as e:
        raise MeasuringError(f"{command[0]} could not be run: {e}") from e
    except subprocess.CalledProcessError as e:
        said = e.stderr.decode(errors="replace").strip().splitlines()
        raise MeasuringError(f"{command[0]} failed ({said[-1] if said else f'exit {e.returncode}'})") from e


def _measure(picture):
    """Renders a picture (rsvg-convert) and measures it with ImageMagick: the part of its
    artboard that is drawn on (left, top, right, bottom in artboard pixels), and its look: a
    difference hash of the drawn part, centred on a square of white (LOOK_SIDE rows of LOOK_SIDE
    bits, each "is the next pixel to the right brighter"), followed by its mean colour over that
    square, as hex. Raises MeasuringError with the reason when it cannot be measured."""
    png = _run(["rsvg-convert", os.path.join(CONTENT, picture)])
    geo = _run(["identify", "-format", "%@", "png:-"], png).decode()
    found = re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", geo)
    if not found:
        raise MeasuringError(f"identify gave no drawn box ({geo!r})")
    gw, gh, gx, gy = map(int, found.groups())
    side = max(gw, gh)
    square = ["png:-", "-crop", f"{gw}x{gh}+{gx}+{gy}", "+repage", "-background", "white",
              "-gravity", "center", "-extent", f"{side}x{side}", "-flatten"]
    grey = _run(["convert", *square, "-resize", f"{LOOK_SIDE + 1}x{LOOK_SIDE}!",
                 "-colorspace", "Gray", "-depth", "8", "gray:-"], png)
    mean = _run(["convert", *square, "-resize", "1x1!", "-depth", "8", "rgb:-"], png)
    if len(grey) < LOOK_SIDE * (LOOK_SIDE + 1) or len(mean) != 3:
        raise MeasuringError("convert gave too few pixels")
    bits = 0
    for y in range(LOOK_SIDE):
        for x in range(LOOK_SIDE):
            i = y * (LOOK_SIDE + 1) + x
            bits = bits << 1 | (grey[i + 1] > grey[i])
    look = f"{bits:0{LOOK_SIDE * LOOK_SIDE // 4}x}" + mean.hex()
    return (gx, gy, gx + gw, gy + gh), look


def _measure_or_reason(picture):
    try:
        return _measure(picture)
    except MeasuringError as e:
        return str(e)


def measure_all():
    """Measures every picture of the content at once, four at a time."""
    check_measuring_tools()
    paths = sorted(os.path.relpath(p, CONTENT)
                   for p in glob.glob(os.path.join(PICTURES, "**", "*.svg"), recursive=True))
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        for path, result in zip(paths, pool.map(_measure_or_reason, paths)):
            _measured[path] = result


def _measured_picture(picture):
    """(drawn box, look) of a picture a sprite shows; one that cannot be measured stops the
    script, naming it and the reason."""
    if picture not in _measured:
        check_measuring_tools()
        _measured[picture] = _measure_or_reason(picture)
    result = _measured[picture]
    if isinstance(result, str):
        raise SystemExit(f"scripts/gen-content: {picture}: cannot be measured: {result}")
    return result


def drawn_box(picture):
    """The part of a picture's artboard that is drawn on, (left, top, right, bottom) in artboard
    pixels."""
    return _measured_picture(picture)[0]


def look(picture):
    return _measured_picture(picture)[1]


MIN_TOUCH = 130  # the shorter side of an answer's or a piece's touch box, at least


def sprite(name, pictures, box, silhouette=False, speed=None, bbox_inset=0.0, fit="artboard",
           touch=None, thing=None):
    """Defines (once) a sprite that fits its first picture into a box of box x box pixels (or a
    (w, h) box), keeping its aspect ratio, with the origin at the centre of the artboard.
    fit="artboard" fits the whole artboard into the box; fit="ink" fits what is drawn, so that
    pictures of one kind (numerals, capitals) stand at one drawn height whatever their
    artboards hold. touch=pad makes the touch box what is drawn plus pad on every side, and at
    least MIN_TOUCH on each side. Every sprite records what is drawn ("ink", in sprite pixels),
    its look (for telling pictures apart) and the thing it shows (a numeral or letter as
    itself), which the content rules use to tell things apart."""
    if isinstance(pictures, str):
        pictures = [pictures]
    if name in sprites:
        return name
    bw, bh = box if isinstance(box, tuple) else (box, box)
    pw, ph = svg_size(pictures[0])
    il, it, ir, ib = drawn_box(pictures[0])
    if fit == "ink":
        scale = min(bw / (ir - il), bh / (ib - it))
    else:
        scale = min(bw / pw, bh / ph)
    w, h = round(pw * scale), round(ph * scale)
    s = {"width": w, "height": h, "origin": [w / 2, h / 2]}
    ink = [round(v * scale, 1) for v in (il, it, ir, ib)]
    if bbox_inset:
        ix, iy = round(w * bbox_inset), round(h * bbox_inset)
        s["bbox"] = [ix, iy, w - ix, h - iy]
    if touch is not None:
        cx, cy = (ink[0] + ink[2]) / 2, (ink[1] + ink[3]) / 2
        hw = max((ink[2] - ink[0]) / 2 + touch, MIN_TOUCH / 2)
        hh = max((ink[3] - ink[1]) / 2 + touch, MIN_TOUCH / 2)
        out, inn = (lambda v: math.floor(v * 10) / 10), (lambda v: math.ceil(v * 10) / 10)
        s["bbox"] = [out(cx - hw), out(cy - hh), inn(cx + hw), inn(cy + hh)]
    s["ink"] = ink
    if look(pictures[0]):
        s["look"] = look(pictures[0])
    if thing:
        s["thing"] = thing
    if len(pictures) == 1:
        s["picture"] = pictures[0]
    else:
        s["pictures"] = pictures
    if silhouette:
        s["silhouette"] = True
    if speed is not None:
        s["speed"] = speed
    sprites[name] = s
    sprite_pictures[name] = (pictures[0], scale)
    return name


def pic(folder, name):
    return f"pictures/{folder}/{name}.svg"
