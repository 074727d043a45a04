#!/usr/bin/env bash
# Two copies of the desktop game at once on one data folder, each playing every activity through
# (--autoplay finishes each room once): every room must be kept as finished twice, the folder
# must hold no new file left over, and neither game may say its progress cannot be kept.
#   two_games.sh GAME OUT_FOLDER
set -euo pipefail
game=$1 out=$2
work="$out/two_games"
rm -rf "$work"
mkdir -p "$work/data"
export XDG_DATA_HOME="$work/data"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$game" --autoplay --unpaced --window 640x400 2>"$work/a.log" & a=$!
"$game" --autoplay --unpaced --window 640x400 2>"$work/b.log" & b=$!
wait "$a" || fail "the first game ended with $?: $(cat "$work/a.log")"
wait "$b" || fail "the second game ended with $?: $(cat "$work/b.log")"
if cat "$work/a.log" "$work/b.log" | grep -v "no recording of" | grep -q .; then
  fail "the games logged: $(cat "$work/a.log" "$work/b.log")"
fi
kept="$work/data/tindlebox/progress.json"
python3 - "$kept" <<'PY' || fail "the progress kept: $(head -c 2000 "$kept")"
import json, sys
p = json.load(open(sys.argv[1]))
rooms = p["rooms"]
assert len(rooms) > 100, len(rooms)
once = [name for name, r in rooms.items() if r["finished"] != 2]
assert not once, f"rooms not kept as finished by both games: {once[:10]} of {len(rooms)}"
finished = sum(a["finished"] for a in p["activities"].values())
assert finished == 2 * len(rooms), (finished, len(rooms))
print(f"two games at once: {len(rooms)} rooms, each kept as finished twice")
PY
! ls "$kept".new-* >/dev/null 2>&1 || fail "a new file was left behind"
stat -c %a "$work/data/tindlebox" | grep -qx 700 || fail "the folder is $(stat -c %a "$work/data/tindlebox")"
stat -c %a "$kept" | grep -qx 600 || fail "progress.json is $(stat -c %a "$kept")"
