"""Output: the whole content in its order, written as content/game.json, with its overview,
docs/content.md; or, with --check, the files that differ from what would be written."""

import json
import os
import sys

from . import boards, menus, spelling, tap_runs
from .common import CONTENT, LETTERS, ROOT
from .menus import CLOSE_OF
from .pictures import measure_all, object_sprites, pic, sprite, sprites
from .room_kit import buttons_sprites, overview, place_say_again, rooms
from .tap_runs import (COLOUR_PROMPTS_LEFT_OUT, PHONICS, SHAPE_REASONS, SHAPES, number_order,
                       phonics_word)


def sounds():
    """The sound list (each sound's file) and the effects among the sounds, by the kind column of
    content/sounds.tsv: an effect is heard at the effects' volume, every other sound at the
    voices'."""
    files, effects = {}, []
    path = os.path.join(CONTENT, "sounds.tsv")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f.read().splitlines()[1:]:
                if line.strip() and not line.startswith("#"):
                    name, kind = line.split("\t")[:2]
                    files[name] = f"{name}.mp3"
                    if kind == "effect":
                        effects.append(name)
    return files, effects


def build():
    measure_all()
    buttons_sprites()
    sprite("spr_celebration", [pic("celebration", f"burst_{i}") for i in range(1, 5)], 360, speed=0.25)
    object_sprites["obj_particle_controller"] = "spr_celebration"
    menus.title_room()
    menus.menu_rooms()
    # The runs, in the order of the menu pages.
    for run in [tap_runs.find_the_number, tap_runs.find_the_letter, tap_runs.animals,
                tap_runs.shapes, tap_runs.colours, tap_runs.fruits_and_vegetables,
                tap_runs.vehicles, tap_runs.how_many, tap_runs.finger_counting,
                tap_runs.big_and_small_numbers, tap_runs.odd_and_even,
                tap_runs.biggest_and_smallest, tap_runs.opposites, tap_runs.telling_the_time,
                tap_runs.classroom_objects, tap_runs.phonics, tap_runs.capital_and_small,
                boards.alphabet_shadows, boards.number_shadows, boards.picture_shadows,
                boards.numbers_in_sequence, spelling.spell_the_word, spelling.missing_letters]:
        run()
        place_say_again(CLOSE_OF.values())
    # The tracing runs and their menu page come after every other room (scripts/trace_strokes.py).
    import trace_strokes
    trace_strokes.add_runs()
    sound_files, effects = sounds()
    doc = {"rooms": rooms, "sprites": dict(sorted(sprites.items())),
           "objects": dict(sorted((o, {"sprite": s}) for o, s in object_sprites.items())),
           "sounds": sound_files, "runs": menus.runs(), "effect_sounds": effects}
    return json.dumps(doc, indent=1) + "\n"


# How the content grows, for docs/content.md: each is a row and its rooms.
RECIPES = [
    "## Recipes", "",
    "### A new activity", "",
    "An activity is a run: a stretch of the room order that its category button opens and that",
    "wraps from its last room to its first.", "",
    "1. **Its row.** Add it at the end of `RUNS` in `scripts/gen_content/menus.py`: the category",
    "   button (`obj_<something>`), the name grown-ups read (the parents' corner, `--validate`) and",
    "   the icon (`content/pictures/categories/<icon>.svg`). This is the one list of the runs:",
    "   `content/game.json` carries it (`\"runs\"`), and the build writes the game's table from there",
    "   (`cmake/content_facts.cmake`), so the button is defined, the celebration wraps the run, the",
    "   parents' corner lists it and autoplay walks it with no C++ written.",
    "2. **Its place on a menu page.** Put the button in `MENU_PAGES` (`menus.py`), eight a page.",
    "   The three pages are full: a fourth list is a fourth page, `rm_menu_04`, whose close button",
    "   `obj_close_btn_4` (written by `menus.py`) is a row in `src/screens/buttons.cpp` (it goes to",
    "   `rm_menu_04`) and in `src/screens/button_roles.cpp`.",
    "3. **Its rooms.** Write a function that makes them, in the section the activity is like",
    "   (`tap_runs.quiz_run` for tap-the-right-picture questions, `boards.board_run` for drag",
    "   boards), ending with `run_listing(button, listing)`: the rooms it lists, in order, and the",
    "   first and last of them are the run's ends. Call it at the end of the list of runs in",
    "   `output.build`: the rooms stand in the room order where it is called, and the seeded",
    "   shuffle is drawn in that order, so a run added at the end leaves every other room as it is.",
    "   Rooms use the objects the game has (the right and wrong answers, the pieces and shadows);",
    "   a new prompt (`obj_..._title_<word>`) is a member of its group in `src/tap/prompts.cpp`,",
    "   and each sound it says a row of `content/sounds.tsv` (`scripts/make-voices`).",
    "4. Run `scripts/gen-content`, build, and `tindlebox-sim --validate`: it names a run whose",
    "   rooms are missing or overlap another's, a room with no way out, a sound with no row.", "",
    "### A new picture", "",
    "A picture is a file and the row of the run that shows it.", "",
    "1. **Its file.** Draw `content/pictures/<folder>/<name>.svg` in the game's style",
    "   (`docs/art-style.md`); the folder is its kind (`animals/`, `food/`, `vehicles/`...).",
    "2. **Its row.** Name it in its run's table in `scripts/gen_content/`: a question's right or",
    "   wrong answer (`thing(\"<folder>\", \"<name>\")` in `tap_runs.py`, e.g. a name added to",
    "   `ANIMALS`), a board's piece, a prompt's picture. `gen-content` measures what the picture",
    "   draws (rsvg-convert and ImageMagick) for its sprite's touch box and ink.",
    "3. **Its rooms.** A new name in a run's list is a new room of that run (`rm_animals_22`);",
    "   its prompt and its word are a member of the prompt group (`kAnimals` in",
    "   `src/tap/prompts.cpp`) and a row of `content/sounds.tsv` (`snd_<name>`). A picture that",
    "   only replaces another keeps its file name and needs nothing else.",
    "4. Run `scripts/gen-content`, build, and `tindlebox-sim --validate` (the content rules",
    "   measure the new room: sizes, room round the answers, lookalikes).", "",
]


def overview_doc():
    lines = ["# The game's rooms", "",
             "Written by `scripts/gen-content` with `content/game.json`; edit the script, not this file.", "",
             f"{len(rooms)} rooms in this order. The game starts in `rm_title`. Every activity room has",
             "a close button back to the menu page that holds its category, restart, previous, next and",
             "say again (beside the close button, in the same place in every room);",
             "the first room of each run also shows a full-screen ad if one is ready. Menus show the banner,",
             "activity rooms hide it.", "",
             "Colour prompts left out (the Colors run has 30 rooms): " +
             ", ".join(f"`obj_find_{c.split('_', 1)[0]}_color_{c.split('_', 1)[1]}`" for c in COLOUR_PROMPTS_LEFT_OUT) + ".", ""]
    lines += RECIPES
    lines += ["## Word and room choices", "",
              "### Phonics", "",
              "The voice says the letter's name (\"ay is for\"), so a letter whose name is a sound a",
              "word a small child knows begins with shows that word; the other letters keep their common",
              "word, which begins with the sound the letter usually makes. No room shows, beside the right",
              "picture, a wrong one whose word begins with the same sound (c circle and s sun, g giraffe and",
              "j jam, u unicorn and y yoyo, c and k), and the O and Q rooms never show the circle, which a",
              "child would tap for the round letter's shape.", "",
              "| letter | word | why |", "|---|---|---|"]
    for l in LETTERS:
        picture, word = phonics_word(l)
        reason = PHONICS[l][2]
        if word != PHONICS[l][1]:
            reason = f"{PHONICS[l][1]} once its picture `pictures/{PHONICS[l][0]}.svg` is drawn; until then the word it had"
        lines.append(f"| {l} | {word} | {reason} |")
    lines += ["", "### Shapes", "",
              "From easy to hard between the run's fixed first room (the arrow) and last room (the",
              "triangle); the wrong answers of a room are shapes met in the rooms before it or the five a",
              "child knows first (circle, square, triangle, star, heart).", "",
              "| room | why here |", "|---|---|"]
    lines += [f"| `rm_find_shape_{x}` | {SHAPE_REASONS[x]} |" for x in SHAPES]
    lines += ["", "### Find the number", "",
              "Rooms 1 to 10 ask for 1 to 10 in counting order, as a child first learns them. Past ten the",
              "rooms ask in a fixed shuffle in which a room never asks for one more or one less than the",
              "room before, nor for a number of the same ten, so the answer cannot be guessed from the",
              "room before: " + ", ".join(map(str, number_order()[10:])) + ".", "",
              "### Telling the time", "",
              "The three clocks of a room are at least three hours apart: hour hands closer than that look",
              "alike to a small child.", ""]
    for name, listing in overview:
        lines += [f"## {name}", "", "| room | asks |", "|---|---|"]
        lines += [f"| `{r}` | {a} |" for r, a in listing]
        lines.append("")
    return "\n".join(lines)


def main():
    game = build()
    doc = overview_doc()
    targets = [(os.path.join(CONTENT, "game.json"), game), (os.path.join(ROOT, "docs", "content.md"), doc)]
    if "--check" in sys.argv:
        stale = [p for p, text in targets if not os.path.exists(p) or open(p, encoding="utf-8").read() != text]
        for p in stale:
            print(f"out of date: {os.path.relpath(p, ROOT)} (run scripts/gen-content)")
        sys.exit(1 if stale else 0)
    for p, text in targets:
        with open(p, "w", encoding="utf-8") as f:
            f.write(text)
    print(f"{len(rooms)} rooms, {len(sprites)} sprites, {len(object_sprites)} object sprites")

