"""What whisper hears in a recording: its likelihood for each candidate text (a closed choice)
and its own transcription (open). scripts/check-voices measures with it; it runs only in the
voice environment (build/voice-venv, made by scripts/voice_env.py), where transformers and
PyTorch's CPU build are installed. The model is loaded by name from the model hub."""

import re

import numpy as np

DEFAULT_MODEL = "openai/whisper-base"
RATE = 16000
FRAMES_PER_SECOND = 50     # of the encoder's output
PREFIX = ["<|startoftranscript|>", "<|en|>", "<|transcribe|>", "<|notimestamps|>"]

ONES = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
        "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
        "nineteen"]
TENS = {"twenty": 20, "thirty": 30, "forty": 40, "fifty": 50, "sixty": 60, "seventy": 70,
        "eighty": 80, "ninety": 90}


def number_words(n):
    """'forty-two' for 42 (0..99)."""
    if n < 20:
        return ONES[n]
    tens = next(w for w, v in TENS.items() if v == n // 10 * 10)
    return tens + ("-" + ONES[n % 10] if n % 10 else "")


def normalise(text):
    """The words of a text as the open transcription is judged: lower case, no punctuation,
    hyphens as spaces, and number words as digits ("Twenty-one." and "21" are both "21")."""
    words = re.sub(r"[^a-z0-9' ]", " ", text.lower().replace("-", " ")).split()
    words = [w.strip("'") for w in words if w.strip("'")]
    out = []
    for w in words:
        if w in ONES:
            value = ONES.index(w)
        elif w in TENS:
            value = TENS[w]
        else:
            out.append(w)
            continue
        if out and out[-1].isdigit() and int(out[-1]) in TENS.values() and value < 10 and \
                value > 0:
            out[-1] = str(int(out[-1]) + value)
        else:
            out.append(str(value))
    return " ".join(out)


class Whisper:
    def __init__(self, name=DEFAULT_MODEL, threads=8):
        import torch
        from transformers import WhisperForConditionalGeneration, WhisperProcessor
        from transformers.utils import logging
        logging.set_verbosity_error()
        torch.set_num_threads(threads)
        self.torch = torch
        self.name = name
        self.processor = WhisperProcessor.from_pretrained(name)
        self.model = WhisperForConditionalGeneration.from_pretrained(name).eval()
        tok = self.processor.tokenizer
        self.prefix = tok.convert_tokens_to_ids(PREFIX)
        self.eot = tok.convert_tokens_to_ids("<|endoftext|>")

    def features(self, audio):
        return self.processor(audio, sampling_rate=RATE, return_tensors="pt").input_features

    def encode(self, audios):
        """(features, [encoder output of each recording, cut to its length and a second more:
        the candidates' scores attend to the recording, not to the padding's 30 s])."""
        with self.torch.no_grad():
            feats = self.torch.cat([self.features(a) for a in audios])
            hidden = self.model.model.encoder(feats).last_hidden_state
        frames = [min(hidden.shape[1], int((len(a) / RATE + 1.0) * FRAMES_PER_SECOND))
                  for a in audios]
        self.last_hidden = hidden
        return feats, [hidden[i:i + 1, :n] for i, n in enumerate(frames)]

    def scores(self, hidden, texts):
        """Log-likelihood of each text (its tokens and the end of the transcript) given one
        recording's encoder output `hidden` (1, frames, width)."""
        tok = self.processor.tokenizer
        seqs = [self.prefix + tok.encode(t, add_special_tokens=False) + [self.eot] for t in texts]
        width = max(len(s) for s in seqs)
        ids = self.torch.full((len(seqs), width), self.eot, dtype=self.torch.long)
        mask = self.torch.zeros((len(seqs), width - 1))
        for i, s in enumerate(seqs):
            ids[i, :len(s)] = self.torch.tensor(s)
            mask[i, len(self.prefix) - 1:len(s) - 1] = 1
        out = []
        with self.torch.no_grad():
            for lo in range(0, len(seqs), 64):
                part = ids[lo:lo + 64]
                enc = hidden.expand(len(part), -1, -1)
                logits = self.model(encoder_outputs=(enc,), decoder_input_ids=part[:, :-1]).logits
                logp = self.torch.log_softmax(logits.float(), dim=-1)
                got = logp.gather(2, part[:, 1:].unsqueeze(2)).squeeze(2)
                out += (got * mask[lo:lo + 64]).sum(1).tolist()
        return out

    def transcribe(self, feats):
        """Whisper's own transcription of the recordings encode() was last given."""
        from transformers.modeling_outputs import BaseModelOutput
        with self.torch.no_grad():
            ids = self.model.generate(
                encoder_outputs=BaseModelOutput(last_hidden_state=self.last_hidden),
                language="en", task="transcribe", max_new_tokens=40)
        return [t.strip() for t in self.processor.batch_decode(ids, skip_special_tokens=True)]


def forms(text, kind):
    """The ways whisper may write a candidate: its likeliest one stands for it."""
    if kind == "letter":
        # The letter as whisper writes a letter said alone.
        return [f" {text.upper()}", f" {text.upper()}."]
    bare = re.sub(r"[.!?,]+$", "", text.strip())
    out = {f" {bare[:1].upper()}{bare[1:]}.", f" {bare}"}
    if kind == "number":
        out = {f" {normalise(bare)}", f" {bare[:1].upper()}{bare[1:]}."}
    return sorted(out)


def read_audio(path):
    """16 kHz mono float samples of a recording, by sox."""
    import subprocess
    p = subprocess.run(["sox", "-R", path, "-t", "raw", "-r", str(RATE), "-c", "1", "-b", "16", "-e",
                        "signed", "-"], capture_output=True, check=True)
    return np.frombuffer(p.stdout, dtype="<i2").astype(np.float32) / 32768.0


def hear(w, audios, sound, sounds):
    """What whisper makes of each recording (takes) of one sound: a list of dicts with its
    choice in each of the sound's groups ([(group, [names at the top])]), the margin of the
    sound's own text over the likeliest other candidate (the least over its groups), its
    transcription and whether that is the sound's text."""
    from voice_groups import candidate_text
    feats, hidden = w.encode(audios)
    heard = w.transcribe(feats)
    own = normalise(candidate_text(sound))
    out = []
    for i, text in enumerate(heard):
        picks, margin = [], float("inf")
        for g, members in sound.groups:
            texts, owner = [], []
            for c in members:
                for f in forms(candidate_text(sounds[c]), sounds[c].kind):
                    texts.append(f)
                    owner.append(c)
            best = {}
            for c, sc in zip(owner, w.scores(hidden[i], texts)):
                best[c] = max(best.get(c, -1e30), sc)
            top = max(best.values())
            picks.append((g, sorted(c for c, v in best.items() if v == top)))
            others = [v for c, v in best.items() if c != sound.name]
            if others:
                margin = min(margin, best.get(sound.name, -1e30) - max(others))
        out.append({"whisper": picks, "margin": margin, "heard": text,
                    "heard_right": normalise(text) == own})
    return out
