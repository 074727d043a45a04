#!/usr/bin/env python3
"""The formant-keeping pitch contour of scripts/voice_pitch.py, on made-up vowels whose pitch and
formants are known: the pitch moves by the cents asked, the formants stay where they were (a
tape sped up would move them too), unvoiced sound and the length are left alone."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import voice_measure  # noqa: E402  (first: it finds Debian's python3 with numpy if need be)
import voice_pitch  # noqa: E402
import numpy as np  # noqa: E402

RATE = 16000


def vowel(pitch_hz, formants, seconds=0.6):
    """A pulse train at pitch_hz through two-pole resonators at the formants."""
    n = int(seconds * RATE)
    x = np.zeros(n)
    x[::int(RATE / pitch_hz)] = 1.0
    for f, bw in formants:
        r = np.exp(-np.pi * bw / RATE)
        a1, a2 = -2 * r * np.cos(2 * np.pi * f / RATE), r * r
        y = np.zeros(n)
        for i in range(n):
            y[i] = x[i] - a1 * (y[i - 1] if i else 0) - a2 * (y[i - 2] if i > 1 else 0)
        x = y
    return 0.5 * x / np.abs(x).max()


def median_pitch(x):
    f0 = voice_measure.pitch_frames(x, RATE)
    return float(np.nanmedian(f0))


def envelope_peak(x, lo, hi):
    """The frequency in lo..hi Hz where the smoothed spectrum is strongest."""
    spectrum = np.abs(np.fft.rfft(x * np.hanning(len(x))))
    freqs = np.fft.rfftfreq(len(x), 1 / RATE)
    smooth = np.convolve(spectrum, np.ones(60) / 60, mode="same")
    band = (freqs >= lo) & (freqs <= hi)
    return float(freqs[band][np.argmax(smooth[band])])


class Repitch(unittest.TestCase):
    def test_pitch_moves_by_the_cents_asked(self):
        for cents in (-300, 400, 700, 900):
            with self.subTest(cents=cents):
                x = vowel(160, [(700, 90), (1200, 110)])
                y = voice_pitch.lay_contour(x, RATE, [], base=cents)
                ratio = median_pitch(y) / median_pitch(x)
                self.assertAlmostEqual(12 * np.log2(ratio), cents / 100, delta=0.35)

    def test_formants_stay_where_they_were(self):
        x = vowel(150, [(800, 80), (2400, 120)])
        y = voice_pitch.lay_contour(x, RATE, [], base=700)
        self.assertAlmostEqual(envelope_peak(y, 400, 1500), envelope_peak(x, 400, 1500), delta=120)
        self.assertAlmostEqual(envelope_peak(y, 1800, 3500), envelope_peak(x, 1800, 3500), delta=200)

    def test_unvoiced_sound_and_the_length_are_kept(self):
        noise = np.random.default_rng(7).normal(0, 0.1, int(0.4 * RATE))
        y = voice_pitch.lay_contour(noise, RATE, [], base=900)
        self.assertEqual(len(y), len(noise))
        rms = lambda v: np.sqrt(np.mean(v[800:-800] ** 2))
        self.assertAlmostEqual(20 * np.log10(rms(y) / rms(noise)), 0.0, delta=1.5)

    def test_a_rising_contour_rises(self):
        x = vowel(180, [(700, 90), (1200, 110)], seconds=0.8)
        y = voice_pitch.lay_contour(x, RATE, [(0.0, 800, 1.0)])
        f0 = voice_measure.pitch_frames(y, RATE)
        f0 = f0[~np.isnan(f0)]
        third = len(f0) // 3
        rise = 12 * np.log2(np.median(f0[-third:]) / np.median(f0[:third]))
        self.assertGreater(rise, 4.0)


def falling_vowel(start_hz, end_hz, seconds=0.8):
    """A vowel whose own pitch falls from start_hz to end_hz, as the voice's often does."""
    n = int(seconds * RATE)
    x, t = np.zeros(n), 0.0
    while t < n:
        x[int(t)] = 1.0
        t += RATE / (start_hz + (end_hz - start_hz) * t / n)
    r = np.exp(-np.pi * 90 / RATE)
    y = np.zeros(n)
    for i in range(n):
        y[i] = x[i] + 2 * r * np.cos(2 * np.pi * 700 / RATE) * (y[i - 1] if i else 0) \
            - r * r * (y[i - 2] if i > 1 else 0)
    return 0.5 * y / np.abs(y).max()


class Melody(unittest.TestCase):
    def ends_over_start(self, y):
        f0 = voice_measure.pitch_frames(y, RATE)
        f0 = f0[~np.isnan(f0)]
        fifth = len(f0) // 5
        return 12 * np.log2(np.median(f0[-fifth:]) / np.median(f0[:fifth]))

    def test_a_flattened_climb_is_not_taken_back_by_the_voice_falling(self):
        # The voice falls 5 semitones; a 9-semitone climb laid over it gains only about 4,
        # and laid over the flattened voice gains its 9.
        x = falling_vowel(240, 180)
        over = voice_pitch.lay_contour(x, RATE, [(0.0, 900, 1.0)])
        whole = voice_pitch.lay_contour(x, RATE, [(0.0, 900, 1.0)], flatten=True)
        self.assertLess(self.ends_over_start(over), 6.0)
        self.assertAlmostEqual(self.ends_over_start(whole), 9.0 * 0.8, delta=1.5)


class ContourCents(unittest.TestCase):
    def test_parts_glide_one_after_another(self):
        # (delay, cents, share) as for sox bend, over one second at 100 samples a second.
        cases = [
            ([(0.0, 900, 0.6), (0.0, -200, 0.4)], 0, {0: 0, 30: 450, 60: 900, 80: 800, 99: 705}),
            ([(0.5, 400, 0.5)], 120, {0: 120, 49: 120, 75: 320, 99: 512}),
            ([], 120, {0: 120, 99: 120}),
        ]
        for parts, base, expect in cases:
            cents = voice_pitch.contour_cents(parts, 1.0, 100, 100, base)
            for i, want in expect.items():
                with self.subTest(parts=parts, sample=i):
                    self.assertAlmostEqual(cents[i], want, delta=10)


if __name__ == "__main__":
    unittest.main()
