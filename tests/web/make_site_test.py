#!/usr/bin/env python3
"""The web voices' smaller tag frame (app/web/make-site): a made-up voice encoded by lame as the
web build encodes it, its first frame cut to the bit rate that holds the encoder's tag. The
decoder must still cut the same delay and padding (the same samples, the recording's length),
the tag's counts and CRC must agree with the smaller file, and anything that is not such a tag
must come back unchanged. A voice that ends in silence has no 8 kbit/s frame (which Firefox
decodes short), and the site's SVGs are stretched to the box they are drawn in."""

import importlib.machinery
import importlib.util
import os
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_SITE = os.path.join(HERE, "..", "..", "app", "web", "make-site")


def load_make_site():
    loader = importlib.machinery.SourceFileLoader("make_site", MAKE_SITE)
    found = importlib.util.spec_from_loader("make_site", loader)
    module = importlib.util.module_from_spec(found)
    loader.exec_module(module)
    return module


make_site = load_make_site()


def run(*command):
    subprocess.run(command, check=True, capture_output=True)


def frame_rates(mp3):
    """The bit rate of each MPEG-2 layer III frame of the stream, in kbit/s."""
    rates, at = [], 0
    while at + 4 <= len(mp3) and mp3[at] == 0xFF and mp3[at + 1] & 0xE0 == 0xE0:
        kbps = make_site.MPEG2_KBPS[mp3[at + 2] >> 4]
        rates.append(kbps)
        at += 72000 * kbps // make_site.MPEG2_RATES[(mp3[at + 2] >> 2) & 3] + ((mp3[at + 2] >> 1) & 1)
    if at != len(mp3):
        raise AssertionError(f"the stream's frames end at byte {at} of {len(mp3)}")
    return rates


def tag_fields(mp3):
    """The byte count, the music's length and whether the CRC holds, read as a decoder does."""
    xing = mp3.index(b"Info") if b"Info" in mp3[:64] else mp3.index(b"Xing")
    flags = int.from_bytes(mp3[xing + 4:xing + 8], "big")
    if flags & 7 != 7:
        raise AssertionError(f"lame's tag should hold frames, bytes and the seek table: {flags}")
    byte_count = int.from_bytes(mp3[xing + 12:xing + 16], "big")
    lame = xing + 8 + 4 + 4 + 100 + (4 if flags & 8 else 0)
    music = int.from_bytes(mp3[lame + 28:lame + 32], "big")
    crc_ok = int.from_bytes(mp3[lame + 34:lame + 36], "big") == make_site.crc16(mp3[:lame + 34])
    return byte_count, music, crc_ok, mp3[xing + 16:xing + 116]


class SmallerTag(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        d = cls.tmp.name
        cls.wav = os.path.join(d, "voice.wav")
        # A second of a gliding tone with a breath of noise: something for the encoder to spend
        # bits on, 20 ms of silence before it as the recordings have.
        run("sox", "-R", "-n", "-r", str(make_site.VOICE_RATE), "-c", "1", "-b", "16", cls.wav,
            "synth", "1.0", "sine", "180-320", "synth", "1.0", "pinknoise", "mix",
            "gain", "-9", "pad", "0.02", "0")
        cls.abr = cls.encode(*make_site.VOICE_LAME)
        cls.cbr = cls.encode("-b", "32")

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    @classmethod
    def encode(cls, *settings):
        out = os.path.join(cls.tmp.name, "-".join(settings) + ".mp3")
        run("lame", "--silent", "-m", "m", *settings, "--noreplaygain", cls.wav, out)
        with open(out, "rb") as f:
            return f.read()

    def decoded(self, mp3, name):
        path = os.path.join(self.tmp.name, name + ".mp3")
        wav = os.path.join(self.tmp.name, name + ".wav")
        with open(path, "wb") as f:
            f.write(mp3)
        run("lame", "--decode", "--silent", path, wav)
        with open(wav, "rb") as f:
            data = f.read()
        return data[data.index(b"data") + 8:]

    def test_the_tag_frame_shrinks_and_the_decoder_cuts_the_same(self):
        smaller = make_site.smaller_tag(self.abr)
        header = smaller[2] >> 4
        self.assertEqual(make_site.MPEG2_KBPS[header], 40)        # 180 bytes at 16 kHz
        self.assertEqual(len(self.abr) - len(smaller), 288 - 180)
        self.assertEqual(smaller[180:], self.abr[288:])             # the sound's frames as they were
        samples = self.decoded(smaller, "smaller")
        self.assertEqual(samples, self.decoded(self.abr, "as-lame-wrote-it"))
        with open(self.wav, "rb") as f:
            source = f.read()
        self.assertEqual(len(samples), len(source[source.index(b"data") + 8:]))

    def test_the_tag_agrees_with_the_smaller_file(self):
        smaller = make_site.smaller_tag(self.abr)
        byte_count, music, crc_ok, seek = tag_fields(smaller)
        self.assertEqual(byte_count, len(smaller))
        self.assertEqual(music, len(smaller))
        self.assertTrue(crc_ok)
        self.assertEqual(list(seek), sorted(seek))
        # The seek table still points where it did in the stream, in 256ths of the smaller file
        # (its first entry, the file's start, stays 0).
        _, _, _, old_seek = tag_fields(self.abr)
        for old, new in zip(old_seek, seek):
            where = max(0, old * len(self.abr) - 108 * 256)
            self.assertLessEqual(abs(new * len(smaller) - where), len(smaller))

    def test_what_is_not_such_a_tag_comes_back_unchanged(self):
        xing = self.abr.index(b"Info") if b"Info" in self.abr[:64] else self.abr.index(b"Xing")
        wrong_crc = bytearray(self.abr)
        wrong_crc[xing + 130] ^= 0x01             # the tag's low-pass byte: its CRC fails
        cases = {
            "no tag (a constant 32 kbit/s frame cannot hold it)": self.cbr,
            "a tag whose CRC does not hold": bytes(wrong_crc),
            "not an MP3": b"RIFF" + bytes(400),
            "a file cut inside its tag frame": self.abr[:200],
            "empty": b"",
        }
        for what, data in cases.items():
            with self.subTest(what):
                self.assertEqual(make_site.smaller_tag(data), data)


class VoiceEnd(unittest.TestCase):
    def test_a_voice_that_ends_in_silence_has_no_8_kbit_frame(self):
        with tempfile.TemporaryDirectory() as d:
            wav = os.path.join(d, "voice.wav")
            # Half a second of a tone, then as much silence: lame spends its fewest bits there.
            run("sox", "-R", "-n", "-r", str(make_site.VOICE_RATE), "-c", "1", "-b", "16", wav,
                "synth", "0.5", "sine", "220", "gain", "-6", "pad", "0", "0.5")

            def rates(*settings):
                out = os.path.join(d, "-".join(settings) + ".mp3")
                run("lame", "--silent", "-m", "m", *settings, "--noreplaygain", wav, out)
                with open(out, "rb") as f:
                    return frame_rates(f.read())[1:]       # after the tag frame

            # Without a least rate, lame sends the silence in 8 kbit/s frames.
            self.assertIn(8, rates("--abr", "32"))
            self.assertGreaterEqual(min(rates(*make_site.VOICE_LAME)), 16)


class Pictures(unittest.TestCase):
    def test_an_svg_is_stretched_to_its_box_and_anything_else_copied(self):
        cases = {
            "plain.svg": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 2"><rect/></svg>',
                          '<svg preserveAspectRatio="none" xmlns="http://www.w3.org/2000/svg" '
                          'viewBox="0 0 4 2"><rect/></svg>'),
            "with-declaration.svg": ('<?xml version="1.0"?>\n<svg width="4" height="2"/>',
                                     '<?xml version="1.0"?>\n<svg preserveAspectRatio="none" '
                                     'width="4" height="2"/>'),
            "says-its-own.svg": ('<svg preserveAspectRatio="xMinYMin meet" viewBox="0 0 1 1"/>',
                                 '<svg preserveAspectRatio="xMinYMin meet" viewBox="0 0 1 1"/>'),
            "bitmap.png": ("\x89PNG not an svg <svg", "\x89PNG not an svg <svg"),
        }
        with tempfile.TemporaryDirectory() as d:
            files = []
            for name, (text, served) in cases.items():
                with self.subTest(name):
                    src = os.path.join(d, name)
                    with open(src, "w", encoding="utf-8") as f:
                        f.write(text)
                    make_site.copy_picture(src, os.path.join(d, "site"), f"content/{name}", files)
                    with open(os.path.join(d, "site", "content", name), encoding="utf-8") as f:
                        self.assertEqual(f.read(), served)
            self.assertEqual(files, [f"content/{name}" for name in cases])


if __name__ == "__main__":
    unittest.main()
