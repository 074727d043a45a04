"""The sound table, the recordings kept for it and the manifest that ties the two together.
Python's standard library only: the build (scripts/encode-sounds) reads these with Debian's
python3 alone, and scripts/make-voices and scripts/check-voices read them too.

content/sounds.tsv         one row per sound: name, kind (say or effect), text, comment
content/voices/<name>.flac the recording of each `say` row (made by scripts/make-voices)
content/voices/manifest.tsv one line per recording: its name, the text it says, the model and
                           its version, the recipe it was made with, the length scale the
                           model was run at, its length and the SHA-256 of the FLAC file
content/voice-settings.tsv a recipe of its own for some rows (a name, then key=value settings)
"""

import hashlib
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# TB_CONTENT_DIR stands in for content/ (the tests' own small tables).
CONTENT = os.environ.get("TB_CONTENT_DIR") or os.path.join(ROOT, "content")
TABLE = os.path.join(CONTENT, "sounds.tsv")
VOICES = os.path.join(CONTENT, "voices")
MANIFEST = "manifest.tsv"
MEASUREMENTS = "measurements.tsv"
SETTINGS = os.path.join(CONTENT, "voice-settings.tsv")
MANIFEST_HEADER = ["name", "text", "model", "revision", "recipe", "length_scale", "seconds",
                   "sha256"]

NAME_RE = re.compile(r"^snd_[A-Za-z0-9_]+$")
RESPELLING_RE = re.compile(r"respelling of '([^']+)'")


class Row:
    __slots__ = ("name", "kind", "text", "comment", "line")

    def __init__(self, name, kind, text, comment, line):
        self.name, self.kind, self.text, self.comment, self.line = name, kind, text, comment, line

    @property
    def heard_as(self):
        """The words a listener should hear: the text, or the word a respelling stands for."""
        m = RESPELLING_RE.search(self.comment)
        return m.group(1) if m else self.text


def read_table(path=TABLE):
    """(rows, errors): the rows of the table; the header is name, kind, text (a fourth column is
    a comment). Each error names the file and the line."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        return [], [f"cannot read {path}: {e.strerror}"]
    if not lines or lines[0].split("\t")[:3] != ["name", "kind", "text"]:
        return [], [f"{path}:1: the header must be name<TAB>kind<TAB>text"]
    rows, seen, errors = [], {}, []
    for no, line in enumerate(lines[1:], start=2):
        if not line.strip() or line.startswith("#"):
            continue
        cols = line.split("\t")
        if len(cols) < 3:
            errors.append(f"{path}:{no}: needs at least three tab-separated columns")
            continue
        name, kind, text = cols[0], cols[1], cols[2].strip()
        comment = cols[3] if len(cols) > 3 else ""
        if not NAME_RE.match(name):
            errors.append(f"{path}:{no}: '{name}' is not a sound name (snd_ and letters, digits, _)")
        elif name in seen:
            errors.append(f"{path}:{no}: {name} is already on line {seen[name]}")
        if kind not in ("say", "effect"):
            errors.append(f"{path}:{no}: kind must be say or effect, not '{kind}'")
        if not text:
            errors.append(f"{path}:{no}: {name} has no text")
        if kind == "say" and "[" in text:
            errors.append(f"{path}:{no}: {name}: the text is said whole now; no [bracketed] words")
        seen.setdefault(name, no)
        rows.append(Row(name, kind, text, comment, no))
    return rows, errors


def sha256_of(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            h.update(block)
    return h.hexdigest()


def read_tsv(path, header):
    """(entries by name, errors) of a tab-separated file whose first line is `header`."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        return {}, [f"cannot read {path}: {e.strerror}"]
    if not lines or lines[0].split("\t") != header:
        return {}, [f"{path}:1: the header must be " + "<TAB>".join(header)]
    out, errors = {}, []
    for no, line in enumerate(lines[1:], start=2):
        if not line.strip() or line.startswith("#"):
            continue
        cols = line.split("\t")
        if len(cols) != len(header):
            errors.append(f"{path}:{no}: {len(cols)} columns, not {len(header)}")
            continue
        entry = dict(zip(header, cols))
        if entry["name"] in out:
            errors.append(f"{path}:{no}: {entry['name']} is listed twice")
        out[entry["name"]] = entry
    return out, errors


def write_tsv(path, header, entries):
    """Atomically: the header, then one line per entry in the order given."""
    tmp = path + ".part"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\t".join(header) + "\n")
        for e in entries:
            f.write("\t".join(str(e[k]) for k in header) + "\n")
    os.replace(tmp, path)


def read_manifest(voices=VOICES):
    return read_tsv(os.path.join(voices, MANIFEST), MANIFEST_HEADER)


def agreement(rows, voices=VOICES):
    """Every way the recordings in `voices` and their manifest disagree with the table, each
    naming its row: a spoken row with no manifest line, a text changed without its voice, a
    recording missing or not the one the manifest names by its hash, a line or file left for a
    row that is gone. Returns (manifest, problems)."""
    manifest, problems = read_manifest(voices)
    path = os.path.join(voices, MANIFEST)
    says = [r for r in rows if r.kind == "say"]
    for r in says:
        m = manifest.get(r.name)
        where = f"{r.name} (content/sounds.tsv line {r.line})"
        if m is None:
            problems.append(f"{where}: no recording in {path}: make it with scripts/make-voices "
                            f"{r.name}")
            continue
        if m["text"] != r.text:
            problems.append(f"{where}: the table says \"{r.text}\" but its recording says "
                            f"\"{m['text']}\": make it again with scripts/make-voices {r.name}")
        flac = os.path.join(voices, r.name + ".flac")
        if not os.path.isfile(flac):
            problems.append(f"{where}: {flac} is missing")
        elif sha256_of(flac) != m["sha256"]:
            problems.append(f"{where}: {flac} is not the recording the manifest names (SHA-256 "
                            f"{sha256_of(flac)[:12]}..., the manifest has {m['sha256'][:12]}...)")
    spoken = {r.name for r in says}
    for name in sorted(set(manifest) - spoken):
        problems.append(f"{name}: {path} has a recording for a sound the table does not speak")
    if os.path.isdir(voices):
        for f in sorted(os.listdir(voices)):
            if f.endswith(".flac") and f[:-5] not in spoken:
                problems.append(f"{f[:-5]}: {os.path.join(voices, f)} belongs to no spoken row")
    return manifest, problems
