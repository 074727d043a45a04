#!/usr/bin/env python3
"""The tables below the words of the sound table (scripts/voice_phones.py): a bad row is named by
file and line, and an effect laid over one phone reaches that phone only (the last of its name in
the sound's own words, not the carrier's), keeping the length."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import voice_measure  # noqa: E402,F401  (first: it finds Debian's python3 with numpy if need be)
import voice_phones  # noqa: E402
import voice_pitch  # noqa: E402
import numpy as np  # noqa: E402

RATE = 16000


def table(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


class Tables(unittest.TestCase):
    def test_lexicon_rows(self):
        with tempfile.TemporaryDirectory() as d:
            path = table(d, "lex.tsv", "word\tsyllables\tcomment\n# a comment\n"
                         "gee\tjh iy iy y 1\tok\n"
                         "pomegranit\tp aa m 1 . g r ax 0 . n ih t 0\tthree syllables\n")
            lexicon, errors = voice_phones.read_lexicon(path)
            self.assertEqual(errors, [])
            self.assertEqual(lexicon["gee"], [(["jh", "iy", "iy", "y"], 1)])
            self.assertEqual([s for _, s in lexicon["pomegranit"]], [1, 0, 0])
            self.assertIn('(lex.add.entry \'("gee" nil (((jh iy iy y) 1))))',
                          voice_phones.scheme_entries(lexicon))

    def test_bad_rows_are_named_by_line(self):
        cases = [
            ("Gee\tjh iy 1", "not a lower-case word"),
            ("gee\tjh iy", "needs phones and a stress"),
            ("gee\tjh qq 1", "qq not festival phones"),
            ("gee", "needs a word and its syllables"),
        ]
        with tempfile.TemporaryDirectory() as d:
            for row, message in cases:
                path = table(d, "lex.tsv", f"word\tsyllables\n\n{row}\n")
                _, errors = voice_phones.read_lexicon(path)
                self.assertEqual(len(errors), 1, row)
                self.assertTrue(errors[0].startswith(f"{path}:3: "), errors[0])
                self.assertIn(message, errors[0])
            path = table(d, "lex.tsv", "word\tsyllables\ngee\tjh iy 1\ngee\tjh iy 1\n")
            self.assertIn("already", voice_phones.read_lexicon(path)[1][0])
            path = table(d, "shapes.tsv", "sound\tphone\teffects\nsnd_x\ts\tgain -6\n"
                         "snd_s\tqq\tgain -6\nsnd_s\ts\n")
            _, errors = voice_phones.read_shapes(path, {"snd_s"})
            self.assertEqual([e.split(": ", 1)[0] for e in errors], [f"{path}:2", f"{path}:3",
                                                                   f"{path}:4"])

    def test_missing_tables_are_empty(self):
        self.assertEqual(voice_phones.read_lexicon("/nonexistent/lex.tsv"), ({}, []))
        self.assertEqual(voice_phones.read_shapes("/nonexistent/s.tsv", set()), ({}, []))


class ShapePhones(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        rng = np.random.default_rng(1)
        self.x = np.clip(0.1 * rng.standard_normal(RATE), -0.9, 0.9)   # one second of noise
        self.raw = os.path.join(self.dir.name, "raw.wav")
        voice_pitch.write_float(self.x, RATE, self.raw)
        # "s" in the carrier (0.1-0.2 s) and twice in the word (0.4-0.5, 0.7-0.8 s).
        self.segments = [("pau", 0.1), ("s", 0.2), ("eh", 0.3), ("pau", 0.4), ("s", 0.5),
                         ("eh", 0.7), ("s", 0.8), ("pau", 1.0)]

    def tearDown(self):
        self.dir.cleanup()

    def shaped(self, start, end, shapes):
        out = os.path.join(self.dir.name, "out.wav")
        missing = voice_phones.shape_phones(self.raw, out, self.segments, start, end, shapes)
        return voice_pitch.read_float(out, RATE), missing

    def gain(self, y, a, b):
        return np.sqrt(np.mean(y[int(a * RATE):int(b * RATE)] ** 2) /
                       np.mean(self.x[int(a * RATE):int(b * RATE)] ** 2))

    def test_only_the_last_phone_of_its_words_is_changed(self):
        y, missing = self.shaped(0.3, 0.0, [("s", ["gain", "-6.0206"])])
        self.assertEqual(missing, [])
        self.assertEqual(len(y), len(self.x))
        self.assertAlmostEqual(self.gain(y, 0.71, 0.79), 0.5, places=2)
        ramp = voice_phones.RAMP
        for a, b in ((0.0, 0.7 - ramp), (0.8 + ramp, 1.0)):
            self.assertLess(np.max(np.abs(y[int(a * RATE):int(b * RATE)] -
                                          self.x[int(a * RATE):int(b * RATE)])), 1e-4, (a, b))

    def test_words_after_the_kept_ones_are_left_alone(self):
        y, _ = self.shaped(0.3, 0.6, [("s", ["gain", "-6.0206"])])
        self.assertAlmostEqual(self.gain(y, 0.41, 0.49), 0.5, places=2)
        self.assertAlmostEqual(self.gain(y, 0.71, 0.79), 1.0, places=3)

    def test_a_phone_not_in_its_words_is_reported(self):
        _, missing = self.shaped(0.3, 0.0, [("sh", ["gain", "-6"])])
        self.assertEqual(missing, ["sh"])

    def test_an_effect_that_changes_the_length_stops(self):
        with self.assertRaises(RuntimeError):
            self.shaped(0.3, 0.0, [("s", ["tempo", "0.8"])])


if __name__ == "__main__":
    unittest.main()
