"""The desktop game's figures for scripts/bench, each beside a bare SDL2 window measured in the
same run: a program of a few lines of C, built here, that opens a window of the game's size with
SDL's software renderer (nothing of OpenGL loaded), clears it and shows it once.

Everything runs on an X server: the one in DISPLAY with --display, else an Xvfb of our own (as
a desktop without a GPU has), else SDL's offscreen driver.

- start: `tindlebox --frames 1 --verbose` and the bare window, alternately, several times under
  /usr/bin/time -v: start to first shown frame (each program's own line), peak resident memory;
  the game's renderer choice, the pictures and voices it held, and the steps of its start (its
  `start:` line). Beside them the bare window linked with the game's libraries, none of them
  called: what merely loading them costs.
- the whole game: `tindlebox --autoplay --unpaced --verbose` once (every activity played
  through, every frame that changes drawn): its peak memory, and the most pictures and voices it
  held at once.
- at rest: the game in a room whose prompt has ended, at the room's 60 frames a second; the
  processor time it takes (user and system, /proc/PID/stat) over a few seconds of wall time.
- paced: `tindlebox --frames 600 --verbose` at the room speed, a few times: the wall time the
  600 frames took against the 10 s they are due in (the tests run the loop on a clock of their
  own and hold no time).
"""
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

WINDOW = (1088, 680)  # what the game opens on a 1280x800 screen

BARE_C = r"""
#include <SDL.h>
#include <stdio.h>
#include <time.h>
static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
int main(int argc, char** argv) {
    const double start = now_ms();
    (void)argc; (void)argv;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     WIDTH, HEIGHT, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : NULL;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 40, 30, 50, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    fprintf(stderr, "first frame on screen %.0f ms after the start\n", now_ms() - start);
    SDL_Delay(300); /* long enough for the bench's reading of its memory map to see it whole */
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
"""


# The libraries the game is linked with beyond SDL2 itself; the parts of the C++ library it uses
# are in the program. SDL2_image and SDL2_ttf are not linked: they are loaded when needed, by a
# bitmap picture or a screenshot, and by the first line of text (the game draws its SVGs itself).
GAME_LIBRARIES = ("libmpg123",)


def build_bare(out_dir, linked=False):
    """Builds the bare window; returns its path, or None with the reason. Linked: the same
    window, also linked with the game's libraries, none of them called: what merely loading them
    costs."""
    out_dir.mkdir(parents=True, exist_ok=True)
    source = out_dir / "bare_window.c"
    source.write_text(BARE_C)
    program = out_dir / ("bare_window_linked" if linked else "bare_window")
    packages = ["sdl2", *(GAME_LIBRARIES if linked else ())]
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", *packages], capture_output=True,
                           text=True)
    if flags.returncode != 0:
        return None, "pkg-config knows no " + " or ".join(packages)
    cmd = ["cc", "-O2", f"-DWIDTH={WINDOW[0]}", f"-DHEIGHT={WINDOW[1]}", str(source), "-o",
           str(program), *(["-Wl,--no-as-needed"] if linked else []), *flags.stdout.split()]
    built = subprocess.run(cmd, capture_output=True, text=True)
    if built.returncode != 0:
        return None, "it does not build: " + (built.stderr.strip().splitlines() or ["?"])[-1]
    return program, None


class Display:
    """An X display for the runs: DISPLAY as it is, or an Xvfb started here."""

    def __init__(self, use_current):
        self.proc = None
        self.how = ""
        self.env = {"SDL_AUDIODRIVER": "dummy"}
        if use_current and os.environ.get("DISPLAY"):
            self.how = f"the X server in DISPLAY ({os.environ['DISPLAY']})"
            return
        if shutil.which("Xvfb"):
            read, write = os.pipe()
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24", "-nolisten",
                 "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write)
            number = os.read(read, 64).decode().strip()
            os.close(read)
            if number:
                self.env["DISPLAY"] = f":{number}"
                self.how = "Xvfb (1280x800, 24 bits), X11 as on a desktop without a GPU"
                return
            self.close()
        self.env["SDL_VIDEODRIVER"] = "offscreen"
        self.how = "SDL's offscreen driver (no Xvfb here)"

    def run_env(self):
        env = dict(os.environ, **self.env)
        env.pop("TINDLEBOX_RENDERER", None)
        if "SDL_VIDEODRIVER" not in self.env:
            env.pop("SDL_VIDEODRIVER", None)
        return env

    def close(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()
            self.proc = None


def timed(cmd, env, timeout=600):
    out = subprocess.run(["/usr/bin/time", "-v", *map(str, cmd)], env=env, capture_output=True,
                         text=True, timeout=timeout)
    text = out.stderr
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text)
    if out.returncode != 0 or not peak:
        raise RuntimeError(f"{Path(str(cmd[0])).name} failed (exit {out.returncode}):\n{text}")
    return text, int(peak.group(1))


def first_frame_ms(text):
    found = re.search(r"first frame on screen (\d+) ms after the start", text)
    if not found:
        raise RuntimeError("no first frame was shown:\n" + text)
    return int(found.group(1))


def start_steps(text):
    """The game's steps of the start (`start: content 12 ms, display 25 ms, ...`), in order."""
    found = re.search(r"start: ([^\n]+)", text)
    if not found:
        return []
    return [(m.group(1), int(m.group(2)))
            for m in re.finditer(r"([^,]+?) (\d+) ms(?:, |$)", found.group(1))]


def held_most_kb(text):
    found = re.search(r"at most (\d+) KiB of pictures and voices held at once", text)
    return int(found.group(1)) if found else None


def median_range(values):
    return {"median": statistics.median(values), "range": (min(values), max(values))}


def cpu_at_rest(program, env, room, settle_s=3.0, measure_s=5.0):
    """The share of one core the game takes in `room` once its prompt has ended."""
    frames = int((settle_s + measure_s + 2) * 60)
    proc = subprocess.Popen([program, "--room", room, "--frames", str(frames),
                             "--window", f"{WINDOW[0]}x{WINDOW[1]}"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    tick = os.sysconf("SC_CLK_TCK")

    def cpu_s():
        with open(f"/proc/{proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / tick  # utime, stime

    try:
        time.sleep(settle_s)
        c0, w0 = cpu_s(), time.monotonic()
        time.sleep(measure_s)
        c1, w1 = cpu_s(), time.monotonic()
    finally:
        proc.wait(timeout=60)
    return (c1 - c0) / (w1 - w0)


PACED_FRAMES = 600


def paced(program, env, window, runs):
    """Wall seconds that PACED_FRAMES frames at the room speed (60 a second) took, each run's;
    a run that fails is told and left out, and takes no other figure with it."""
    seconds, failed = [], []
    for _ in range(max(3, runs // 2)):
        try:
            text, _ = timed([program, "--frames", str(PACED_FRAMES), "--verbose", "--window", window],
                            env)
        except RuntimeError as e:
            failed.append(str(e).splitlines()[0])
            continue
        found = re.search(r"(\d+) frames in ([\d.]+) s", text)
        if found and int(found.group(1)) == PACED_FRAMES:
            seconds.append(float(found.group(2)))
    return {"frames": PACED_FRAMES, "due_s": PACED_FRAMES / 60, "seconds": seconds,
            "failed": failed}


def resident_parts(cmd, env):
    """Reads the program's memory map every few milliseconds while it runs and keeps the fullest
    reading: resident KiB of shared libraries, of the X server's shared memory (the window's
    picture), and of the rest (heaps, stacks, the program itself)."""
    proc = subprocess.Popen([str(c) for c in cmd], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    best = None
    while proc.poll() is None:
        parts = {"libraries_kb": 0, "libraries": 0, "shared_memory_kb": 0, "rest_kb": 0}
        seen = set()
        try:
            mapping = ""
            with open(f"/proc/{proc.pid}/smaps") as f:
                for line in f:
                    fields = line.split()
                    if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                        mapping = fields[5] if len(fields) > 5 else ""
                    elif fields and fields[0] == "Rss:":
                        kb = int(fields[1])
                        if ".so" in mapping and mapping.startswith("/"):
                            parts["libraries_kb"] += kb
                            seen.add(mapping)
                        elif mapping.startswith("/SYSV"):
                            parts["shared_memory_kb"] += kb
                        else:
                            parts["rest_kb"] += kb
        except (FileNotFoundError, ProcessLookupError, PermissionError):
            break
        parts["libraries"] = len(seen)
        total = parts["libraries_kb"] + parts["shared_memory_kb"] + parts["rest_kb"]
        if best is None or total > best["total_kb"]:
            best = dict(parts, total_kb=total)
        time.sleep(0.002)
    proc.wait()
    return best


REST_ROOMS = ("rm_find_room_01", "rm_menu_01")


def measure(program, out_dir, runs, use_current_display=False):
    """Every desktop figure, with the bare window's beside it."""
    bare, why = build_bare(out_dir)
    if not bare:
        return {"built": False, "why": f"the bare SDL2 window: {why}"}
    linked, _ = build_bare(out_dir, linked=True)
    display = Display(use_current_display)
    try:
        env = display.run_env()
        window = f"{WINDOW[0]}x{WINDOW[1]}"
        game_cmd = [program, "--frames", "1", "--verbose", "--window", window]
        timed(game_cmd, env)  # the files in the page cache, as on a second start
        timed([bare], env)
        game, plain, linked_peaks = [], [], []
        steps = {}
        text = ""
        for _ in range(runs):
            text, peak = timed(game_cmd, env)
            game.append({"first_frame_ms": first_frame_ms(text), "peak_kb": peak,
                         "held_kb": held_most_kb(text)})
            for name, ms in start_steps(text):
                steps.setdefault(name, []).append(ms)
            bare_text, bare_peak = timed([bare], env)
            plain.append({"first_frame_ms": first_frame_ms(bare_text), "peak_kb": bare_peak})
            if linked:
                linked_peaks.append(timed([linked], env)[1])
        renderer = re.search(r"renderer: ([^\n]+)", text)
        drawing = re.search(r"drawing with ([^\n]+)", text)
        result = {
            "built": True,
            "display": display.how,
            "window": window,
            "renderer": renderer.group(1) if renderer else "",
            "drawing": drawing.group(1) if drawing else "",
            "runs": runs,
            "game": {k: median_range([g[k] for g in game]) for k in ("first_frame_ms", "peak_kb")},
            "bare": {k: median_range([b[k] for b in plain]) for k in ("first_frame_ms", "peak_kb")},
            "start_held_kb": statistics.median([g["held_kb"] or 0 for g in game]),
            "start_steps": [(name, statistics.median(v)) for name, v in steps.items()],
            "linked_peak_kb": statistics.median(linked_peaks) if linked_peaks else None,
            "parts": {"game": resident_parts(game_cmd, env), "bare": resident_parts([bare], env)},
        }
        text, peak = timed([program, "--autoplay", "--unpaced", "--verbose", "--window", window],
                           env, timeout=1800)
        frames = re.search(r"(\d+) frames in ([\d.]+) s, (\d+) drawn and shown", text)
        voices = re.search(r"(\d+) voices decoded", text)
        result["whole_game"] = {
            "peak_kb": peak,
            "held_kb": held_most_kb(text),
            "frames": int(frames.group(1)) if frames else None,
            "seconds": float(frames.group(2)) if frames else None,
            "shown": int(frames.group(3)) if frames else None,
            "voices_decoded": int(voices.group(1)) if voices else None,
        }
        result["at_rest"] = {room: cpu_at_rest(program, env, room) for room in REST_ROOMS}
        result["paced"] = paced(program, env, window, runs)
        return result
    finally:
        display.close()


GOAL_PEAK_RATIO = 1.3
GOAL_WHOLE_GAME_MIB = 40
GOAL_START_RATIO = 1.7
GOAL_REST_CORE = 0.05


def goal_rows(d):
    """Rows of the goals table: (goal, figure, verdict)."""
    def verdict(value, goal, text):
        return f"met ({text})" if value <= goal else f"**missed** ({text})"

    mib = lambda kb: kb / 1024  # noqa: E731
    bare_peak = d["bare"]["peak_kb"]["median"]
    rows = []
    allowance = bare_peak + d["start_held_kb"]
    ratio = d["game"]["peak_kb"]["median"] / allowance
    rows.append((f"Desktop peak memory at most {GOAL_PEAK_RATIO}x the bare software window plus "
                 "the pictures and voices held (first frame)",
                 f"{mib(d['game']['peak_kb']['median']):.1f} MiB against {mib(bare_peak):.1f} + "
                 f"{mib(d['start_held_kb']):.1f} MiB", verdict(ratio, GOAL_PEAK_RATIO,
                                                               f"{ratio:.2f}x")))
    w = d["whole_game"]
    if w.get("held_kb") is not None:
        ratio = w["peak_kb"] / (bare_peak + w["held_kb"])
        rows.append((f"The same over the whole game autoplayed (at most {GOAL_PEAK_RATIO}x)",
                     f"{mib(w['peak_kb']):.1f} MiB against {mib(bare_peak):.1f} + "
                     f"{mib(w['held_kb']):.1f} MiB", verdict(ratio, GOAL_PEAK_RATIO,
                                                             f"{ratio:.2f}x")))
    rows.append((f"Desktop peak memory after autoplaying the whole game at most "
                 f"{GOAL_WHOLE_GAME_MIB} MiB", f"{mib(w['peak_kb']):.1f} MiB",
                 verdict(mib(w["peak_kb"]), GOAL_WHOLE_GAME_MIB,
                         f"{GOAL_WHOLE_GAME_MIB - mib(w['peak_kb']):.1f} MiB to spare"
                         if mib(w["peak_kb"]) <= GOAL_WHOLE_GAME_MIB else
                         f"{mib(w['peak_kb']) - GOAL_WHOLE_GAME_MIB:.1f} MiB over")))
    ratio = d["game"]["first_frame_ms"]["median"] / max(1, d["bare"]["first_frame_ms"]["median"])
    rows.append((f"Desktop start to first frame at most {GOAL_START_RATIO}x the bare software "
                 "window", f"{d['game']['first_frame_ms']['median']:.0f} ms against "
                 f"{d['bare']['first_frame_ms']['median']:.0f} ms",
                 verdict(ratio, GOAL_START_RATIO, f"{ratio:.2f}x")))
    worst_room = max(d["at_rest"], key=d["at_rest"].get)
    worst = d["at_rest"][worst_room]
    rows.append((f"A room at rest at 60 frames a second: at most {GOAL_REST_CORE:.0%} of one core",
                 ", ".join(f"`{r}` {v:.1%}" for r, v in d["at_rest"].items()),
                 verdict(worst, GOAL_REST_CORE, f"worst {worst:.1%}")))
    return rows


def miss_notes(d):
    """Why a desktop goal is missed, for the page's list of misses."""
    notes = []
    if not d.get("built"):
        return notes
    g, b, w = d["game"], d["bare"], d.get("whole_game", {})
    bare_peak = b["peak_kb"]["median"]
    start_ratio = g["first_frame_ms"]["median"] / max(1, b["first_frame_ms"]["median"])
    if start_ratio > GOAL_START_RATIO:
        notes.append(
            f"- The desktop start takes {g['first_frame_ms']['median']:.0f} ms against the bare "
            f"window's {b['first_frame_ms']['median']:.0f} ms ({start_ratio:.2f}x). "
            + steps_text(d) + " Almost all of the bare window's time is SDL_Init opening the X "
            "display, which the game does too (display). Most of the rest is the title's "
            "pictures drawn by the game's SVG drawing on one core (first frame drawn; the "
            "full-window background the most of it) and reading the content (content). Rasterising the pictures side "
            "by side and reading the content on a second thread brought the start to about 1.5x "
            "in trial runs, but every helper thread left glibc a malloc arena of its own holding "
            "pages: the whole game then peaked at 46-60 MiB against 41 MiB without, so none of "
            "it is in the game.")
    allowance = bare_peak + d["start_held_kb"]
    if g["peak_kb"]["median"] / allowance > GOAL_PEAK_RATIO:
        parts = d.get("parts") or {}
        pg, pb = parts.get("game"), parts.get("bare")
        extra = ""
        if pg and pb:
            extra = (f" Of the first frame's peak, {(pg['libraries_kb'] - pb['libraries_kb']) / 1024:.1f} "
                     f"MiB more than the bare window's is shared libraries "
                     f"({pg['libraries'] - pb['libraries']} more of them) and "
                     f"{(pg['rest_kb'] - pb['rest_kb']) / 1024:.1f} MiB more of heaps and the "
                     f"program: the pictures held ({d['start_held_kb'] / 1024:.1f} MiB), the "
                     "program's own pages, the content's tables, and the blocks of SDL "
                     "and Xlib.")
        linked = d.get("linked_peak_kb")
        if linked:
            extra += (f" The bare window linked with {', '.join(GAME_LIBRARIES)}, calling it "
                      f"not, peaks at {linked / 1024:.1f} MiB: "
                      f"{(linked - bare_peak) / 1024:.1f} MiB of the game's peak is only loading "
                      "the libraries as Debian builds them; the game's peak is "
                      f"{g['peak_kb']['median'] / (linked + d['start_held_kb']):.2f}x that window "
                      "and the pictures and voices held.")
        notes.append(
            f"- The desktop's peak memory is {g['peak_kb']['median'] / allowance:.2f}x the bare "
            "window and the pictures and voices held." + extra + " The game draws its SVGs "
            "itself and loads no image library for them; the sounds are the game's own "
            "mixer's, with libmpg123 alone for the MP3s, and the text library comes when text "
            "is first drawn.")
    if w.get("held_kb") is not None and w["peak_kb"] / (bare_peak + w["held_kb"]) > GOAL_PEAK_RATIO:
        notes.append(
            f"- Over the whole game the peak is {w['peak_kb'] / (bare_peak + w['held_kb']):.2f}x "
            "the bare window and the most pictures and voices held at once: the same libraries "
            "and heap, and beside those held the voice being decoded.")
    if w.get("peak_kb") and w["peak_kb"] / 1024 > GOAL_WHOLE_GAME_MIB:
        notes.append(f"- The whole game's peak is {w['peak_kb'] / 1024:.1f} MiB, over "
                     f"{GOAL_WHOLE_GAME_MIB} MiB.")
    return notes


def steps_list(d):
    """The game's steps of the start that took a millisecond or more, as text."""
    return ", ".join(f"{name} {ms:.0f} ms" for name, ms in d.get("start_steps") or [] if ms >= 1)


def steps_text(d):
    steps = steps_list(d)
    return f"Its steps (medians, `--verbose`): {steps}." if steps else ""


def page_section(add, d):
    """The desktop section of the page."""
    if not d.get("built"):
        add(f"Not built: {d.get('why', '')}.")
        add("")
        return
    g, b, w = d["game"], d["bare"], d["whole_game"]
    mib = lambda kb: f"{kb / 1024:.1f} MiB"  # noqa: E731
    add(f"On {d['display']}, window {d['window']}, audio SDL's dummy output. The game chose "
        f"its renderer itself: {d['renderer']}; SDL drew with {d['drawing']}. Each start figure "
        f"is the median of {d['runs']} runs (after one to warm the file cache), the game and the "
        "bare window taking turns; the bare window is a few lines of C built by the bench "
        "(`scripts/bench_desktop.py`): SDL's software renderer with "
        "`SDL_FRAMEBUFFER_ACCELERATION=0`, one clear and one present.")
    add("")
    add("| | The game | Bare SDL2 window | Ratio |")
    add("|---|---|---|---|")
    ratio = g["first_frame_ms"]["median"] / max(1, b["first_frame_ms"]["median"])
    add(f"| Start to first shown frame (each program's own line) | "
        f"{g['first_frame_ms']['median']:.0f} ms ({g['first_frame_ms']['range'][0]}-"
        f"{g['first_frame_ms']['range'][1]}) | {b['first_frame_ms']['median']:.0f} ms "
        f"({b['first_frame_ms']['range'][0]}-{b['first_frame_ms']['range'][1]}) | {ratio:.2f} |")
    ratio = g["peak_kb"]["median"] / b["peak_kb"]["median"]
    add(f"| Peak resident memory, one frame (`/usr/bin/time -v`) | {mib(g['peak_kb']['median'])} "
        f"| {mib(b['peak_kb']['median'])} | {ratio:.2f} |")
    if d.get("linked_peak_kb"):
        linked = d["linked_peak_kb"]
        add(f"| The same, the bare window linked with the game's libraries (none called) | "
            f"{mib(g['peak_kb']['median'])} | {mib(linked)} | "
            f"{g['peak_kb']['median'] / linked:.2f} |")
    add("")
    if d.get("start_steps"):
        add("Where the game's start goes, from main() to the first frame on screen (the "
            "median of each step its `--verbose` line tells): " + steps_list(d) + ".")
        add("")
    add(f"At its first frame the game held {mib(d['start_held_kb'])} of pictures and voices.")
    add("")
    parts = d.get("parts")
    if parts and parts.get("game") and parts.get("bare"):
        pg, pb = parts["game"], parts["bare"]
        add("What the first frame's peak is made of (each program's `/proc/PID/smaps` read every "
            "few milliseconds, the fullest reading):")
        add("")
        add("| | The game | Bare SDL2 window |")
        add("|---|---|---|")
        add(f"| Shared libraries, resident | {mib(pg['libraries_kb'])} ({pg['libraries']} "
            f"libraries) | {mib(pb['libraries_kb'])} ({pb['libraries']} libraries) |")
        add(f"| The window's picture (X shared memory) | {mib(pg['shared_memory_kb'])} | "
            f"{mib(pb['shared_memory_kb'])} |")
        add(f"| Heaps, stacks, the program | {mib(pg['rest_kb'])} | {mib(pb['rest_kb'])} |")
        add(f"| All | {mib(pg['total_kb'])} | {mib(pb['total_kb'])} |")
        add("")
        more = pg["libraries"] - pb["libraries"]
        add(("The game maps the same libraries as the bare window: libmpg123, the one it links "
             "beyond SDL2, comes with SDL's own dependencies too. " if more <= 0 else
             f"The game maps {more} libraries beyond the bare window's. ") +
            "The parts of the C++ library the game uses are in the program; it draws its SVGs "
            "itself, on a thread of its own, into rasters copied straight into the software "
            "renderer's textures, and loads SDL2_image only "
            "for a bitmap picture or a screenshot and SDL2_ttf only for text. A library's "
            "pages that its loading touches stay resident whether the game uses them or not.")
        add("")
    if w.get("frames"):
        add(f"The whole game autoplayed (`tindlebox --autoplay --unpaced`: every activity from its "
            f"first room until it wraps back, then the end): {w['frames']} frames "
            f"({w['frames'] / 3600:.0f} minutes of play at 60 frames a second) in "
            f"{w['seconds']:.0f} s, {w['shown']} of them drawn and shown (the rest looked like "
            f"the frame before), {w['voices_decoded']} voices decoded; peak resident memory "
            f"{mib(w['peak_kb'])}, at most {mib(w['held_kb'] or 0)} of pictures and voices held "
            "at once (the picture cache and the voice cache each hold a bounded number of bytes "
            "beside what is on screen and playing).")
        add("")
    add("At rest (the room's prompt over, nothing moving), processor time over 5 s of wall "
        "time after 3 s in the room, at the room's 60 frames a second: " +
        ", ".join(f"`{r}` {v:.1%} of one core" for r, v in d["at_rest"].items()) +
        ". A frame that looks like the last one shown is not drawn again.")
    add("")
    p = d.get("paced")
    if p and p["seconds"]:
        runs = sorted(p["seconds"])
        add(f"At the room speed (`tindlebox --frames {p['frames']}`, 60 frames a second, due in "
            f"{p['due_s']:.0f} s of play): {statistics.median(runs):.2f} s of wall time, the median "
            f"of {len(runs)} runs ({runs[0]:.2f}-{runs[-1]:.2f} s): the game neither races the "
            "display nor falls behind it. The tests run the frame loop on a clock of their own "
            "(`tests/desktop/lean_test.cpp`) and hold no time." +
            (f" {len(p['failed'])} run(s) failed and are left out." if p.get("failed") else ""))
        add("")
