"""Two tables that reach below the words of content/sounds.tsv, for scripts/make-voices:

- content/voice-lexicon.tsv: words said with phones of their own, given to festival's lexicon
  (lex.add.entry) before anything is spoken, so a word keeps its spelling in the table and
  festival says it with exactly these phones;
- content/voice-phones.tsv: sox effects laid over one phone of one sound (the last phone of that
  name in the sound's own words), such as a brighter hiss for the s of "ess". The effect may not
  change the length; it is blended in over the phone with short ramps, so nothing clicks.

Both are tab-separated with a header line; empty lines and lines starting with # are skipped."""

import os
import re
import shlex
import subprocess

import numpy as np

import voice_pitch

# The phones of festival's radio phone set, which the slt voice speaks.
PHONES = set("aa ae ah ao aw ax axr ay b ch d dh dx eh el em en er ey f g hh hv ih iy jh k l m "
             "n nx ng ow oy p r s sh t th uh uw v w y z zh".split())
WORD_RE = re.compile(r"^[a-z][a-z']*$")
RAMP = 0.005             # seconds over which a phone's effect is blended in and out


def read_rows(path, header):
    """(line number, columns) of a table whose first line is `header`; a missing file has none."""
    if not os.path.exists(path):
        return [], []
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    if not lines or lines[0].split("\t")[:len(header)] != header:
        return [], [f"{path}:1: the header must be " + "<TAB>".join(header)]
    rows = []
    for no, line in enumerate(lines[1:], start=2):
        if line.strip() and not line.startswith("#"):
            rows.append((no, [c.strip() for c in line.split("\t")]))
    return rows, []


def read_lexicon(path):
    """word -> [(phones, stress)] per syllable, and the errors. A syllable is its phones and a
    stress digit (0, 1 or 2); syllables are separated by " . ": `jh iy iy iy y 1`."""
    rows, errors = read_rows(path, ["word", "syllables"])
    lexicon = {}
    for no, cols in rows:
        if len(cols) < 2 or not cols[1]:
            errors.append(f"{path}:{no}: needs a word and its syllables")
            continue
        word, syllables = cols[0], []
        if not WORD_RE.match(word):
            errors.append(f"{path}:{no}: '{word}' is not a lower-case word")
        if word in lexicon:
            errors.append(f"{path}:{no}: '{word}' is already in the table")
        for part in cols[1].split(" . "):
            toks = part.split()
            if len(toks) < 2 or toks[-1] not in ("0", "1", "2"):
                errors.append(f"{path}:{no}: syllable '{part}' needs phones and a stress 0, 1 or 2")
                continue
            bad = [p for p in toks[:-1] if p not in PHONES]
            if bad:
                errors.append(f"{path}:{no}: {', '.join(bad)} not festival phones")
            syllables.append((toks[:-1], int(toks[-1])))
        lexicon[word] = syllables
    return lexicon, errors


def read_shapes(path, spoken):
    """sound name -> [(phone, sox effects)], and the errors; `spoken` holds the spoken rows' names."""
    rows, errors = read_rows(path, ["sound", "phone", "effects"])
    shapes = {}
    for no, cols in rows:
        if len(cols) < 3 or not cols[2]:
            errors.append(f"{path}:{no}: needs a sound, a phone and sox effects")
            continue
        name, phone = cols[0], cols[1]
        if name not in spoken:
            errors.append(f"{path}:{no}: no spoken row is named '{name}'")
        if phone not in PHONES:
            errors.append(f"{path}:{no}: '{phone}' is not a festival phone")
        shapes.setdefault(name, []).append((phone, shlex.split(cols[2])))
    return shapes, errors


def words(text):
    return re.findall(r"[a-z][a-z']*", text.lower())


def entries_used(lexicon, text):
    """The lexicon entries of the words of `text`, as a string for a sound's stamp."""
    return repr([(w, lexicon[w]) for w in words(text) if w in lexicon])


def scheme_entries(lexicon):
    """festival commands that add the lexicon's words to the current lexicon."""
    out = []
    for word, syllables in sorted(lexicon.items()):
        syl = " ".join(f"(({' '.join(p)}) {s})" for p, s in syllables)
        out.append(f"(lex.add.entry '(\"{word}\" nil ({syl})))\n")
    return "".join(out)


def shape_phones(raw, out, segments, start, end, shapes):
    """Write to `out` the recording `raw` with each (phone, effects) of `shapes` laid over the last
    segment of that phone between `start` and `end` seconds (the sound's own words; end 0: to the
    file's end). segments are festival's (name, end in seconds) in order. Returns what it did not
    find."""
    rate = int(float(subprocess.run(["soxi", "-r", raw], capture_output=True, text=True,
                                    check=True).stdout))
    x = voice_pitch.read_float(raw, rate)
    y = x.copy()
    missing = []
    for phone, effects in shapes:
        spans, begin = [], 0.0
        for name, stop in segments:
            if name == phone and begin >= start - 1e-4 and (end <= 0 or stop <= end + 1e-4):
                spans.append((begin, stop))
            begin = stop
        if not spans:
            missing.append(phone)
            continue
        a, b = (int(round(t * rate)) for t in spans[-1])
        fx = out + ".fx.wav"
        p = subprocess.run(["sox", "-R", raw, "-b", "32", fx] + effects, capture_output=True)
        if p.returncode != 0:
            raise RuntimeError(f"sox {' '.join(effects)}: " + p.stderr.decode(errors="replace")[-300:])
        z = voice_pitch.read_float(fx, rate)
        os.unlink(fx)
        if len(z) != len(x):
            raise RuntimeError(f"the effects '{' '.join(effects)}' change the length of the sound")
        ramp = max(1, int(RAMP * rate))
        w = np.zeros(len(x))
        w[a:b] = 1.0
        w[max(0, a - ramp):a] = np.linspace(0.0, 1.0, a - max(0, a - ramp), endpoint=False)
        w[b:b + ramp] = np.linspace(1.0, 0.0, len(w[b:b + ramp]), endpoint=False)
        y = y + w * (z - x)
    voice_pitch.write_float(y, rate, out)
    return missing
