"""Measurements of a spoken recording that the voice scripts share: where the speech starts and
ends, and its pitch. scripts/make-voices shapes the recordings with them and
scripts/check-voices checks them, so both measure alike."""

import math
import os
import subprocess
import sys

try:
    import numpy as np
except ImportError:
    # Debian's numpy (python3-numpy) belongs to Debian's python3, which another python3 on PATH
    # may hide.
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and \
            os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit(f"{os.path.basename(sys.argv[0])}: error: numpy is missing: "
             "install the Debian package python3-numpy")

RATE = 16000               # what the pitch tracker (and the recogniser) take
SILENCE = "-45d"           # below this (dBFS) a recording's ends count as silence
SILENCE_SPAN = "0.02"      # seconds above it that end a silence


def sox_length(args):
    """Length in seconds of what sox makes of `args` (an input, then effects)."""
    p = subprocess.run(["sox"] + args[:1] + ["-n"] + args[1:] + ["stat"], capture_output=True)
    if p.returncode != 0:
        raise RuntimeError(f"sox {' '.join(args)}: " + p.stderr.decode(errors="replace")[-300:])
    for line in p.stderr.decode().splitlines():
        if line.startswith("Length (seconds)"):
            return float(line.split()[-1])
    return 0.0


def speech_span(wav):
    """Seconds from the file's start to the start and to the end of its speech: the leading and
    trailing silence below -45 dBFS trimmed (sox silence 1 0.02 -45d from each end)."""
    total = sox_length([wav])
    end = sox_length([wav, "reverse", "silence", "1", SILENCE_SPAN, SILENCE, "reverse"])
    after_lead = sox_length([wav, "silence", "1", SILENCE_SPAN, SILENCE])
    return total - after_lead, end, total


def to_raw(wav, raw):
    """The 16 kHz mono 16-bit raw samples the pitch tracker and the recogniser read."""
    p = subprocess.run(["sox", "-R", wav, "-t", "raw", "-r", str(RATE), "-c", "1", "-b", "16", "-e",
                        "signed", raw], capture_output=True)
    if p.returncode != 0:
        raise RuntimeError(f"sox {wav}: " + p.stderr.decode(errors="replace")[-300:])
    return raw


def pitch_track(raw):
    """Pitch in Hz of each voiced 10 ms step of a raw 16 kHz recording."""
    f0 = pitch_frames(np.fromfile(raw, dtype="<i2").astype(np.float64) / 32768.0, RATE)
    voiced = f0[~np.isnan(f0)]
    if len(voiced) >= 3:
        # A lone frame an octave away from both neighbours is a tracking error.
        med = np.array([np.median(voiced[max(0, i - 2):i + 3]) for i in range(len(voiced))])
        voiced = voiced[np.abs(12 * np.log2(voiced / med)) < 4]
    return voiced


def pitch_frames(x, rate):
    """Pitch in Hz of every 10 ms step of the samples x (the step i covers 40 ms from i * 10 ms),
    NaN where it is unvoiced or too quiet (YIN: cumulative mean normalised difference)."""
    frame, hop = int(0.040 * rate), int(0.010 * rate)
    lo, hi = int(rate / 500), int(rate / 70)
    if len(x) < frame + hi:
        return np.array([])
    n = 1 + (len(x) - frame - hi) // hop
    idx = np.arange(frame + hi)[None, :] + hop * np.arange(n)[:, None]
    seg = x[idx]
    energy = np.sqrt(np.mean(seg[:, :frame] ** 2, axis=1))
    loud = energy > energy.max() * 10 ** (-30 / 20)
    size = 1 << int(math.ceil(math.log2(2 * (frame + hi))))
    a = np.fft.rfft(seg[:, :frame], size)
    b = np.fft.rfft(seg, size)
    corr = np.fft.irfft(np.conj(a) * b, size)[:, :hi + 1]
    sq = np.cumsum(np.concatenate([np.zeros((n, 1)), seg ** 2], axis=1), axis=1)
    e0 = sq[:, frame][:, None]
    lags = np.arange(hi + 1)
    et = sq[:, lags + frame] - sq[:, lags]
    d = e0 + et - 2 * corr
    d[:, 0] = 0
    cum = np.cumsum(d[:, 1:], axis=1)
    cmnd = np.ones_like(d)
    cmnd[:, 1:] = d[:, 1:] * lags[1:] / np.maximum(cum, 1e-12)
    f0 = np.full(n, np.nan)
    for i in np.nonzero(loud)[0]:
        c = cmnd[i]
        below = np.nonzero(c[lo:hi] < 0.15)[0]
        if len(below):
            t = lo + below[0]
            while t + 1 < hi and c[t + 1] < c[t]:
                t += 1
        else:
            t = lo + int(np.argmin(c[lo:hi]))
            if c[t] > 0.35:
                continue
        # Parabolic interpolation around the dip.
        if 0 < t < hi:
            den = c[t - 1] - 2 * c[t] + c[t + 1]
            shift = 0.5 * (c[t - 1] - c[t + 1]) / den if den > 1e-12 else 0.0
        else:
            shift = 0.0
        f0[i] = rate / (t + shift)
    return f0



def pitch_shape(raw):
    """(range, rise) in semitones: between the 5th and 95th percentile of the voiced frames'
    pitch, and from the pitch of the first voiced fifth up to the 95th percentile."""
    f0 = pitch_track(raw)
    if len(f0) < 4:
        return 0.0, 0.0
    p5, p95 = np.percentile(f0, [5, 95])
    first = f0[:max(2, len(f0) // 5)]
    return 12 * math.log2(p95 / p5), 12 * math.log2(p95 / np.median(first))


# ---------------------------------------------------------------- syllables

DICTIONARY = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict"  # pocketsphinx-en-us
VOWELS = {"AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER", "EY", "IH", "IY", "OW", "OY", "UH", "UW"}
# Words the CMU dictionary lacks, in its own phones.
EXTRA_WORDS = {
    "heptagon": "HH EH P T AH G AA N",
    "sharpener": "SH AA R P AH N ER",
    "parallelogram": "P EH R AH L EH L AH G R AE M",
    "rhombus": "R AA M B AH S",
    "beetroot": "B IY T R UW T",
    "dragonfly": "D R AE G AH N F L AY",
}


def load_dictionary():
    """Each word's first pronunciation (the recogniser's), and the fewest syllables any of its
    pronunciations has ("extraordinary" is said in five, ex-TRAOR-di-na-ry, not six)."""
    import re
    words, fewest = {}, {}
    if os.path.exists(DICTIONARY):
        with open(DICTIONARY, encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if not parts:
                    continue
                word = re.sub(r"\(\d+\)$", "", parts[0])
                words.setdefault(word, parts[1:])
                count = sum(p.rstrip("012") in VOWELS for p in parts[1:])
                fewest[word] = min(fewest.get(word, count), count)
    for w, phones in EXTRA_WORDS.items():
        words.setdefault(w, phones.split())
        fewest.setdefault(w, sum(p in VOWELS for p in phones.split()))
    return words, fewest


def syllable_dictionary():
    return load_dictionary()[1]


def words_of(text):
    import re
    return [w for w in re.split(r"[\s\-]+", re.sub(r"[^a-z' \-]", "", text.lower())) if w]


def syllables(text, fewest):
    """The syllables of a text's words: the CMU dictionary's fewest, else its vowel groups."""
    import re
    count = 0
    for w in words_of(text):
        known = fewest.get(w) or fewest.get(w.strip("'"))
        if known:
            count += known
        else:
            count += max(1, len(re.findall(r"[aeiouy]+", w.rstrip("e"))))
    return count
