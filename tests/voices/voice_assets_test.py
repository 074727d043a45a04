#!/usr/bin/env python3
"""The recordings kept as assets: scripts/encode-sounds stops, naming the row, when the sound
table, the manifest and the FLAC files disagree, and encodes them when they agree;
scripts/check-voices (without a model) fails on a recording measured as another file, or on a
figure past a limit. Each case runs the scripts on a small content folder of its own
(TB_CONTENT_DIR), with recordings made up by sox."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import voice_table  # noqa: E402

HEADER = "name\tkind\ttext\tcomment\n"
MEASURE_HEADER = ["name", "sha256", "text", "kind", "start", "end", "length", "syllables",
                  "range", "rise", "whisper", "whisper_right", "heard", "heard_right", "sphinx",
                  "sphinx_right", "whisper_model", "context"]
# "Find the clock." then "one" 100 frames later; "Yes!" and "Wow!" as praise.
PLACES = ('{"place":"prompt","object":"obj_one","group":"Clock hours","wait":10,'
          '"sounds":["snd_find_the_clock","snd_1"],"delays":[100]}\n'
          '{"place":"praise","object":"obj_praise","group":"Praise","sounds":["snd_yes","snd_wow"]}\n')


class Fixture:
    def __init__(self, tmp):
        self.content = os.path.join(tmp, "content")
        self.voices = os.path.join(self.content, "voices")
        os.makedirs(self.voices)
        self.rows = {"snd_find_the_clock": "Find the clock.", "snd_1": "one", "snd_yes": "Yes!", "snd_wow": "Wow!"}
        self.write_table()
        with open(os.path.join(self.content, "sound-places.jsonl"), "w") as f:
            f.write(PLACES)
        with open(os.path.join(self.content, "voice-shortfalls.tsv"), "w") as f:
            f.write("# none\n")
        manifest = []
        for i, (name, text) in enumerate(self.rows.items()):
            flac = os.path.join(self.voices, name + ".flac")
            subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", "-b", "16", flac, "synth",
                            "0.5", "sine", str(200 + 50 * i), "gain", "-12"], check=True)
            manifest.append({"name": name, "text": text, "model": "test", "revision": "0",
                             "recipe": "pace=2.9", "length_scale": "1", "seconds": "0.5",
                             "sha256": voice_table.sha256_of(flac)})
        voice_table.write_tsv(os.path.join(self.voices, "manifest.tsv"),
                              voice_table.MANIFEST_HEADER, manifest)
        self.figures = {m["name"]: self.good(m) for m in manifest}
        self.write_figures()

    def good(self, m):
        kind = {"snd_yes": "praise", "snd_wow": "praise",
                "snd_find_the_clock": "phrase"}.get(m["name"], "word")
        syllables = {"snd_find_the_clock": 4}.get(m["name"], 1)
        speech = syllables / 3.0
        return {"name": m["name"], "sha256": m["sha256"], "text": m["text"], "kind": kind,
                "start": "0.02", "end": f"{0.02 + speech:.4f}", "length": f"{0.08 + speech:.4f}",
                "syllables": str(syllables), "range": "10.0", "rise": "5.0",
                "whisper": "x: " + m["name"], "whisper_right": "yes", "heard": m["text"],
                "heard_right": "yes", "sphinx": "x: " + m["name"], "sphinx_right": "yes",
                "whisper_model": "test", "context": "0"}

    def write_table(self, extra=""):
        with open(os.path.join(self.content, "sounds.tsv"), "w") as f:
            f.write(HEADER + "snd_no\teffect\tsynth 0.1 sine 330\twrong answer\n")
            for name, text in self.rows.items():
                f.write(f"{name}\tsay\t{text}\t\n")
            f.write(extra)

    def write_figures(self):
        voice_table.write_tsv(os.path.join(self.voices, "measurements.tsv"), MEASURE_HEADER,
                              list(self.figures.values()))

    def run(self, script, *args):
        env = dict(os.environ, TB_CONTENT_DIR=self.content)
        return subprocess.run([sys.executable, os.path.join(ROOT, "scripts", script), *args],
                              capture_output=True, text=True, env=env)


class VoiceAssets(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="tb-voice-assets-")
        self.f = Fixture(self.tmp)
        self.out = os.path.join(self.tmp, "sounds")

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def test_agreeing_assets_are_encoded_with_the_effects(self):
        p = self.f.run("encode-sounds", self.out, "--wav")
        self.assertEqual(p.returncode, 0, p.stderr)
        for name in list(self.f.rows) + ["snd_no"]:
            self.assertGreater(os.path.getsize(os.path.join(self.out, name + ".mp3")), 0)
            self.assertTrue(os.path.exists(os.path.join(self.out, name + ".wav")))
        again = self.f.run("encode-sounds", self.out, "--wav")
        self.assertIn("encoded 0, kept 5", again.stdout)

    def test_disagreements_stop_the_build_naming_the_row(self):
        cases = []

        def text_changed(f):
            f.rows["snd_1"] = "won"
            f.write_table()
        cases.append((text_changed, "snd_1", "says \"one\""))

        def recording_changed(f):
            subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", "-b", "16",
                            os.path.join(f.voices, "snd_yes.flac"), "synth", "0.4", "sine", "900"],
                           check=True)
        cases.append((recording_changed, "snd_yes", "not the recording the manifest names"))

        def row_without_recording(f):
            f.write_table("snd_trace_the_letter\tsay\tTrace the letter.\t\n")
        cases.append((row_without_recording, "snd_trace_the_letter", "make-voices snd_trace"))

        def recording_missing(f):
            os.unlink(os.path.join(f.voices, "snd_find_the_clock.flac"))
        cases.append((recording_missing, "snd_find_the_clock", "is missing"))

        def row_removed(f):
            del f.rows["snd_yes"]
            f.write_table()
        cases.append((row_removed, "snd_yes", "does not speak"))

        for change, name, says in cases:
            with self.subTest(change.__name__):
                self.tearDown()
                self.setUp()
                change(self.f)
                p = self.f.run("encode-sounds", self.out)
                self.assertNotEqual(p.returncode, 0)
                line = next((l for l in p.stderr.splitlines() if name in l), "")
                self.assertIn(says, line, p.stderr)

    def test_kept_figures_pass_and_a_changed_recording_fails_until_measured(self):
        p = self.f.run("check-voices")
        self.assertEqual(p.returncode, 0, p.stdout + p.stderr)
        # A recording made again (its manifest too) but not measured.
        flac = os.path.join(self.f.voices, "snd_1.flac")
        subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", "-b", "16", flac, "synth", "0.45",
                        "sine", "700"], check=True)
        manifest, _ = voice_table.read_manifest(self.f.voices)
        manifest["snd_1"]["sha256"] = voice_table.sha256_of(flac)
        voice_table.write_tsv(os.path.join(self.f.voices, "manifest.tsv"),
                              voice_table.MANIFEST_HEADER, list(manifest.values()))
        p = self.f.run("check-voices")
        self.assertEqual(p.returncode, 1)
        self.assertIn("snd_1: measured on another recording", p.stderr)

    def test_a_figure_past_its_limit_fails_naming_the_row(self):
        def late(e):
            e["length"] = "1.60"       # the clock's hour follows 100 frames after the start
        def fast(e):
            e["end"] = "0.20"          # one syllable in 0.18 s where there is room
        def flat_praise(e):
            e["range"] = "6.5"
        def misplaced(e):
            e["whisper_right"] = "no"
        cases = [("snd_find_the_clock", late, "too late for the next sound of obj_one"),
                 ("snd_yes", fast, "faster than 3.50"),
                 ("snd_yes", flat_praise, "pitch range 6.5 semitones, under 9.0"),
                 ("snd_1", misplaced, "whisper places it")]
        for name, change, says in cases:
            with self.subTest(change.__name__):
                self.tearDown()
                self.setUp()
                change(self.f.figures[name])
                self.f.write_figures()
                p = self.f.run("check-voices")
                self.assertEqual(p.returncode, 1, p.stdout)
                self.assertIn(says, next((l for l in p.stderr.splitlines()
                                          if l.startswith(f"check-voices: {name} ")), ""),
                              p.stderr)
        # A known shortfall, with its reason, is allowed; once it meets its limits it must go.
        self.tearDown()
        self.setUp()
        self.f.figures["snd_yes"]["range"] = "6.5"
        self.f.write_figures()
        with open(os.path.join(self.f.content, "voice-shortfalls.tsv"), "w") as f:
            f.write("snd_yes\tsays it flat\n")
        self.assertEqual(self.f.run("check-voices").returncode, 0)
        self.f.figures["snd_yes"]["range"] = "9.5"
        self.f.write_figures()
        p = self.f.run("check-voices")
        self.assertEqual(p.returncode, 1)
        self.assertIn("snd_yes is within every limit now", p.stderr)


    def test_too_few_heard_as_their_text_fails_unless_each_miss_is_known(self):
        self.f.figures["snd_wow"]["heard_right"] = "no"
        self.f.figures["snd_wow"]["heard"] = "Well."
        self.f.write_figures()
        p = self.f.run("check-voices")
        self.assertEqual(p.returncode, 1)
        self.assertIn("open transcription: 3 of 4", p.stderr)
        self.assertIn('snd_wow ("Well.")', p.stderr)
        with open(os.path.join(self.f.content, "voice-shortfalls.tsv"), "w") as f:
            f.write("snd_wow\theard as 'Well.' in every take\n")
        p = self.f.run("check-voices")
        self.assertEqual(p.returncode, 0, p.stderr)
        self.assertIn("open transcription: 3 of 4", p.stdout)


if __name__ == "__main__":
    unittest.main()
