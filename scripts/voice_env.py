"""The voice environment: a virtual environment under build/ with piper (the neural voice, on
onnxruntime), huggingface_hub (its model, downloaded by name) and transformers on PyTorch's CPU
build (whisper, the recogniser). Only scripts/make-voices and scripts/check-voices --measure
use it, when they are run by hand; PyTorch from PyPI is several GB, so nothing else installs it.

enter() makes the environment on first use (python3 -m venv, then pip install -r
scripts/voice-requirements.txt) and runs the calling script again inside it."""

import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VENV = os.environ.get("TB_VOICE_VENV", os.path.join(ROOT, "build", "voice-venv"))
REQUIREMENTS = os.path.join(ROOT, "scripts", "voice-requirements.txt")


def inside():
    return os.path.realpath(sys.prefix) == os.path.realpath(VENV)


def enter(prog):
    if inside():
        return
    python = os.path.join(VENV, "bin", "python")
    stamp = os.path.join(VENV, ".requirements")
    with open(REQUIREMENTS, encoding="utf-8") as f:
        wanted = f.read()
    have = open(stamp, encoding="utf-8").read() if os.path.exists(stamp) else None
    if have != wanted:
        print(f"{prog}: setting up the voice environment in {VENV} (piper, PyTorch's CPU build, "
              "transformers: several GB, once)", file=sys.stderr)
        if not os.path.exists(python):
            subprocess.run([sys.executable, "-m", "venv", VENV], check=True)
        subprocess.run([python, "-m", "pip", "install", "-q", "-r", REQUIREMENTS], check=True)
        with open(stamp, "w", encoding="utf-8") as f:
            f.write(wanted)
    os.execv(python, [python] + sys.argv)
