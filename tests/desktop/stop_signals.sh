#!/usr/bin/env bash
# SIGTERM and SIGINT end the desktop game, in a room at rest and in one whose background is a
# FIFO (which, opened to be read, would wait for a writer for ever). The game is started for a
# run of many frames, given the signal once its first room is up and it has drawn for a moment,
# and must be gone well before ten seconds (it is meant to take well under one: the time it took
# is printed).
#   stop_signals.sh GAME WORK
# Run with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy.
set -euo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
mkfifo "$work/fifo.svg"
for background in '#bfe6ff' fifo.svg; do
  name=${background//[#.]/_}
  cat >"$work/$name.json" <<JSON
{"rooms": [{"name": "rm_title", "width": 1280, "height": 800, "speed": 60,
            "background": "$background", "instances": []}]}
JSON
done

pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true' EXIT
for content in _bfe6ff fifo_svg; do
  for signal in TERM INT; do
    trace="$work/$content.$signal.trace"
    "$game" --content "$work/$content.json" --trace "$trace" --frames 1000000000 \
            --window 320x200 2>"$work/$content.$signal.log" &
    pid=$!
    for _ in $(seq 600); do grep -q '"event":"room"' "$trace" 2>/dev/null && break; sleep 0.05; done
    grep -q '"event":"room"' "$trace" || { echo "FAIL: the game never started" >&2; exit 1; }
    sleep 0.5
    sent=$(date +%s%N)
    kill -"$signal" "$pid"
    for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$pid" 2>/dev/null; then
      echo "FAIL: the game ($content) still runs 10 s after SIG$signal" >&2
      exit 1
    fi
    status=0
    wait "$pid" || status=$?
    pid=""
    echo "background $content: SIG$signal ended the game in $(( ($(date +%s%N) - sent) / 1000000 )) ms, status $status"
    [ "$status" -eq 0 ] || { cat "$work/$content.$signal.log" >&2; echo "FAIL: status $status" >&2; exit 1; }
  done
done
