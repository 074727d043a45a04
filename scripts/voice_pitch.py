"""A pitch contour laid over a spoken recording without moving its formants: the voice sounds
higher or livelier, not sped up like a tape. scripts/make-voices warms the prompts and the praise
with it.

The method is pitch-synchronous overlap-add: in the voiced stretches the recording is cut into
two-period pieces centred one period apart, each under a Hann window, and the pieces are laid
down again closer together (higher) or further apart (lower), each where the new pitch puts it;
the unvoiced stretches (s, f, t and silence) are laid down as they were. Each piece keeps its own
spectrum, so the vowels keep their formants, and the length stays the same."""

import subprocess

import numpy as np

from voice_measure import pitch_frames

STEP = 0.010               # seconds between the pitch tracker's frames
FRAME = 0.040              # and the length of each
UNVOICED_HZ = 200.0        # the spacing of the pieces where there is no pitch to follow


def read_float(wav, rate):
    p = subprocess.run(["sox", "-R", wav, "-t", "f32", "-r", str(rate), "-c", "1", "-"],
                       capture_output=True)
    if p.returncode != 0:
        raise RuntimeError(f"sox {wav}: " + p.stderr.decode(errors="replace")[-300:])
    return np.frombuffer(p.stdout, dtype="<f4").astype(np.float64)


def write_float(x, rate, wav):
    p = subprocess.run(["sox", "-R", "-t", "f32", "-r", str(rate), "-c", "1", "-", "-b", "32",
                        wav], input=x.astype("<f4").tobytes(), capture_output=True)
    if p.returncode != 0:
        raise RuntimeError(f"sox {wav}: " + p.stderr.decode(errors="replace")[-300:])


def pitch_at(x, rate):
    """The pitch in Hz at every sample, NaN where unvoiced: the tracker's frames, each held over
    the 10 ms at its centre, with single voiced or unvoiced frames between others taken as
    their neighbours."""
    f0 = pitch_frames(x, rate)
    if len(f0) == 0:
        return np.full(len(x), np.nan)
    voiced = ~np.isnan(f0)
    for i in range(1, len(f0) - 1):
        if voiced[i - 1] == voiced[i + 1] != voiced[i]:
            voiced[i] = voiced[i - 1]
            f0[i] = np.nanmean([f0[i - 1], f0[i + 1]]) if voiced[i] else np.nan
    centre = int((FRAME / 2 - STEP / 2) * rate)
    per = np.full(len(x), np.nan)
    step = int(STEP * rate)
    for i, f in enumerate(f0):
        a = centre + i * step
        per[a:a + step] = f
    return per


def lay_contour(x, rate, parts, base=0.0, flatten=False):
    """x with a contour (see contour_cents) laid over its voiced stretch, from the first voiced
    sample to the last, and `base` cents added throughout. With `flatten` the voice's own rises
    and falls are taken out first, so that the contour is the whole melody: it starts from the
    voice's middle pitch and goes where the contour says."""
    f0 = pitch_at(x, rate)
    voiced = np.nonzero(~np.isnan(f0))[0]
    if len(voiced) == 0:
        return x
    first, last = int(voiced[0]), int(voiced[-1])
    cents = np.full(len(x), float(base))
    span = contour_cents(parts, (last - first) / rate, rate, len(x) - first, base)
    cents[first:] = span
    if flatten:
        middle = np.median(f0[voiced])
        own = np.interp(np.arange(len(x)), voiced, 1200 * np.log2(f0[voiced] / middle))
        cents -= own
    return repitch(x, rate, cents, f0)


def repitch(x, rate, cents, f0):
    """x with its pitch raised by cents[i] (cents at each sample; negative lowers it), where f0
    is its pitch at each sample (pitch_at)."""
    n = len(x)
    # Analysis marks: one period apart where voiced, a fixed spacing elsewhere.
    marks, t = [], 0
    while t < n:
        marks.append(t)
        f = f0[t]
        t += int(round(rate / (f if not np.isnan(f) else UNVOICED_HZ)))
    marks = np.array(marks)
    y = np.zeros(n + rate // 20)
    weight = np.zeros_like(y)
    s = 0.0
    while s < n:
        k = int(np.argmin(np.abs(marks - s)))
        m = marks[k]
        period = (marks[k + 1] - m) if k + 1 < len(marks) else (m - marks[k - 1] if k else 160)
        period = max(int(period), 8)
        voiced = not np.isnan(f0[m])
        a, b = max(m - period, 0), min(m + period, n)
        window = np.hanning(2 * period + 1)[a - (m - period):(a - (m - period)) + (b - a)]
        at = int(round(s)) - (m - a)
        if at >= 0 and at + (b - a) <= len(y):
            y[at:at + (b - a)] += x[a:b] * window
            weight[at:at + (b - a)] += window
        ratio = 2 ** (cents[min(int(s), n - 1)] / 1200) if voiced else 1.0
        s += period / ratio
    y = y[:n] / np.maximum(weight[:n], 0.5)
    return y


def contour_cents(parts, seconds, rate, n, base=0.0):
    """The cents at each of n samples of a contour given as sox bend parts would be: (delay,
    cents, share) one after the other, delay and share as shares of `seconds`; each part
    glides its cents in over its share after its delay, and the glides add up."""
    cents = np.full(n, float(base))
    t = 0.0
    total = float(base)
    for delay, change, share in parts:
        t += delay * seconds
        a = int(t * rate)
        b = int((t + share * seconds) * rate)
        if a < n:
            ramp = np.linspace(0.0, change, max(b - a, 1), endpoint=False)
            end = min(b, n)
            cents[a:end] = total + ramp[:end - a]
        cents[min(b, n):] = total + change
        total += change
        t += share * seconds
    return cents
