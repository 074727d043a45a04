#!/usr/bin/env bash
# scripts/sim brings its build up to date before it runs the game: after a change to the sources
# it runs the changed program, not the one built before; with nothing changed it builds nothing.
# It is tried on a build folder of a small stand-in project (TB_SIM_BUILD), whose tindlebox-sim
# prints the number its source holds.
#   sim_rebuilds.sh SCRIPTS_SIM WORK
set -euo pipefail
sim=$1 work=$2
rm -rf "$work"
mkdir -p "$work/source"
cat >"$work/source/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(stand_in CXX)
add_executable(tindlebox-sim main.cpp)
set_target_properties(tindlebox-sim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app/sim)
CMAKE
version() { printf '#include <cstdio>\nint main() { std::puts("%s"); }\n' "$1" >"$work/source/main.cpp"; }
version 1
cmake -S "$work/source" -B "$work/build" -G Ninja >/dev/null
cmake --build "$work/build" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(TB_SIM_BUILD="$work/build" "$sim")" = 1 ] || fail "the first run did not run the built program"
version 2
said=$(TB_SIM_BUILD="$work/build" "$sim")
[ "$said" = 2 ] || fail "after a change to the source, scripts/sim ran the old program (it said $said)"
[ "$(TB_SIM_BUILD="$work/build" "$sim")" = 2 ] || fail "the third run did not run the program"
grep -q "no work to do" "$work/build/build.log" ||
  fail "with nothing changed, the build did something: $(cat "$work/build/build.log")"
echo "scripts/sim rebuilt after the change and built nothing when nothing had changed"
