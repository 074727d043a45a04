#!/usr/bin/env bash
# The desktop game killed in the middle of keeping its progress: strace stops it with SIGKILL
# as it is about to rename the new file over the old one (the new text is written and flushed,
# the old file still in place). The old progress.json must be whole, byte for byte, and the
# game started again must read it, play on and keep both the old and the new progress.
#   killed_write.sh GAME OUT_FOLDER
set -euo pipefail
game=$1 out=$2
work="$out/killed_write"
rm -rf "$work"
mkdir -p "$work/data/tindlebox"
export XDG_DATA_HOME="$work/data"
kept="$work/data/tindlebox/progress.json"
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$kept" <<'JSON'
{"version": 1, "activities": {"rm_find_room_01": {"finished": 3, "first_try": 2, "last_played": "2026-12-20"}},
 "rooms": {"rm_find_room_05": {"finished": 3, "wrong": 1}}}
JSON
cp "$kept" "$work/old.json"
# rm_find_room_01: the right number is in the middle; the celebration keeps the progress.
printf '10 tap 640 430\n' >"$work/right.script"
play() { "$@" --room rm_find_room_01 --script "$work/right.script" --frames 120 --unpaced --window 640x400; }

status=0
play strace -f -qq -o "$work/strace.log" -e trace=rename,renameat,renameat2 \
  -e inject=rename,renameat,renameat2:signal=KILL "$game" 2>"$work/killed.log" || status=$?
[ "$status" -ne 0 ] || fail "the game was not killed (no rename?)"
cmp -s "$kept" "$work/old.json" || fail "the old progress.json is not whole: $(cat "$kept")"
fresh=$(ls "$kept".new-* 2>/dev/null | head -n 1)
[ -n "$fresh" ] || fail "no new file was being written"
grep -q '"rm_find_room_01"' "$fresh" || fail "the new file: $(cat "$fresh")"

play "$game" 2>"$work/again.log" || fail "the game started again ended with $?: $(cat "$work/again.log")"
# (A build without the voices says so for each recording: that is all it may say.)
if grep -v "no recording of" "$work/again.log" | grep -q .; then fail "the game started again logged: $(cat "$work/again.log")"; fi
python3 - "$kept" <<'PY' || fail "after the second run: $(cat "$kept")"
import json, sys
p = json.load(open(sys.argv[1]))
assert p["activities"]["rm_find_room_01"]["finished"] == 4, p
assert p["activities"]["rm_find_room_01"]["first_try"] == 3, p
assert p["rooms"]["rm_find_room_05"] == {"finished": 3, "wrong": 1}, p
assert p["rooms"]["rm_find_room_01"] == {"finished": 1, "wrong": 0}, p
PY
! ls "$kept".new-* >/dev/null 2>&1 || fail "the new file was left behind"
echo "killed at the rename: the old progress whole; started again, old and new progress kept"
