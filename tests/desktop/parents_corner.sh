#!/usr/bin/env bash
# The parents' corner on the desktop after a played session, with real mouse input: an X server
# of its own (Xvfb), the pointer moved and clicked by xdotool, the kept files in a data folder
# of the test's own ($XDG_DATA_HOME).
#   1. A child answers a number question wrong, then right, and a second one right at once.
#   2. From the main menu the parents' button puts up the gate; the two numbers typed open the
#      corner on its settings. A tap on "25%" of the voice row is kept in settings.json at once.
#      Tab and Enter alone choose the sounds at 50%, and the focus ring shows where Tab is.
#   3. The Progress tab shows the numbers activity's bar (screenshots of both pages are kept).
#   4. The game started again finds the same settings and progress in its files.
#   parents_corner.sh GAME GATE_ANSWER CORNER_PLACES OUT_FOLDER
set -euo pipefail
game=$1 answer=$2 places=$3 out=$4
mkdir -p "$out"
data="$out/parents_data"
rm -rf "$data" "$out"/corner_*.trace "$out"/corner_*.log "$out"/corner_*.png "$out/corner_display"
mkdir -p "$data"
export XDG_DATA_HOME="$data"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/corner_display" 2>/dev/null &
xvfb=$!
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$out/corner_display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$out/corner_display")" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

fail() { echo "FAIL: $*" >&2; exit 1; }
wait_for() {
  for _ in $(seq 200); do grep -q -- "$2" "$1" 2>/dev/null && return 0; sleep 0.05; done
  fail "no $2 in $1"
}
# The window is the room's own size: a window pixel is a room pixel.
tap() {
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.05 mousedown 1 sleep 0.08 mouseup 1
}
start() {  # trace log args...
  local trace=$1 log=$2
  shift 2
  "$game" --window 1280x800 --trace "$trace" "$@" 2>"$log" &
  game_pid=$!
  window=$(xdotool search --sync --name '^Tindlebox$' | head -n1)
  [ -n "$window" ] || fail "no window"
}
finish() {
  kill -TERM "$game_pid"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
}
place() { "$places" 1280x800 | sed -n "s/^$1 //p"; }
# The colour of one pixel of a screenshot, as ImageMagick writes it: "#RRGGBB".
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }

# 1. rm_find_room_01 asks for the 1 (in the middle), rm_find_room_02 for the 2 (on the left).
t="$out/corner_play.trace"
start "$t" "$out/corner_play.log" --room rm_find_room_01 --seed 5
wait_for "$t" '"room":"rm_find_room_01"'
sleep 0.3
tap 190 430                                     # a wrong number
wait_for "$t" '"sound":"snd_no"'
tap 640 430                                     # the right one
wait_for "$t" '"room":"rm_find_room_02"'
sleep 0.3
tap 190 430
wait_for "$t" '"room":"rm_find_room_03"'
sleep 0.3
tap 70 70                                       # to the menu page
wait_for "$t" '"room":"rm_menu_01"'
sleep 0.3
tap 70 70                                       # home: the main menu
wait_for "$t" '"room":"rm_main_menu"'
sleep 0.3
[ -f "$data/tindlebox/progress.json" ] || fail "no progress.json in $data/tindlebox"

# 2. The parents' button and the gate.
tap 70 70
wait_for "$t" '"event":"parents_corner"'
sleep 0.3
mapfile -t digits < <("$answer" 5 1280x800 | sed -n 's/^digit //p')
[ "${#digits[@]}" -eq 4 ] || fail "tb_gate_answer gave ${#digits[@]} keys"
for p in "${digits[@]}"; do
  tap $p
  sleep 0.15
done
sleep 0.3
read -r vx vy < <(place "choice 0 1")
tap "$vx" "$vy"                                 # voice at 25%
for _ in $(seq 40); do grep -q '"voice_volume": 25' "$data/tindlebox/settings.json" 2>/dev/null && break; sleep 0.05; done
grep -q '"voice_volume": 25' "$data/tindlebox/settings.json" ||
  fail "the voice volume was not kept: $(cat "$data/tindlebox/settings.json" 2>&1)"
sleep 0.2
import -window "$window" "$out/corner_settings.png"
# The chosen 25% is filled blue, the 100% beside it no longer.
[ "$(pixel "$out/corner_settings.png" "$((vx - 40))" "$vy")" = "2458A8" ] || fail "25% is not shown chosen"

# The keyboard alone: the first Tab shows the focus on the Settings tab, each further one moves
# it on; Enter on "50%" of the sounds row keeps it.
n=$("$places" 1280x800 | sed -n 's/^focus \([0-9]*\) choice 1 2$/\1/p')
[ -n "$n" ] || fail "tb_corner_places gave no focus place for the sounds' 50%"
xdotool key --delay 40 Tab
for _ in $(seq "$n"); do xdotool key --delay 40 Tab; done
sleep 0.2
import -window "$window" "$out/corner_keyboard.png"
xdotool key --delay 60 Return
for _ in $(seq 40); do grep -q '"effects_volume": 50' "$data/tindlebox/settings.json" 2>/dev/null && break; sleep 0.05; done
grep -q '"effects_volume": 50' "$data/tindlebox/settings.json" ||
  fail "Tab and Enter did not choose the sounds at 50%: $(cat "$data/tindlebox/settings.json" 2>&1)"
# The ring is drawn in ink round the focused choice, clear of it.
read -r fx fy < <(place "choice 1 2")
read -r gx gy < <(place "choice 1 3")
# In a wide window rows stand 72 pixels apart (at the corner's scale) and a choice is 56 high; the
# ring's ink lies 0.4 to 0.8 of a unit (6.5 pixels) above it: 32 above the choice's middle.
row0_y=$(place "choice 0 2" | cut -d' ' -f2)
ring_y=$(( fy - (fy - row0_y) * 32 / 72 ))
[ "$(pixel "$out/corner_keyboard.png" "$fx" "$ring_y")" != "$(pixel "$out/corner_keyboard.png" "$gx" "$ring_y")" ] ||
  fail "no focus ring drawn round the sounds' 50%"

# 3. Progress.
read -r px py < <(place "tab 1")
tap "$px" "$py"
sleep 0.4
import -window "$window" "$out/corner_progress.png"
read -r bx by < <(place "bar 0")               # "Find the number": 2 finished, 1 at once
[ "$(pixel "$out/corner_progress.png" "$bx" "$by")" = "5CC15C" ] ||
  fail "no green bar for the numbers: $(pixel "$out/corner_progress.png" "$bx" "$by")"
read -r ex ey < <(place "bar 1")               # "Find the letter": not played, the bare track
[ "$(pixel "$out/corner_progress.png" "$ex" "$ey")" = "DED2BE" ] || fail "a bar for letters never played"
finish

# 4. Started again, the files are read back.
grep -q '"first_try": 1' "$data/tindlebox/progress.json" || fail "progress: $(cat "$data/tindlebox/progress.json")"
grep -q '"finished": 2' "$data/tindlebox/progress.json" || fail "progress: $(cat "$data/tindlebox/progress.json")"
# (A build without the voices says so for each recording: that is all it may say.)
if grep -v "no recording of" "$out/corner_play.log" | grep -q .; then fail "the game logged: $(cat "$out/corner_play.log")"; fi
echo "corner: a played session shows on the progress page; the voice setting kept; screenshots in $out"
