"""The tracing runs' strokes and pictures, for scripts/gen-content.

Each letter and numeral to trace is drawn on its track, content/pictures/trace/track_*.svg
(scripts/glyphs writes them from the game's glyphs in room pixels: one SVG pixel is one room
pixel). Its strokes are written here in school print order as rough paths, in fractions of the
glyph's drawn box (x to the right, y down); each is then laid on the middle of the track's own
outline: every point is moved across the stroke to where it lies deepest inside the outline,
and the ends are kept inside it. docs/tracing.md tells the order of every glyph.
"""

import concurrent.futures
import math
import os
import re

# --------------------------------------------------------------------------------------------
# Outlines: the glyph pictures' paths, read as polygons.

_NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def _tokens(d):
    for m in re.finditer(r"[MLHVCQZmlhvcqz]|" + _NUMBER.pattern, d):
        yield m.group(0)


def contours_of(d):
    """The closed contours of an SVG path (M L H V C Q Z, absolute or relative, as
    scripts/glyphs writes them), curves flattened."""
    out, cur, cmd = [], [], None
    x = y = 0.0
    start = (0.0, 0.0)
    tokens = list(_tokens(d))
    i = 0

    def take(n):
        nonlocal i
        vals = [float(t) for t in tokens[i:i + n]]
        i += n
        return vals

    def pairs(vals, rel):
        """(x, y) pairs of a command's numbers, made absolute."""
        return [(vals[k] + (x if rel else 0), vals[k + 1] + (y if rel else 0))
                for k in range(0, len(vals), 2)]

    while i < len(tokens):
        t = tokens[i]
        if t.isalpha():
            cmd = t
            i += 1
            if cmd in "Zz":
                if cur:
                    out.append(cur)
                cur = []
                x, y = start
                continue
        rel = cmd.islower()
        c = cmd.upper()
        if c == "M":
            (x, y), = pairs(take(2), rel)
            start = (x, y)
            if cur:
                out.append(cur)
            cur = [(x, y)]
            cmd = "l" if rel else "L"
        elif c == "L":
            (x, y), = pairs(take(2), rel)
            cur.append((x, y))
        elif c == "H":
            (v,) = take(1)
            x = v + (x if rel else 0)
            cur.append((x, y))
        elif c == "V":
            (v,) = take(1)
            y = v + (y if rel else 0)
            cur.append((x, y))
        elif c == "C":
            (x1, y1), (x2, y2), (x3, y3) = pairs(take(6), rel)
            for k in range(1, 9):
                u = k / 8
                a0 = (1 - u) ** 3
                b0 = 3 * (1 - u) ** 2 * u
                c0 = 3 * (1 - u) * u * u
                e0 = u ** 3
                cur.append((a0 * x + b0 * x1 + c0 * x2 + e0 * x3, a0 * y + b0 * y1 + c0 * y2 + e0 * y3))
            x, y = x3, y3
        elif c == "Q":
            (x1, y1), (x2, y2) = pairs(take(4), rel)
            for k in range(1, 7):
                u = k / 6
                cur.append(((1 - u) ** 2 * x + 2 * (1 - u) * u * x1 + u * u * x2,
                            (1 - u) ** 2 * y + 2 * (1 - u) * u * y1 + u * u * y2))
            x, y = x2, y2
        else:
            raise ValueError(f"path command {cmd} not read")
    if cur:
        out.append(cur)
    return out


class Outline:
    def __init__(self, contours):
        self.contours = contours
        self.edges = [(c[k], c[(k + 1) % len(c)]) for c in contours for k in range(len(c))]

    def inside(self, x, y):
        crossings = 0
        for (x0, y0), (x1, y1) in self.edges:
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                crossings += 1
        return crossings % 2 == 1

    def depth(self, x, y):
        """How far inside the outline (x, y) lies: negative outside."""
        best = 1e18
        for (x0, y0), (x1, y1) in self.edges:
            dx, dy = x1 - x0, y1 - y0
            ll = dx * dx + dy * dy
            t = 0 if ll == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
            px, py = x0 + dx * t - x, y0 + dy * t - y
            dd = px * px + py * py
            if dd < best:
                best = dd
        d = math.sqrt(best)
        return d if self.inside(x, y) else -d


def box_of(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def read_picture(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    d = re.search(r'<path d="([^"]+)"', text).group(1)
    w = float(re.search(r'\bwidth="([0-9.]+)"', text).group(1))
    h = float(re.search(r'\bheight="([0-9.]+)"', text).group(1))
    return d, (w, h)


def outer_parts(contours):
    """The contours grouped into parts: each outer contour with the holes inside it, left to
    right (the digits of a number)."""
    def contains(c, p):
        return Outline([c]).inside(*p)
    outers = [c for c in contours if not any(o is not c and contains(o, c[0]) for o in contours)]
    parts = []
    for o in outers:
        parts.append([o] + [c for c in contours if c is not o and c not in outers and contains(o, c[0])])
    parts.sort(key=lambda p: box_of(p[0])[0])
    return parts


# --------------------------------------------------------------------------------------------
# The strokes, in fractions of the drawn box. A stroke is a list of points, or a curve written
# arc(cx, cy, rx, ry, from, to) in degrees (0 to the right, 90 down; from < to turns clockwise).

def arc(cx, cy, rx, ry, a0, a1, n=None):
    n = n or max(4, int(abs(a1 - a0) / 15))
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * k / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]


class Held(list):
    """A rough stroke written closely, laid with a short reach (none: laid as written) where
    the middle of the outline would pull it off its way (the bowl of Q, past the tail; the bars
    of I and the slants of X, across their junctions)."""
    reach = 20.0


def held(points, reach=20.0):
    out = Held(points)
    out.reach = reach
    return out


def line(*points):
    return list(points)


def join(*pieces):
    out = []
    for p in pieces:
        out += p if not out or p[0] != out[-1] else p[1:]
    return out


CAPITALS = {
    "a": [line((0.44, 0.05), (0.12, 0.97)), line((0.56, 0.05), (0.88, 0.97)),
          line((0.3, 0.67), (0.7, 0.67))],
    "b": [line((0.12, 0.02), (0.12, 0.98)),
          join(line((0.12, 0.04), (0.5, 0.04)), arc(0.5, 0.255, 0.36, 0.215, -90, 90),
               arc(0.5, 0.725, 0.44, 0.255, -90, 90), line((0.12, 0.96)))],
    "c": [arc(0.55, 0.5, 0.44, 0.47, -40, -320)],
    "d": [line((0.13, 0.02), (0.13, 0.98)),
          join(line((0.13, 0.05)), arc(0.42, 0.5, 0.45, 0.45, -90, 90), line((0.13, 0.95)))],
    "e": [line((0.13, 0.02), (0.13, 0.98)), line((0.13, 0.078), (0.9, 0.078)),
          line((0.13, 0.478), (0.78, 0.478)), line((0.13, 0.92), (0.92, 0.92))],
    "f": [line((0.15, 0.02), (0.15, 0.98)), line((0.15, 0.05), (0.92, 0.05)),
          line((0.15, 0.52), (0.8, 0.52))],
    "g": [join(arc(0.52, 0.5, 0.44, 0.46, -40, -330), line((0.9, 0.535), (0.6, 0.535)))],
    "h": [line((0.11, 0.02), (0.11, 0.98)), line((0.89, 0.02), (0.89, 0.98)),
          line((0.11, 0.5), (0.89, 0.5))],
    "i": [line((0.5, 0.02), (0.5, 0.98)), held(line((0.06, 0.07), (0.94, 0.07)), 0),
          held(line((0.06, 0.93), (0.94, 0.93)), 0)],
    "j": [join(line((0.75, 0.02), (0.75, 0.7)), arc(0.45, 0.7, 0.3, 0.27, 0, 160))],
    "k": [line((0.12, 0.02), (0.12, 0.98)), line((0.755, 0.03), (0.3, 0.5), (0.805, 0.97))],
    "l": [line((0.16, 0.02), (0.16, 0.98)), held(line((0.16, 0.925), (0.92, 0.925)))],
    "m": [line((0.09, 0.03), (0.09, 0.98)),
          line((0.17, 0.04), (0.5, 0.9), (0.84, 0.04), (0.91, 0.1), (0.91, 0.98))],
    "n": [line((0.11, 0.03), (0.11, 0.98)), line((0.15, 0.04), (0.86, 0.96), (0.89, 0.9), (0.89, 0.02))],
    "o": [arc(0.5, 0.5, 0.45, 0.46, -90, -450)],
    "p": [line((0.14, 0.02), (0.14, 0.98)),
          join(line((0.14, 0.05)), arc(0.45, 0.3, 0.45, 0.26, -90, 90), line((0.14, 0.56)))],
    "q": [held(arc(0.447, 0.437, 0.348, 0.367, -90, -450)), line((0.56, 0.72), (0.95, 0.98))],
    "r": [line((0.12, 0.02), (0.12, 0.98)),
          join(line((0.12, 0.07), (0.45, 0.07)), arc(0.45, 0.295, 0.4, 0.225, -90, 90), line((0.3, 0.52)),
               line((0.85, 0.97)))],
    "s": [join(arc(0.5, 0.27, 0.38, 0.24, -30, -270), arc(0.5, 0.74, 0.42, 0.25, -90, 160))],
    "t": [line((0.5, 0.06), (0.5, 0.98)), line((0.04, 0.06), (0.96, 0.06))],
    "u": [join(line((0.12, 0.02), (0.12, 0.6)), arc(0.5, 0.6, 0.38, 0.37, 180, 0), line((0.88, 0.02)))],
    "v": [line((0.125, 0.03), (0.5, 0.95), (0.875, 0.03))],
    "w": [line((0.08, 0.03), (0.28, 0.93), (0.5, 0.08), (0.72, 0.93), (0.92, 0.03))],
    "x": [held(line((0.19, 0.03), (0.85, 0.97)), 0), held(line((0.815, 0.03), (0.155, 0.97)), 0)],
    "y": [line((0.16, 0.03), (0.5, 0.52)), line((0.845, 0.03), (0.5, 0.52), (0.5, 0.97))],
    "z": [line((0.06, 0.078), (0.8, 0.078), (0.2, 0.92), (0.94, 0.92))],
}

SMALL = {
    "a": [held(arc(0.44, 0.5, 0.3, 0.39, -50, -325), 8), line((0.8, 0.04), (0.8, 0.75), (0.9, 0.96))],
    "b": [line((0.155, 0.02), (0.155, 0.98)),
          held(line((0.16, 0.64), (0.22, 0.59), (0.3, 0.537), (0.4, 0.469), (0.5, 0.432), (0.6, 0.422),
                    (0.7, 0.453), (0.79, 0.52), (0.85, 0.6), (0.865, 0.68), (0.85, 0.77), (0.79, 0.845),
                    (0.7, 0.89), (0.6, 0.922), (0.5, 0.933), (0.4, 0.929), (0.3, 0.912), (0.2, 0.89)))],
    "c": [arc(0.55, 0.5, 0.43, 0.46, -40, -320)],
    "d": [held(arc(0.437, 0.67, 0.303, 0.26, -50, -340)), line((0.805, 0.02), (0.82, 0.97))],
    "e": [join(line((0.1, 0.5), (0.9, 0.5)), arc(0.5, 0.5, 0.4, 0.46, 0, -300))],
    "f": [join(arc(0.65, 0.22, 0.3, 0.2, -30, -180), line((0.35, 0.98))), line((0.05, 0.4), (0.85, 0.4))],
    "g": [held(arc(0.468, 0.35, 0.31, 0.27, -50, -340)),
          join(line((0.85, 0.03), (0.85, 0.75)), arc(0.5, 0.75, 0.35, 0.2, 0, 160))],
    "h": [line((0.15, 0.02), (0.15, 0.98)),
          held(line((0.15, 0.66), (0.22, 0.6), (0.3, 0.55), (0.4, 0.478), (0.5, 0.44), (0.6, 0.432),
                    (0.7, 0.458), (0.79, 0.52), (0.845, 0.6), (0.855, 0.7), (0.855, 0.98)))],
    "i": [line((0.5, 0.32), (0.5, 0.98)), line((0.5, 0.06), (0.5, 0.11))],
    "j": [join(line((0.7, 0.32), (0.7, 0.8)), arc(0.35, 0.8, 0.35, 0.17, 0, 150)), line((0.7, 0.05), (0.7, 0.09))],
    "k": [line((0.13, 0.02), (0.13, 0.98)), line((0.79, 0.39), (0.36, 0.65), (0.83, 0.97))],
    "l": [line((0.5, 0.02), (0.5, 0.98))],
    "m": [line((0.03, 0.06), (0.1, 0.1), (0.1, 0.98)),
          held(line((0.11, 0.4), (0.17, 0.32), (0.22, 0.26), (0.3, 0.147), (0.35, 0.128), (0.4, 0.133),
                    (0.46, 0.2), (0.5, 0.3), (0.515, 0.42), (0.515, 0.98))),
          held(line((0.525, 0.4), (0.58, 0.3), (0.62, 0.233), (0.7, 0.142), (0.75, 0.125), (0.8, 0.145),
                    (0.86, 0.22), (0.9, 0.33), (0.905, 0.45), (0.905, 0.98)))],
    "n": [line((0.03, 0.06), (0.14, 0.12), (0.14, 0.98)),
          held(line((0.15, 0.42), (0.25, 0.33), (0.35, 0.268), (0.4, 0.215), (0.5, 0.147), (0.6, 0.122),
                    (0.7, 0.152), (0.8, 0.25), (0.85, 0.37), (0.86, 0.5), (0.86, 0.98)))],
    "o": [arc(0.5, 0.5, 0.44, 0.46, -90, -450)],
    "p": [line((0.18, 0.02), (0.18, 0.98)),
          held(line((0.19, 0.22), (0.27, 0.16), (0.4, 0.12), (0.5, 0.09), (0.6, 0.083), (0.7, 0.116),
                    (0.79, 0.18), (0.85, 0.27), (0.865, 0.35), (0.84, 0.45), (0.77, 0.53), (0.7, 0.57),
                    (0.6, 0.61), (0.5, 0.617), (0.4, 0.596), (0.3, 0.56), (0.2, 0.53)))],
    "q": [held(arc(0.457, 0.35, 0.307, 0.27, -50, -340)), line((0.835, 0.02), (0.835, 0.98))],
    "r": [line((0.04, 0.06), (0.15, 0.12), (0.15, 0.98)),
          held(line((0.17, 0.6), (0.24, 0.45), (0.32, 0.35), (0.4, 0.28), (0.5, 0.19), (0.6, 0.135),
                    (0.7, 0.135), (0.8, 0.17), (0.88, 0.21)))],
    "s": [join(arc(0.5, 0.27, 0.38, 0.24, -30, -270), arc(0.5, 0.74, 0.42, 0.25, -90, 160))],
    "t": [join(line((0.4, 0.02), (0.4, 0.8)), arc(0.65, 0.8, 0.25, 0.17, 180, 60)), line((0.05, 0.3), (0.9, 0.3))],
    "u": [join(line((0.12, 0.02), (0.12, 0.6)), arc(0.5, 0.6, 0.38, 0.37, 180, 0), line((0.88, 0.05))),
          line((0.88, 0.02), (0.88, 0.8), (0.96, 0.98))],
    "v": [line((0.158, 0.03), (0.5, 0.95), (0.843, 0.03))],
    "w": [line((0.09, 0.03), (0.29, 0.93), (0.5, 0.1), (0.71, 0.93), (0.91, 0.03))],
    "x": [held(line((0.185, 0.03), (0.82, 0.97)), 0), held(line((0.823, 0.03), (0.165, 0.97)), 0)],
    "y": [line((0.19, 0.03), (0.5, 0.6)), line((0.84, 0.03), (0.6, 0.52), (0.46, 0.8), (0.22, 0.965))],
    "z": [line((0.06, 0.105), (0.78, 0.105), (0.22, 0.89), (0.94, 0.89))],
}

DIGITS = {
    "0": [arc(0.5, 0.5, 0.44, 0.46, -90, -450)],
    "1": [line((0.06, 0.22), (0.5, 0.06), (0.5, 0.9)), held(line((0.05, 0.92), (0.95, 0.92)))],
    "2": [join(arc(0.48, 0.3, 0.38, 0.26, -160, 30), line((0.14, 0.91), (0.93, 0.925)))],
    "3": [join(arc(0.48, 0.27, 0.36, 0.22, -160, 90), arc(0.48, 0.74, 0.4, 0.25, -90, 150))],
    "4": [line((0.7, 0.03), (0.08, 0.685), (0.97, 0.685)), line((0.73, 0.03), (0.73, 0.98))],
    "5": [join(line((0.2, 0.04), (0.15, 0.45)), arc(0.48, 0.66, 0.4, 0.3, -120, 150)),
          line((0.2, 0.06), (0.88, 0.06))],
    "6": [held(join(line((0.8, 0.09), (0.55, 0.06), (0.32, 0.15), (0.17, 0.35)),
                    arc(0.5, 0.69, 0.37, 0.23, 180, -150)))],
    "7": [line((0.05, 0.07), (0.93, 0.07), (0.35, 0.98))],
    "8": [join(arc(0.5, 0.26, 0.33, 0.22, -30, -270), arc(0.5, 0.73, 0.4, 0.25, -90, 90 + 180 + 20))],
    "9": [held(join(arc(0.49, 0.3, 0.37, 0.22, -40, -360),
                    line((0.86, 0.45), (0.83, 0.63), (0.74, 0.8), (0.45, 0.96))))],
}


# --------------------------------------------------------------------------------------------
# Laying a rough stroke on the middle of the outline.

STEP = 10.0    # room pixels between the points of a laid stroke
REACH = 58.0   # how far across a point may move to find the middle
EDGE = 13.0    # how far inside the outline a stroke's points keep
ACROSS = 5.0   # the steps across in which the middle is looked for


def resample(points, step):
    out = [points[0]]
    carry = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        seg = math.hypot(x1 - x0, y1 - y0)
        pos = step - carry
        while pos <= seg:
            t = pos / seg
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
            pos += step
        carry = seg - (pos - step)
    if math.hypot(out[-1][0] - points[-1][0], out[-1][1] - points[-1][1]) > step * 0.3:
        out.append(points[-1])
    return out


def simplify(points, within):
    """The fewest of the points that keep the path within `within` of them all (Douglas and
    Peucker): straight runs become one chord, curves keep a point every few pixels."""
    if len(points) < 3:
        return list(points)
    (ax, ay), (bx, by) = points[0], points[-1]
    dx, dy = bx - ax, by - ay
    n = math.hypot(dx, dy)
    far, at = -1.0, 0
    for k in range(1, len(points) - 1):
        px, py = points[k]
        d = abs(dy * (px - ax) - dx * (py - ay)) / n if n else math.hypot(px - ax, py - ay)
        if d > far:
            far, at = d, k
    if far <= within:
        return [points[0], points[-1]]
    return simplify(points[:at + 1], within)[:-1] + simplify(points[at:], within)


def densify(points, most):
    """The points with more put on the chords longer than `most`."""
    out = [points[0]]
    for a, b in zip(points, points[1:]):
        n = int(math.hypot(b[0] - a[0], b[1] - a[1]) / most)
        out += [(a[0] + (b[0] - a[0]) * k / (n + 1), a[1] + (b[1] - a[1]) * k / (n + 1))
                for k in range(1, n + 1)]
        out.append(b)
    return out


CORNER = 50    # degrees: a rough stroke that turns more sharply at a point has a corner there


def pieces_at_corners(rough):
    """The rough stroke cut at its sharp corners (the turn of M, N, K, the middle of B):
    each piece is laid on its own, and the corners stay where they are written."""
    out, piece = [], [rough[0]]
    for k in range(1, len(rough) - 1):
        a, p, b = rough[k - 1], rough[k], rough[k + 1]
        h1 = math.atan2(p[1] - a[1], p[0] - a[0])
        h2 = math.atan2(b[1] - p[1], b[0] - p[0])
        turn = abs((h2 - h1 + math.pi) % (2 * math.pi) - math.pi)
        piece.append(p)
        if math.degrees(turn) > CORNER:
            out.append(piece)
            piece = [p]
    piece.append(rough[-1])
    out.append(piece)
    return out


def lay_piece(outline, rough, fixed_start, fixed_end, reach):
    pts = resample(rough, STEP)
    laid = []
    for k, (x, y) in enumerate(pts):
        if (k == 0 and fixed_start) or (k == len(pts) - 1 and fixed_end):
            laid.append((x, y))
            continue
        a, b = pts[max(0, k - 1)], pts[min(len(pts) - 1, k + 1)]
        tx, ty = b[0] - a[0], b[1] - a[1]
        n = math.hypot(tx, ty) or 1
        nx, ny = -ty / n, tx / n
        best, best_score = (x, y), -1e9
        o = -reach
        while o <= reach:
            qx, qy = x + nx * o, y + ny * o
            score = outline.depth(qx, qy) - (0.2 if 4 <= k < len(pts) - 4 else 0.8) * abs(o)
            if score > best_score:
                best, best_score = (qx, qy), score
            o += ACROSS
        laid.append(best)
    # Smoothed where smoothing keeps a point well inside.
    smooth = [laid[0]]
    for k in range(1, len(laid) - 1):
        p = ((laid[k - 1][0] + 2 * laid[k][0] + laid[k + 1][0]) / 4,
             (laid[k - 1][1] + 2 * laid[k][1] + laid[k + 1][1]) / 4)
        smooth.append(p if outline.depth(*p) >= EDGE else laid[k])
    smooth.append(laid[-1])
    return smooth


def lay(outline, rough, reach):
    pieces = pieces_at_corners(rough)
    smooth = []
    for k, piece in enumerate(pieces):
        laid = lay_piece(outline, piece, k > 0, k < len(pieces) - 1, reach)
        smooth += laid if not smooth else laid[1:]
    # The ends cut back to where they lie well inside the outline, and every chord kept inside.
    keep = [outline.depth(*p) >= EDGE for p in smooth]
    if not any(keep):
        raise SystemExit("a stroke lies outside its glyph")
    first, last = keep.index(True), len(keep) - 1 - keep[::-1].index(True)
    out = smooth[first:last + 1]
    if len(out) < 2:
        out = [smooth[first], (smooth[first][0], smooth[first][1] + 3.0)]
    return inside_chords(outline, out)


def chord_inside(outline, a, b):
    return all(outline.depth(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t) >= 3.0
               for t in (0.2, 0.4, 0.5, 0.6, 0.8))


def deepest_near(outline, p, reach=19.0):
    best, score = p, outline.depth(*p)
    for k in range(24):
        a = 2 * math.pi * k / 24
        for r in (5.0, 10.0, reach):
            q = (p[0] + r * math.cos(a), p[1] + r * math.sin(a))
            d = outline.depth(*q) - 0.1 * r
            if d > score:
                best, score = q, d
    return best


def inside_chords(outline, points, depth=0):
    out = [points[0]]
    for b in points[1:]:
        a = out[-1]
        if chord_inside(outline, a, b) or depth > 4:
            out.append(b)
            continue
        mid = deepest_near(outline, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2))
        out += inside_chords(outline, [a, mid, b], depth + 1)[1:]
    return out


def room_contours(picture):
    """The contours of a track in room pixels: its width and height are the room's, its
    viewBox the units it is drawn in."""
    d, (w, _) = read_picture(picture)
    with open(picture, encoding="utf-8") as f:
        box = re.search(r'viewBox="([^"]+)"', f.read()).group(1).split()
    k = w / float(box[2])
    return [[(x * k, y * k) for x, y in c] for c in contours_of(d)]


def _strokes_of(job):
    picture, parts_rough = job
    contours = room_contours(picture)
    outline = Outline(contours)
    parts = outer_parts(contours) if len(parts_rough) > 1 else [contours]
    laid = []
    for part, rough_strokes in zip(parts, parts_rough):
        l, t, r, b = box_of([p for c in part for p in c])
        for rough in rough_strokes:
            pts = [(l + (r - l) * u, t + (b - t) * v) for u, v in rough]
            laid.append(lay(outline, pts, getattr(rough, "reach", REACH)))
    return laid, box_of([p for c in contours for p in c])


# --------------------------------------------------------------------------------------------
# The rooms' glyphs: each track's middle stands at CENTRE, a small letter's at LINES_CENTRE,
# the middle of the writing lines' picture (its base line so lands where the lines' does).

CENTRE = (640, 445)
EDGE_OUT = 4.5         # the track's outline outside its path
LINES_CENTRE = (640, 400)
INK = "#3d8ee8"
START = "#5cc15c"
PLUM = "#3b2a4a"
GUIDE = "#ffd23f"
WHITE = "#ffffff"


def glyphs():
    """(name, track picture, thing, rough strokes by part) of every glyph, in run order."""
    out = []
    for l in "abcdefghijklmnopqrstuvwxyz":
        out.append((f"upper_{l}", f"pictures/trace/track_upper_{l}.svg", l.upper(), [CAPITALS[l]]))
    for l in "abcdefghijklmnopqrstuvwxyz":
        out.append((f"lower_{l}", f"pictures/trace/track_lower_{l}.svg", l, [SMALL[l]]))
    for n in range(21):
        out.append((f"number_{n}", f"pictures/trace/track_number_{n}.svg", str(n), [DIGITS[c] for c in str(n)]))
    return out


def fmt(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def write(content, rel, text):
    path = os.path.join(content, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def digit_path(ch, x, y, height):
    """A digit of the game's glyphs, standing `height` tall with its drawn box centred on (x, y)."""
    d, _ = read_picture(os.path.join(_content, f"pictures/numerals/{ch}.svg"))
    l, t, r, b = box_of([p for c in contours_of(d) for p in c])
    s = height / (b - t)
    tx, ty = x - (l + r) / 2 * s, y - (t + b) / 2 * s
    return f'<path transform="translate({fmt(tx)} {fmt(ty)}) scale({s:.4f})" d="{d}" fill="{WHITE}"/>'


_content = None


def part_pictures(content):
    """The start dots (plain, then numbered 1 to 4), the arrows (8 headings), the ink, the
    guide dot."""
    head = '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">\n'
    for k in range(5):
        number = digit_path(str(k), 50, 51, 42) if k else ""
        write(content, f"pictures/trace/start_{k}.svg", head +
              f'  <circle cx="50" cy="50" r="44" fill="{START}" stroke="{WHITE}" stroke-width="8"/>\n'
              + (f"  {number}\n" if number else f'  <circle cx="50" cy="50" r="12" fill="{WHITE}"/>\n')
              + "</svg>\n")
    for k in range(8):
        a = 2 * math.pi * k / 8
        def at(fx, fy):
            return (50 + fx * math.cos(a) - fy * math.sin(a), 50 + fx * math.sin(a) + fy * math.cos(a))
        pts = [at(30, 0), at(-14, -26), at(-4, 0), at(-14, 26)]
        write(content, f"pictures/trace/arrow_{k:02d}.svg", head +
              '  <polygon points="' + " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts) +
              f'" fill="{START}" stroke="{WHITE}" stroke-width="6" stroke-linejoin="round"/>\n</svg>\n')
    write(content, "pictures/trace/ink.svg", head + f'  <circle cx="50" cy="50" r="48" fill="{INK}"/>\n</svg>\n')
    write(content, "pictures/trace/guide.svg", head +
          f'  <circle cx="50" cy="50" r="40" fill="{GUIDE}" stroke="{PLUM}" stroke-width="6"/>\n'
          f'  <circle cx="38" cy="38" r="10" fill="{WHITE}" fill-opacity="0.7"/>\n</svg>\n')


def category_icon(content, name, colour, glyph_pictures):
    """A category icon as the others are drawn: a rounded tile with its highlight, the glyphs
    pale on it, the first one half inked and its start dot."""
    parts = []
    n = len(glyph_pictures)
    for k, rel in enumerate(glyph_pictures):
        d, _ = read_picture(os.path.join(content, rel))
        l, t, r, b = box_of([p for c in contours_of(d) for p in c])
        s = 84 / (b - t)
        cx = 80 + (k - (n - 1) / 2) * 52
        tx, ty = cx - (l + r) / 2 * s, 84 - (t + b) / 2 * s
        parts.append(f'  <path transform="translate({fmt(tx)} {fmt(ty)}) scale({s:.4f})" d="{d}" '
                     f'fill="{WHITE}" fill-opacity="0.55"/>')
    write(content, f"pictures/categories/{name}.svg",
          '<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">\n'
          f'  <rect x="8" y="8" width="144" height="144" rx="34" fill="{colour}" stroke="{PLUM}" stroke-width="4"/>\n'
          '  <path d="M 18 72 L 18 46 A 28 28 0 0 1 46 18 L 72 18 A 5 5 0 0 1 72 28 L 46 28 A 18 18 0 0 0 28 46 L 28 72 A 5 5 0 0 1 18 72 Z" fill="#ffffff" fill-opacity="0.35"/>\n'
          + "\n".join(parts) + "\n"
          f'  <path d="M 46 128 L 62 84" fill="none" stroke="{PLUM}" stroke-width="9" stroke-linecap="round"/>\n'
          f'  <circle cx="66" cy="44" r="9" fill="{START}" stroke="{WHITE}" stroke-width="3"/>\n'
          "</svg>\n")


def place_of(name):
    return LINES_CENTRE if name.startswith("lower_") else CENTRE


def build(content):
    """Writes the tracing pictures and returns, for each glyph in run order,
    (name, thing, sprite, strokes in room pixels)."""
    global _content
    _content = content
    part_pictures(content)
    category_icon(content, "trace_letters", "#5cc15c", ["pictures/letters/upper_a.svg", "pictures/letters/lower_a.svg"])
    category_icon(content, "trace_numbers", "#f59b2b", ["pictures/numerals/1.svg", "pictures/numerals/2.svg"])
    todo = glyphs()
    jobs = [(os.path.join(content, picture), rough) for _, picture, _, rough in todo]
    with concurrent.futures.ProcessPoolExecutor(max_workers=8) as pool:
        laid = list(pool.map(_strokes_of, jobs))
    out = []
    for (name, picture, thing, _), (strokes, box) in zip(todo, laid):
        # The track is drawn at its own size, its middle on the glyph's place.
        w, h = read_picture(os.path.join(content, picture))[1]
        sprite = {"width": round(w), "height": round(h), "origin": [w / 2, h / 2],
                  "ink": [round(box[0] - EDGE_OUT, 1), round(box[1] - EDGE_OUT, 1), round(box[2] + EDGE_OUT, 1),
                          round(box[3] + EDGE_OUT, 1)], "picture": picture}
        px, py = place_of(name)

        def room_point(p):
            return [round(px + p[0] - w / 2), round(py + p[1] - h / 2)]
        room_strokes = []
        for s in strokes:
            pts = [room_point(p) for p in densify(simplify(s, 2.5), 30)]
            room_strokes.append(pts)
        out.append((name, thing, sprite, room_strokes))
    return out


# --------------------------------------------------------------------------------------------
# The rooms, written with gen-content's own helpers (scripts/gen_content/).

TRACE_DEPTH = 5
RUNS = [("obj_trace_letters", "Trace the letters", "trace_letters"),
        ("obj_trace_numbers", "Trace the numbers", "trace_numbers")]


def add_runs():
    """The fourth menu page, its way in from the third, and the two tracing runs, after every
    other room of the order."""
    import types
    from gen_content import common, menus, pictures, room_kit
    g = types.SimpleNamespace(
        W=common.W, H=common.H, CONTENT=common.CONTENT, rooms=room_kit.rooms,
        overview=room_kit.overview, inst=room_kit.inst, room=room_kit.room,
        activity_furniture=room_kit.activity_furniture, activity_room=room_kit.activity_room,
        place_say_again=lambda: room_kit.place_say_again(["obj_close_btn_4"]),
        sprite=pictures.sprite, pic=pictures.pic, sprites=pictures.sprites,
        object_sprites=pictures.object_sprites)
    # The two runs join the game's list of runs (after every other), on a fourth menu page.
    for button, name, icon in RUNS:
        menus.RUNS.append((button, name, icon))
        menus.CLOSE_OF[button] = "obj_close_btn_4"
        menus.RUN_NAME[button] = name
        menus.CATEGORY_ICON[button] = icon
    menus.MENU_PAGES.append([button for button, _, _ in RUNS])
    page3 = next(r for r in g.rooms if r["name"] == "rm_menu_03")
    page3["instances"].append(g.inst("obj_menu_more_btn", g.W - 70, 400, "spr_btn_next", -1))
    out = [g.inst("obj_load_banner", 0, 0), g.inst("obj_menu_close", 70, 70, "spr_btn_home", -1)]
    for k, (button, _, icon) in enumerate(RUNS):
        spr = g.sprite(f"spr_cat_{button[len('obj_'):]}", g.pic("categories", icon), 210)
        out.append(g.inst(button, 510 + 260 * k, 400, spr, -1))
    out.append(g.inst("obj_menu_back_btn", 70, 400, "spr_btn_previous", -1))
    g.room("rm_menu_04", out, "menu")
    g.overview.append(("Menus (tracing)", [("rm_menu_04", "categories: " + ", ".join(n for _, n, _ in RUNS)
                                            + "; reached by the next button of rm_menu_03")]))
    part_sprites = {"obj_trace_start": ("spr_trace_start", [f"pictures/trace/start_{k}.svg" for k in range(5)], 84),
                    "obj_trace_arrow": ("spr_trace_arrow", [f"pictures/trace/arrow_{k:02d}.svg" for k in range(8)], 64),
                    "obj_trace_ink": ("spr_trace_ink", ["pictures/trace/ink.svg"], 56),
                    "obj_trace_guide": ("spr_trace_guide", ["pictures/trace/guide.svg"], 70)}
    for obj, (name, pictures, size) in part_sprites.items():
        g.sprites[name] = {"width": size, "height": size, "origin": [size / 2, size / 2],
                           **({"picture": pictures[0]} if len(pictures) == 1 else {"pictures": pictures})}
        g.object_sprites[obj] = name
    lw, lh = read_picture(os.path.join(g.CONTENT, "pictures/trace/lines.svg"))[1]
    g.sprites["spr_trace_lines"] = {"width": round(lw), "height": round(lh), "origin": [lw / 2, lh / 2],
                                    "picture": "pictures/trace/lines.svg"}
    g.object_sprites["obj_trace_lines"] = "spr_trace_lines"
    # The pad hears every press in the room and a little past its edges; it shows nothing.
    pad_w, pad_h = g.W + 240, g.H + 240
    g.sprites["spr_trace_pad"] = {"width": pad_w, "height": pad_h, "origin": [pad_w / 2, pad_h / 2]}
    g.object_sprites["obj_trace_pad"] = "spr_trace_pad"

    glyph_list = build(g.CONTENT)
    runs = {"obj_trace_letters": [x for x in glyph_list if not x[0].startswith("number_")],
            "obj_trace_numbers": [x for x in glyph_list if x[0].startswith("number_")]}
    glyphs_placed = []
    for button, run_name, _ in RUNS:
        listing = []
        for k, (name, thing, spr, strokes) in enumerate(runs[button]):
            g.sprites[f"spr_trace_{name}"] = spr
            out = g.activity_furniture("obj_close_btn_4", k == 0)
            if name.startswith("upper_"):
                prompt = f"obj_trace_letter_{thing.lower()}"
            elif name.startswith("lower_"):
                prompt = f"obj_trace_small_letter_{thing}"
            else:
                prompt = f"obj_trace_number_{thing}"
            out.append(g.inst(prompt, g.W / 2, 90))
            x, y = place_of(name)
            glyph = g.inst("obj_trace_glyph", x, y, f"spr_trace_{name}", TRACE_DEPTH)
            glyph["strokes"] = strokes
            g.activity_room(f"rm_trace_{name}", out, "quiz")
            placed = [glyph]
            if name.startswith("lower_"):
                placed.insert(0, g.inst("obj_trace_lines", LINES_CENTRE[0], LINES_CENTRE[1], "spr_trace_lines",
                                        TRACE_DEPTH + 1))
            glyphs_placed.append((g.rooms[-1], placed))
            listing.append((f"rm_trace_{name}", f"trace {thing}: {len(strokes)} stroke{'s' if len(strokes) > 1 else ''}"))
        # The say-again button's place is found clear of the run's other pictures; the glyph
        # and the writing lines stand well clear of the buttons (the start dots are measured by
        # --validate).
        g.place_say_again()
        for r, placed in glyphs_placed:
            r["instances"] += placed
        glyphs_placed.clear()
        menus.run_listing(button, listing)
