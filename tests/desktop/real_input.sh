#!/usr/bin/env bash
# Plays the desktop game with real mouse input: an X server of its own (Xvfb), the pointer moved
# and clicked by xdotool, the game in a window of another shape than its rooms (letterboxed).
#   1. A child taps play, a category, the right picture, and drags a piece onto its shadow.
#   2. The share button puts up the parental gate; taps beside its keys and a swipe off a key do
#      not get through it; the two numbers typed on its keypad copy the link to the clipboard.
#   3. The keyboard alone: Escape leaves the gate and nothing is shared; Tab and Enter type the
#      two numbers and copy the link.
#   4. With a window manager at hand (openbox), F11 fills the screen and a tap lands on the
#      picture under it there; Escape brings the window back.
# The game's trace and log show what happened.
#   real_input.sh GAME GATE_ANSWER CONTENT OUT_FOLDER
set -euo pipefail
game=$1 answer=$2 content=$3 out=$4
mkdir -p "$out"
rm -f "$out"/real_*.trace "$out"/real_*.log "$out/display"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>/dev/null &
xvfb=$!
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$out/display")" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER TINDLEBOX_RENDERER

fail() { echo "FAIL: $*" >&2; exit 1; }
# Waits until the trace holds a line that matches.
wait_for() {
  for _ in $(seq 200); do grep -q -- "$2" "$1" 2>/dev/null && return 0; sleep 0.05; done
  fail "no $2 in $1"
}
# The window is 1000x1000 points; the 1280x800 room fills its width at 0.78125, 187 below the top.
wx() { echo $(( $1 * 78125 / 100000 )); }
wy() { echo $(( 187 + $1 * 78125 / 100000 )); }
click() {  # at window pixel x y
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.05 mousedown 1 sleep 0.08 mouseup 1
}
tap() { click "$(wx "$1")" "$(wy "$2")"; }  # at a room point
start() {  # trace log args...
  local trace=$1 log=$2
  shift 2
  "$game" --content "$content" --window 1000x1000 --trace "$trace" "$@" 2>"$log" &
  game_pid=$!
  window=$(xdotool search --sync --name '^Tindlebox$' | head -n1)
  [ -n "$window" ] || fail "no window"
}
finish() {  # the window is closed as by its close button: the game quits cleanly
  kill -TERM "$game_pid"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
}

# 1. A child's way through the game.
t="$out/real_child.trace"
start "$t" "$out/real_child.log"
wait_for "$t" '"room":"rm_title"'
sleep 0.3
# OpenGL under Xvfb is Mesa on the processor: the game draws with SDL's software renderer and
# has nothing of OpenGL mapped.
if grep -qE 'libGL|libEGL|libLLVM|_dri\.so|libgallium|libglapi' "/proc/$game_pid/maps"; then
  fail "OpenGL is mapped into the game: $(grep -oE '[^/ ]*(GL|LLVM|dri|gallium)[^/ ]*$' "/proc/$game_pid/maps" | sort -u | tr '\n' ' ')"
fi
tap 1040 560                                   # play
wait_for "$t" '"room":"rm_menu_01"'
click 500 90                                   # in the bar above the room: nothing
tap 640 400                                    # the animals
wait_for "$t" '"room":"rm_animals_01"'
sleep 0.2
tap 250 430                                    # the apple, the right answer
wait_for "$t" '"destroy","object":"obj_apple_main"'
wait_for "$t" '"room":"rm_shadow_match_object_01"'
sleep 0.2
# The ant piece is dragged onto its shadow.
xdotool mousemove --window "$window" "$(wx 970)" "$(wy 600)" sleep 0.05 mousedown 1 sleep 0.05 \
  mousemove --window "$window" "$(wx 700)" "$(wy 450)" sleep 0.05 \
  mousemove --window "$window" "$(wx 450)" "$(wy 330)" sleep 0.05 \
  mousemove --window "$window" "$(wx 310)" "$(wy 260)" sleep 0.1 mouseup 1
wait_for "$t" '"create","object":"obj_ant_dummy","x":310,"y":260'
finish
sounds=$(grep -c '"event":"sound"' "$t")
[ "$sounds" -ge 4 ] || fail "only $sounds sounds in $t"
echo "child: play, menu, the right picture, a drop on the shadow; $sounds sounds"

# 2. The parental gate, with the numbers of seed 5: four keys, two digits of each number.
mapfile -t digits < <("$answer" 5 1000x1000 | sed -n 's/^digit //p')
[ "${#digits[@]}" -eq 4 ] || fail "tb_gate_answer gave ${#digits[@]} keys"
t="$out/real_gate.trace"
log="$out/real_gate.log"
start "$t" "$log" --room rm_menu_01 --seed 5
wait_for "$t" '"room":"rm_menu_01"'
sleep 0.3
tap 1210 730                                   # share
wait_for "$t" '"event":"share"'
sleep 0.3
# A child taps about on the card beside the keys, holds a press there and swipes off a key.
for p in "500 320" "200 400" "800 420" "500 640"; do
  click $p
  sleep 0.1
done
read -r kx ky <<<"${digits[0]}"
xdotool mousemove --window "$window" "$kx" "$ky" sleep 0.05 mousedown 1 sleep 0.3 \
  mousemove --window "$window" 500 300 sleep 0.05 mouseup 1
sleep 0.3
grep -q "copied to the clipboard" "$log" && fail "the gate let a child's taps through"
# A grown-up types the two numbers.
for p in "${digits[@]}"; do
  click $p
  sleep 0.15
done
for _ in $(seq 40); do grep -q "copied to the clipboard" "$log" && break; sleep 0.05; done
grep -q "copied to the clipboard: https://play.google.com/store/apps/details?id=com.velmora.tindlebox" "$log" ||
  fail "the link was not copied: $(cat "$log")"
finish
echo "gate: a child's taps stopped, the two numbers typed copied the link"

# 3. The keyboard alone, with the numbers of seed 6 once the gate has been left with Escape.
mapfile -t tabs < <("$answer" 6 1000x1000 1 | sed -n 's/^tabs //p')
[ "${#tabs[@]}" -eq 4 ] || fail "tb_gate_answer gave ${#tabs[@]} focus moves"
t="$out/real_keys.trace"
log="$out/real_keys.log"
start "$t" "$log" --room rm_menu_01 --seed 6
wait_for "$t" '"room":"rm_menu_01"'
xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
sleep 0.3
tap 1210 730                                   # share: the gate comes up
wait_for "$t" '"event":"share"'
sleep 0.2
xdotool key --delay 60 Escape                  # leaves the gate
sleep 0.3
tap 1210 730                                   # share again: a new gate
for _ in $(seq 40); do [ "$(grep -c '"event":"share"' "$t")" -ge 2 ] && break; sleep 0.05; done
sleep 0.3
grep -q "copied to the clipboard" "$log" && fail "Escape let the link through"
for n in "${tabs[@]}"; do
  for _ in $(seq "$n"); do xdotool key --delay 30 Tab; done
  xdotool key --delay 60 Return
done
for _ in $(seq 40); do grep -q "copied to the clipboard" "$log" && break; sleep 0.05; done
grep -q "copied to the clipboard: https://play.google.com/store/apps/details?id=com.velmora.tindlebox" "$log" ||
  fail "Tab and Enter did not copy the link: $(cat "$log")"
finish
echo "keyboard: Escape left the gate with nothing shared, Tab and Enter copied the link"

# 4. The full screen, where a window manager can give it.
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
  t="$out/real_full.trace"
  start "$t" "$out/real_full.log" --room rm_animals_01
  wait_for "$t" '"room":"rm_animals_01"'
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  xdotool key --window "$window" F11
  sleep 0.8
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  read -r width height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, g, "x"); print g[1], g[2]}')
  [ "$width" = "$screen_w" ] && [ "$height" = "$screen_h" ] || fail "F11 gave a ${width}x${height} window on a ${screen_w}x${screen_h} screen"
  # The 1280x800 room on the 1280x1024 screen: scale 1, 112 below the top.
  xdotool mousemove 250 $((112 + 430)) click 1
  wait_for "$t" '"destroy","object":"obj_apple_main"'
  xdotool key --window "$window" Escape
  sleep 0.8
  read -r width height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, g, "x"); print g[1], g[2]}')
  [ "$width" = 1000 ] && [ "$height" = 1000 ] || fail "Escape gave a ${width}x${height} window, not 1000x1000"
  finish
  kill "$wm" 2>/dev/null || true
  echo "full screen: F11, a tap on the right picture there, Escape back to the window"
else
  echo "no openbox: the full screen is not tried"
fi
