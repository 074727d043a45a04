#!/usr/bin/env python3
"""Every include in src/ against the rooms' link graph the build wrote (room_graph.txt): a room
may include its own headers and those of the rooms it links, directly or through them; and only
the rooms named in JSON_ROOMS (one a line) may include the JSON library (<nlohmann/...>).
Usage: check_includes.py ROOM_GRAPH SRC_DIR [JSON_ROOMS]"""
import pathlib
import re
import sys

graph_file, src = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
json_rooms = set(pathlib.Path(sys.argv[3]).read_text().split()) if len(sys.argv) > 3 else set()
links = {}
for line in graph_file.read_text().splitlines():
    room, _, below = line.partition(":")
    links[room.strip()] = below.split()


def reachable(room, seen=None):
    seen = set() if seen is None else seen
    for below in links[room]:
        if below not in seen:
            seen.add(below)
            reachable(below, seen)
    return seen


problems = []
for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    room = path.relative_to(src).parts[0]
    if room not in links:
        problems.append(f"{path}: the folder {room}/ is no room of the build")
        continue
    allowed = reachable(room) | {room}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        found = re.match(r'\s*#\s*include\s+"([^"/]+)/', line)
        if re.match(r'\s*#\s*include\s+<nlohmann/', line) and room not in json_rooms:
            problems.append(f"{path}:{number}: {room}/ includes the JSON library, which only "
                            f"{' '.join(sorted(json_rooms)) or 'no room'} may")
        if found and found.group(1) not in allowed:
            problems.append(f"{path}:{number}: {room}/ includes {found.group(1)}/, "
                            f"which it does not link ({room} links {' '.join(links[room]) or 'nothing'})")
for problem in problems:
    print(problem)
print(f"{len(links)} rooms, {'no includes against the graph' if not problems else str(len(problems)) + ' includes against the graph'}")
sys.exit(1 if problems else 0)
