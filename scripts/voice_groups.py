"""The spoken sounds and where the game plays them: each sound's kind (letter, number, praise,
phrase or word), the groups it is told apart within, and the gaps to the sounds that follow it
in a prompt. scripts/check-voices measures by them and scripts/make-voices chooses its takes by
them."""

import json
import os
import subprocess
import sys

import voice_table

FPS = 60
EXTENSIONS = (".flac", ".wav", ".mp3", ".ogg", ".opus")
PLACES = voice_table.CONTENT + "/sound-places.jsonl"


def die(msg, code=2):
    print(f"{sys.argv[0].rsplit('/', 1)[-1]}: error: {msg}", file=sys.stderr)
    sys.exit(code)


class Sound:
    def __init__(self, row):
        self.name, self.text, self.heard_as = row.name, row.text, row.heard_as
        self.groups = []          # (group name, candidates)
        self.next_gaps = []       # (seconds to the next sound, the prompt object)
        self.kind = "word"        # word, letter, number, phrase or praise
        self.m = {}               # measurements
        self.absent = False       # no recording in a folder being tried


def read_sounds():
    rows, errors = voice_table.read_table()
    if errors:
        for e in errors:
            print(e, file=sys.stderr)
        die(f"{len(errors)} bad row(s) in {voice_table.TABLE}")
    return {r.name: Sound(r) for r in rows if r.kind == "say"}


def read_places(sim=None, path=None):
    """Where each sound is played: asked of the game (tindlebox-sim --sound-places), or read
    from the list saved of it (content/sound-places.jsonl)."""
    if sim:
        p = subprocess.run([sim, "--sound-places"], capture_output=True, text=True)
        if p.returncode != 0:
            die(f"{sim} --sound-places failed: {p.stderr.strip()[-600:]}")
        text = p.stdout
    else:
        with open(path or PLACES, encoding="utf-8") as f:
            text = f.read()
    return [json.loads(line) for line in text.splitlines() if line.strip()]


def assign_groups(sounds, places):
    """Give every sound its groups, its kind and the gaps to the sounds that follow it."""
    slots = {}                                  # (group, slot) -> sound names in order
    for p in places:
        if p["place"] == "prompt":
            for i, s in enumerate(p["sounds"]):
                slots.setdefault((p["group"], i), [])
                if s not in slots[(p["group"], i)]:
                    slots[(p["group"], i)].append(s)
            for i, d in enumerate(p["delays"]):
                if p["sounds"][i] in sounds:
                    sounds[p["sounds"][i]].next_gaps.append((d / FPS, p["object"]))
        else:
            key = ("Praise", 0) if p["place"] == "praise" else ("Word pictures", 0)
            slots.setdefault(key, [])
            for s in p["sounds"]:
                if s not in slots[key]:
                    slots[key].append(s)
    missing = sorted({s for names in slots.values() for s in names} - set(sounds))
    if missing:
        die("the game plays sounds without a spoken row: " + ", ".join(missing))

    letters = slots.get(("Letters", 1), [])
    numbers = slots.get(("Numbers", 1), [])
    groups = {"Letters": letters, "Numbers": numbers}
    openers = []
    for (group, slot), names in slots.items():
        if names == letters or set(names) <= set(letters) or set(names) <= set(numbers):
            continue
        if len(names) == 1:
            openers += [n for n in names if n not in openers]
        else:
            groups[f"{group}" + (f", sound {slot + 1}" if group not in ("Praise", "Word pictures",
                                                                        "Single phrases") else "")] = names
    groups["Openers and closers"] = openers
    played = {n for names in groups.values() for n in names}
    others = [n for n in sounds if n not in played]
    if others:
        # A recording no place plays is heard among every word that is not a letter or number.
        groups["Not played"] = sorted({n for g, names in groups.items()
                                       if g not in ("Letters", "Numbers") for n in names} | set(others))
    for g, names in groups.items():
        for n in (names if g != "Not played" else others):
            sounds[n].groups.append((g, names))
    for n in letters:
        sounds[n].kind = "letter"
    for n in numbers:
        sounds[n].kind = "number"
    for n in openers + groups.get("Single phrases", []):
        sounds[n].kind = "phrase"
    for n in groups.get("Praise", []):
        sounds[n].kind = "praise"
    return groups


def find_file(folder, name):
    for ext in EXTENSIONS:
        path = os.path.join(folder, name + ext)
        if os.path.isfile(path):
            return path
    return None


def candidate_text(sound):
    return sound.name[len("snd_"):] if sound.kind == "letter" else sound.heard_as
