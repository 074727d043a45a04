"""Tap-to-choose runs. Each is a list of questions: (room, prompt object, what it asks, the right
answer's sprite, the wrong answers' sprites, optional picture of the prompt)."""

import os
import random

from .common import CONTENT, LETTERS, W
from .menus import CLOSE_OF, run_listing
from .pictures import drawn_box, pic, sprite, sprite_pictures, svg_size
from .room_kit import activity_furniture, activity_room, answers, inst, pick_wrong, rng


# Numerals and capitals are sized by what is drawn, so that 7 and 17, or I and W, stand at one
# height; small letters keep the font's own scale (their artboards are one size), at which a
# capital is 1.34 times as tall as an x-height letter.
GLYPH_H = 178           # drawn height of a numeral or capital answer
SMALL_GLYPH_H = 135     # of the numerals under a picture (how many, finger counting)
FONT_BOX = (190, 228)   # small letters: the letter artboard fitted into this box
GLYPH_TOUCH = 16        # touch box around what is drawn


def num_sprite(n, size=None):
    h = SMALL_GLYPH_H if size == "small" else GLYPH_H
    suffix = "_small" if size == "small" else ""
    return sprite(f"spr_num_{n}{suffix}", pic("numerals", str(n)), (h * 1.6, h), fit="ink",
                  touch=GLYPH_TOUCH, thing=str(n))


def upper(l):
    return sprite(f"spr_upper_{l}", pic("letters", f"upper_{l}"), (GLYPH_H * 1.4, GLYPH_H),
                  fit="ink", touch=GLYPH_TOUCH, thing=l.upper())


def lower(l):
    return sprite(f"spr_lower_{l}", pic("letters", f"lower_{l}"), FONT_BOX, thing=l)


COLOUR_WORDS = ("black_", "blue_", "green_", "orange_", "pink_", "purple_", "red_", "yellow_")
SAME_THING = {"school_bus": "bus"}  # a school bus is a bus: one near copy may show both


def thing_of(picture_name):
    """The thing a picture shows, by its file name: a colour variant is its thing."""
    for c in COLOUR_WORDS:
        if picture_name.startswith(c):
            picture_name = picture_name[len(c):]
    picture_name = SAME_THING.get(picture_name, picture_name)
    return picture_name.replace("_", " ")


def thing(folder, name, size=240):
    return sprite(f"spr_{folder}_{name}", pic(folder, name), size, thing=thing_of(name))


def quiz_run(button, questions, right_obj, background="quiz"):
    close_btn = CLOSE_OF[button]
    listing = []
    for k, q in enumerate(questions):
        out = activity_furniture(close_btn, k == 0)
        if q.get("prompt_sprite"):
            out.append(inst(q["prompt"], W / 2, q.get("prompt_y", 215), q["prompt_sprite"], 0))
            out += answers(right_obj, q["right"], q["wrong"], y=540, width=600)
        else:
            out.append(inst(q["prompt"], W / 2, 90))
            placed = answers(right_obj, q["right"], q["wrong"], y=q.get("y", 430),
                             width=q.get("width", 900))
            if q.get("ground"):
                # Pictures of a pair stand on one ground line, whatever their heights.
                for i in placed:
                    picture, scale = sprite_pictures[i["sprite"]]
                    _, _, _, bottom = drawn_box(picture)
                    art_h = svg_size(picture)[1]
                    i["y"] = q["ground"] - (bottom - art_h / 2) * scale
            out += placed
        if q.get("extra"):
            out += q["extra"]
        activity_room(q["room"], out, background)
        choices = ", ".join([f"**{label(q['right'])}**"] + [label(w) for w in q["wrong"]])
        listing.append((q["room"], f"{q['asks']} — shows {choices}"))
    run_listing(button, listing)


FOLDERS = {"num", "upper", "lower", "animals", "colours", "food", "things", "vehicles", "shapes",
           "clocks", "classroom", "people", "opposites", "nature"}


def label(sprite_name):
    """A sprite as the room overview names it: its picture's word, with its size if it has one."""
    words = sprite_name[len("spr_"):].split("_")
    if words[0] in FOLDERS:
        words = words[1:]
    if words[-1] == "small":
        words = words[:-1]
    if len(words) > 1 and words[-1].isdigit() and int(words[-1]) >= 100:
        words = words[:-1] + [f"({words[-1]} px)"]
    return " ".join(words)


def number_order():
    """The number each room of Find the number asks for: 1 to 10 in counting order, as a child
    first learns them; past ten in a fixed shuffle in which no room asks for a neighbour of the
    number before (one more or one less) or for one of the same ten, so the answer cannot be
    guessed from the room before."""
    order_rng = random.Random(1150)
    while True:
        rest = list(range(11, 51))
        order_rng.shuffle(rest)
        seq = [10] + rest
        if all(abs(a - b) > 1 and a // 10 != b // 10 for a, b in zip(seq, seq[1:])):
            return list(range(1, 11)) + rest


def find_the_number():
    qs = []
    for k, n in enumerate(number_order(), 1):
        near = [m for m in range(max(1, n - 9), min(50, n + 9) + 1) if m != n]
        wrong = pick_wrong(n, near, 2, avoid=[{n, int(str(n)[::-1])}] if n > 9 else [])
        qs.append({"room": f"rm_find_room_{k:02d}", "prompt": f"obj_find_num_title_{n}",
                   "asks": f"find the number {n}", "right": num_sprite(n),
                   "wrong": [num_sprite(m) for m in wrong]})
    quiz_run("obj_numbers", qs, "obj_alphabet_main_a")


LOOKALIKE_UPPER = [set("MW"), set("OQ"), set("EF"), set("PR"), set("CG"), set("IL"), set("UV"),
                   set("BP"), set("BR"), set("KX"), set("MN")]
LOOKALIKE_LOWER = [set("bd"), set("pq"), set("bp"), set("dq"), set("mn"), set("uv"), set("il"),
                   set("vw"), set("hn")]


def find_the_letter():
    qs = []
    for l in LETTERS:
        wrong = pick_wrong(l, list(LETTERS), 3, avoid=[{a.lower() for a in g} for g in LOOKALIKE_UPPER])
        qs.append({"room": f"rm_find_alphabet_{l}", "prompt": f"obj_find_alphabet_title_{l}",
                   "asks": f"find the letter {l.upper()}", "right": upper(l),
                   "wrong": [upper(m) for m in wrong], "width": 960})
    quiz_run("obj_alphabet", qs, "obj_alphabet_main_a")


def big_and_small_numbers():
    qs = []
    seen = set()
    for k in range(1, 31):
        big = k % 2 == 1
        top = 5 + (k * 7) % 16  # numbers up to 20
        nums = rng.sample(range(1, top + 1), 3)
        # Every room shows its own three numbers. A set drawn before is drawn again from the
        # room's own generator, so that the rooms after keep their draws.
        again = random.Random(k)
        while frozenset(nums) in seen:
            nums = again.sample(range(1, top + 1), 3)
        seen.add(frozenset(nums))
        right = max(nums) if big else min(nums)
        qs.append({"room": f"rm_find_big_small_num_{k:02d}",
                   "prompt": "obj_find_big_number_title" if big else "obj_find_small_number_title",
                   "asks": f"the {'big' if big else 'small'} number of {sorted(nums)}: {right}",
                   "right": num_sprite(right),
                   "wrong": [num_sprite(m) for m in nums if m != right]})
    quiz_run("obj_big_small_number", qs, "obj_alphabet_main_a")


ANIMALS = ["bee", "cat", "cow", "crab", "dolphin", "dragonfly", "duck", "eagle", "fish", "fox",
           "horse", "jellyfish", "monkey", "octopus", "owl", "parrot", "peacock", "rabbit",
           "spider", "starfish", "tortoise"]
ANIMAL_LOOKALIKES = [{"eagle", "parrot", "owl", "duck"}, {"octopus", "jellyfish"},
                     {"bee", "dragonfly"}, {"dolphin", "fish"}, {"crab", "spider"},
                     {"starfish", "crab"}]


def picture_quiz(button, items, lookalikes, folder, room, prompt, asks, size=240):
    """A run of one question an item, in the items' order: the item's picture (from `folder`)
    beside two others that do not look like it. `room` is the rooms' stem; `prompt(item)` and
    `asks(item)` name the question's prompt object and what it asks."""
    qs = []
    for k, item in enumerate(items, 1):
        wrong = pick_wrong(item, items, 2, avoid=lookalikes)
        qs.append({"room": f"{room}_{k:02d}", "prompt": prompt(item), "asks": asks(item),
                   "right": thing(folder, item, size),
                   "wrong": [thing(folder, w, size) for w in wrong]})
    quiz_run(button, qs, "obj_apple_main")


def animals():
    picture_quiz("obj_animals", ANIMALS, ANIMAL_LOOKALIKES, "animals", "rm_animals",
                 lambda a: f"obj_animals_title_{a}", lambda a: f"find the {a}")


HOW_MANY = [("books", 3, "classroom/book"), ("fish", 5, None), ("jellyfsh", 4, "jellyfish"),
            ("keys", 2, None), ("pants", 6, None), ("shoes", 4, None), ("socks", 7, None),
            ("stars", 9, None), ("trucks", 8, None), ("umbrella", 10, None)]


def how_many():
    qs = []
    for k, (things, n, _) in enumerate(HOW_MANY, 1):
        scene = "jellyfish" if things == "jellyfsh" else things
        wrong = pick_wrong(n, range(1, 11), 2, avoid=[{n, n + 1}, {n, n - 1}])
        qs.append({"room": f"rm_how_many_{k}", "prompt": f"obj_how_many_{things}",
                   "asks": f"how many {scene}: {n}",
                   # The scene in room pixels as drawn, below the say-again button's row.
                   "prompt_sprite": sprite(f"spr_how_many_{scene}", pic("how_many", f"{scene}_{n}"), (900, 280)),
                   "prompt_y": 310,
                   "right": num_sprite(n, "small"),
                   "wrong": [num_sprite(m, "small") for m in wrong]})
    quiz_run("obj_how_many", qs, "obj_alphabet_main_a")


# The Shapes run in its room order: the arrow first and the triangle last (the run's fixed
# ends); between them from the shapes a child of two to four knows first to the ones learnt last.
SHAPES = ["arrow", "circle", "square", "star", "heart", "rectangle", "ellipse", "crescent",
          "cross", "rhombus", "pentagon", "hexagon", "octagon", "parallelogram", "heptagon",
          "triangle"]
FIRST_SHAPES = ["circle", "square", "triangle", "star", "heart"]
SHAPE_REASONS = {
    "arrow": "the run's first room: a simple pointing shape a child sees on signs",
    "circle": "the first shape a child names",
    "square": "known with the circle, from blocks and boxes",
    "star": "known from the sky, stickers and songs",
    "heart": "known from cards and pictures",
    "rectangle": "a stretched square: doors, books, the screen itself",
    "ellipse": "a stretched circle, an egg's outline",
    "crescent": "the moon's shape, known from pictures of the night",
    "cross": "a plus sign, two crossing bars",
    "rhombus": "a tilted square, a kite's shape",
    "pentagon": "five sides: the first of the shapes counted by their sides",
    "hexagon": "six sides, a honeycomb cell",
    "octagon": "eight sides, a stop sign",
    "parallelogram": "a leaning rectangle, told from the rectangle and the rhombus",
    "heptagon": "seven sides: the hardest to tell from its neighbours by counting",
    "triangle": "the run's last room (one of the first shapes, a confident end)",
}
SHAPE_LOOKALIKES = [{"circle", "ellipse", "octagon", "heptagon"},
                    {"square", "rhombus", "rectangle", "parallelogram"},
                    {"pentagon", "hexagon", "heptagon", "octagon"}, {"crescent", "circle"},
                    {"arrow", "cross"}]


def shapes():
    qs = []
    for k, s in enumerate(SHAPES):
        # The wrong answers are shapes the child has met already, or the first ones.
        known = [x for x in SHAPES if x in FIRST_SHAPES or SHAPES.index(x) <= k]
        wrong = pick_wrong(s, known, 2, avoid=SHAPE_LOOKALIKES)
        qs.append({"room": f"rm_find_shape_{s}", "prompt": f"obj_find_shapes_title_{s}",
                   "asks": f"tap on the {s}", "right": thing("shapes", s),
                   "wrong": [thing("shapes", w) for w in wrong]})
    quiz_run("obj_shapes", qs, "obj_apple_main")


COLOUR_PROMPTS = [
    "black_shoe", "blue_bag", "blue_balloon", "blue_book", "blue_car", "blue_ice", "blue_kite",
    "blue_pencil", "blue_umbrella", "green_bag", "green_car", "green_ice", "green_umbrella",
    "orange_bus", "orange_car", "pink_balloon", "pink_bus", "purple_book", "purple_pencil",
    "red_bag", "red_balloon", "red_book", "red_bus", "red_car",
    "yellow_bag", "yellow_book", "yellow_ice", "yellow_kite", "yellow_pencil", "yellow_shoe"]
# Left out, since the run has 30 rooms for 34 colour prompts: four of the nine red questions.
COLOUR_PROMPTS_LEFT_OUT = ["red_ice", "red_kite", "red_shoe", "red_umbrella"]
COLOURS = ["black", "blue", "green", "orange", "pink", "purple", "red", "yellow"]
COLOUR_LOOKALIKES = [{"red", "pink"}, {"red", "orange"}, {"orange", "yellow"}, {"blue", "purple"},
                     {"pink", "purple"}]


def colours():
    qs = []
    for k, cp in enumerate(COLOUR_PROMPTS, 1):
        colour, t = cp.split("_", 1)
        picture = "ice_cream" if t == "ice" else t
        wrong = pick_wrong(colour, COLOURS, 2, avoid=COLOUR_LOOKALIKES)
        qs.append({"room": f"rm_find_color_{k:02d}", "prompt": f"obj_find_{colour}_color_{t}",
                   "asks": f"select the {colour} {picture.replace('_', ' ')}",
                   "right": thing("colours", f"{colour}_{picture}"),
                   "wrong": [thing("colours", f"{w}_{picture}") for w in wrong]})
    quiz_run("obj_find_color", qs, "obj_find_color_purple_pencil_main")


def opposites():
    pairs = [  # prompt, asks, right (picture, size), wrong (picture, size)
        ("obj_which_is_big", "the big elephant", ("animals/elephant", 330), ("animals/elephant", 150)),
        ("obj_which_is_small", "the small dog", ("animals/dog", 140), ("animals/dog", 330)),
        ("obj_who_is_old", "the old man", ("people/old_man", 320), ("people/young_boy", 320)),
        ("obj_who_is_young", "the young boy", ("people/young_boy", 320), ("people/old_man", 320)),
        ("obj_select_the_tall_one", "the tall tree", ("opposites/tree_tall", 380), ("opposites/tree_short", 380)),
        ("obj_select_the_short_one", "the short tree", ("opposites/tree_short", 380), ("opposites/tree_tall", 380)),
        ("obj_tap_on_long_one", "the long pencil", ("opposites/pencil_long", 340), ("opposites/pencil_short", 340)),
        ("obj_tap_on_short_one", "the short snake", ("opposites/snake_short", 340), ("opposites/snake_long", 340)),
        ("obj_which_is_big", "the big cat", ("animals/cat", 320), ("animals/cat", 140)),
        ("obj_which_is_small", "the small horse", ("animals/horse", 150), ("animals/horse", 330)),
    ]
    qs = []
    for k, (prompt, asks, right, wrong) in enumerate(pairs, 1):
        def spr(p):
            path, size = p
            folder, name = path.split("/")
            return sprite(f"spr_{folder}_{name}_{size}", pic(folder, name), size, thing=thing_of(name))
        qs.append({"room": f"rm_oppisite_{k:02d}", "prompt": prompt, "asks": asks,
                   "right": spr(right), "wrong": [spr(wrong)], "y": 450, "ground": 640})
    quiz_run("obj_opposite", qs, "obj_apple_main")


def clock(n):
    return sprite(f"spr_clocks_clock_{n}", pic("clocks", f"clock_{n}"), 330, thing=f"clock:{n}")


def telling_the_time():
    qs = []
    for n in range(1, 12):
        # Clocks whose hour hands stand within two hours of each other look alike to a small
        # child: the three clocks of a room are three hours apart at least.
        close = [{a, b} for a in range(1, 12) for b in range(1, 12) if a != b and min((a - b) % 12, (b - a) % 12) < 3]
        wrong = pick_wrong(n, range(1, 12), 2, avoid=close)
        qs.append({"room": f"rm_clock_{n:02d}", "prompt": f"obj_{n}_o_clock",
                   "asks": f"find the clock at {n} o'clock", "right": clock(n),
                   "wrong": [clock(m) for m in wrong]})
    quiz_run("obj_time", qs, "obj_apple_main")


VEHICLES = ["airplane", "ambulance", "bike", "car", "helicopter", "police_car", "school_bus",
            "train", "ice_cream_truck"]
VEHICLE_LOOKALIKES = [{"car", "police_car"}, {"ambulance", "ice_cream_truck", "school_bus"},
                      {"airplane", "helicopter"}]


def vehicles():
    picture_quiz("obj_vehicles", VEHICLES, VEHICLE_LOOKALIKES, "vehicles", "rm_find_vehicles",
                 lambda v: "obj_ice_cream_truck" if v == "ice_cream_truck" else f"obj_find_{v}",
                 lambda v: f"find the {v.replace('_', ' ')}", size=270)


FRUITS = ["apple", "banana", "fig", "grapes", "lemon", "papaya", "pear", "pineapple", "plum",
          "pomegranate", "raspberry", "strawberry", "watermelon"]
VEGETABLES = ["avocado", "beetroot", "broccoli", "cabbage", "carrot", "cauliflower", "corn",
              "mushroom", "pumpkin", "radish", "tomato"]
FOOD_LOOKALIKES = [{"apple", "pomegranate", "tomato", "plum"}, {"raspberry", "strawberry"},
                   {"fig", "plum"}, {"lemon", "papaya"}, {"broccoli", "cauliflower", "cabbage"},
                   {"beetroot", "radish"}, {"pumpkin", "tomato"}]


def fruits_and_vegetables():
    for button, items, name in (("obj_fruits", FRUITS, "rm_find_fruits"),
                                ("obj_vegetables", VEGETABLES, "rm_find_vegetables")):
        picture_quiz(button, items, FOOD_LOOKALIKES, "food", name, lambda f: f"obj_select_{f}",
                     lambda f: f"select the {f}")


CLASSROOM = [("obj_on_bag", "bag"), ("obj_on_board", "board"), ("obj_on_book", "book"),
             ("obj_on_crayons", "crayons"), ("obj_on_pencil", "pencil"), ("obj_on_ruler", "ruler"),
             ("obj_on_scissors", "scissors"), ("obj_on_sharpener", "sharpener"),
             ("obj_tap_on_eraser", "eraser"), ("obj_tap_on_pen", "pen"),
             ("obj_tap_on_pencil_case", "pencil_case")]
# The pencil case shows a pencil and a ruler standing out of it and the sharpener a pencil in
# it, so neither stands beside a pencil, a pen or a ruler it shows (nor they beside it).
CLASSROOM_LOOKALIKES = [{"pen", "pencil", "crayons"}, {"pencil_case", "bag"},
                        {"sharpener", "eraser"}, {"book", "board"},
                        {"pencil_case", "pencil", "pen"}, {"pencil_case", "ruler"},
                        {"sharpener", "pencil", "pen"}]


def classroom_objects():
    qs = []
    names = [t for _, t in CLASSROOM]
    for k, (prompt, t) in enumerate(CLASSROOM, 1):
        wrong = pick_wrong(t, names, 2, avoid=CLASSROOM_LOOKALIKES)
        qs.append({"room": f"rm_classroom_objects_{k:02d}", "prompt": prompt,
                   "asks": f"tap on the {t.replace('_', ' ')}", "right": thing("classroom", t),
                   "wrong": [thing("classroom", w) for w in wrong]})
    quiz_run("obj_classroom_objects", qs, "obj_apple_main")


def odd_and_even():
    qs = []
    for k in range(1, 21):
        odd = k % 2 == 1
        want = [n for n in range(1, 21) if (n % 2 == 1) == odd]
        other = [n for n in range(1, 21) if (n % 2 == 1) != odd]
        right = rng.choice(want)
        wrong = rng.sample(other, 2)
        qs.append({"room": f"rm_odd_even_number_{k:02d}",
                   "prompt": "obj_find_odd_numbers" if odd else "obj_find_even_nuber",
                   "asks": f"the {'odd' if odd else 'even'} number: {right} (not {wrong[0]}, {wrong[1]})",
                   "right": num_sprite(right), "wrong": [num_sprite(m) for m in wrong]})
    quiz_run("obj_odd_and_even", qs, "obj_alphabet_main_a")


FINGERS = [1, 3, 2, 5, 4, 6, 8, 7, 10, 9]


def finger_counting():
    qs = []
    for k, n in enumerate(FINGERS, 1):
        wrong = pick_wrong(n, range(1, 11), 2, avoid=[{n, n + 1}, {n, n - 1}])
        qs.append({"room": f"rm_finger_counting_{k:02d}", "prompt": "obj_count_with_fingers",
                   "asks": f"count the fingers: {n}",
                   "prompt_sprite": sprite(f"spr_hands_{n}", pic("hands", f"hands_{n}"), (560, 280)),
                   "right": num_sprite(n, "small"),
                   "wrong": [num_sprite(m, "small") for m in wrong]})
    quiz_run("obj_finger_counting", qs, "obj_alphabet_main_a")


# The picture for each letter: the voice says the letter's name ("ay is for"), so where a word
# a small child knows begins with that very sound, its picture; else the letter's common word,
# which begins with the sound the letter usually makes. (letter: picture, word, reason)
PHONICS = {
    "a": ("phonics/acorn", "acorn", "begins with \"ay\", the name the voice says (apple begins with another a)"),
    "b": ("things/ball", "ball", "begins with b's sound, heard at the start of its name \"bee\""),
    "c": ("phonics/circle", "circle", "a soft c: begins with \"see\", the name the voice says (cat begins with k's sound)"),
    "d": ("animals/dog", "dog", "begins with d's sound, heard at the start of \"dee\""),
    "e": ("animals/eagle", "eagle", "begins with \"ee\", the name the voice says (egg begins with a short e)"),
    "f": ("animals/fish", "fish", "no child's word begins with \"ef\"; fish begins with f's sound, heard in its name"),
    "g": ("phonics/giraffe", "giraffe", "a soft g: begins with \"gee\", the name the voice says (gift begins with a hard g)"),
    "h": ("things/hat", "hat", "no word begins with \"aitch\"; hat is the common word for h's sound"),
    "i": ("colours/pink_ice_cream", "ice cream", "begins with \"eye\", the name the voice says"),
    "j": ("food/jam", "jam", "begins with j's sound, heard at the start of \"jay\""),
    "k": ("things/key", "key", "begins with k's sound, heard at the start of \"kay\""),
    "l": ("animals/lion", "lion", "no child's word begins with \"el\" to draw; lion begins with l's sound"),
    "m": ("animals/monkey", "monkey", "no child's word begins with \"em\" to draw; monkey begins with m's sound"),
    "n": ("food/nut", "nut", "no child's word begins with \"en\" to draw; nut begins with n's sound"),
    "o": ("phonics/ocean", "ocean", "begins with \"oh\", the name the voice says (owl begins with another o)"),
    "p": ("animals/pig", "pig", "begins with p's sound, heard at the start of \"pee\""),
    "q": ("people/queen", "queen", "begins with \"kw\", as q's name \"cue\" nearly does; the common word"),
    "r": ("animals/rabbit", "rabbit", "no word begins with \"ar\" to draw; rabbit begins with r's sound"),
    "s": ("nature/sun", "sun", "no child's word begins with \"es\" to draw; sun begins with s's sound"),
    "t": ("animals/tiger", "tiger", "begins with t's sound, heard at the start of \"tee\""),
    "u": ("phonics/unicorn", "unicorn", "begins with \"you\", the name the voice says (umbrella begins with a short u)"),
    "v": ("vehicles/van", "van", "begins with v's sound, heard at the start of \"vee\""),
    "w": ("food/watermelon", "watermelon", "no word begins with \"double-u\"; watermelon is the common word for w's sound"),
    "x": ("phonics/xray", "x-ray", "begins with \"ex\", the name the voice says (xylophone begins with a z sound)"),
    "y": ("things/yoyo", "yoyo", "no child's word begins with \"why\"; yoyo is the common word for y's sound"),
    "z": ("animals/zebra", "zebra", "begins with z's sound, heard at the start of \"zee\""),
}
# Until a new picture is drawn the letter keeps the word it had, so that no room shows a missing
# picture: (word, picture) by letter.
PHONICS_BEFORE = {"a": ("apple", "food/apple"), "g": ("gift", "things/gift"),
                  "o": ("owl", "animals/owl"), "u": ("umbrella", "things/umbrella"),
                  "x": ("xylophone", "things/xylophone")}
# Letters whose words begin with the same sound: never the right answer and a wrong one together.
PHONICS_SAME_SOUND = [set("cs"), set("gj"), set("uy"), set("ck")]
# The round letters' rooms never show c's circle: a child taps the circle for the O's shape.
PHONICS_LETTER_SHAPE = [set("oc"), set("qc")]
# Pictures a child may name by another word: v's van may be called a car, which begins with c's
# hard sound (k's sound), so it is never shown in the c or the k room; a's acorn and n's nut are
# both nuts, so they never stand side by side.
PHONICS_OTHER_NAME = [set("cv"), set("kv"), set("an")]


def phonics_word(letter):
    """(picture, word) of a letter's room: the chosen one once its picture exists."""
    picture, word, _ = PHONICS[letter]
    if not os.path.exists(os.path.join(CONTENT, pic(*picture.split("/")))) and letter in PHONICS_BEFORE:
        word, picture = PHONICS_BEFORE[letter]
    return picture, word


def phonics():
    qs = []
    for l in LETTERS:
        wrong = pick_wrong(l, list(LETTERS), 2, avoid=PHONICS_SAME_SOUND + PHONICS_LETTER_SHAPE
                                                               + PHONICS_OTHER_NAME)
        def spr(letter):
            picture, word = phonics_word(letter)
            folder, name = picture.split("/")
            return sprite(f"spr_phonics_{folder}_{name}", pic(folder, name), 220, thing=word)
        qs.append({"room": f"rm_phonics_{l}", "prompt": f"obj_{l}_is_for",
                   "asks": f"{l} is for {phonics_word(l)[1]}",
                   "prompt_sprite": sprite(f"spr_upper_{l}_big", pic("letters", f"upper_{l}"), (280, 200), fit="ink"),
                   "right": spr(l), "wrong": [spr(w) for w in wrong]})
    quiz_run("obj_phonics", qs, "obj_apple_main")


def capital_and_small():
    qs = []
    for k, l in enumerate(LETTERS[:25]):
        capital = k % 2 == 0
        other = pick_wrong(l, list(LETTERS), 1, avoid=LOOKALIKE_LOWER)[0]
        if capital:
            right, wrong = upper(l), [lower(l), lower(other)]
        else:
            right, wrong = lower(l), [upper(l), upper(other)]
        qs.append({"room": f"rm_capital_small_letters_{l}",
                   "prompt": "obj_select_capital_letter" if capital else "obj_select_small_letter",
                   "asks": f"the {'capital' if capital else 'small'} letter {l.upper() if capital else l}",
                   "right": right, "wrong": wrong})
    quiz_run("obj_capital_letters", qs, "obj_alphabet_main_a")


BIGGEST = ["things/ball", "food/apple", "nature/star", "vehicles/car", "things/toy",
           "things/house", "animals/fish", "colours/red_balloon"]


def biggest_and_smallest():
    qs = []
    sizes = [130, 210, 310]
    for k, p in enumerate(BIGGEST, 1):
        biggest = k % 2 == 1
        folder, name = p.split("/")
        s = [sprite(f"spr_{folder}_{name}_{z}", pic(folder, name), z, touch=0, thing=thing_of(name))
             for z in sizes]
        right = s[2] if biggest else s[0]
        qs.append({"room": f"rm_biggest_smallest_{k:02d}",
                   "prompt": "obj_find_the_biggest" if biggest else "obj_find_the_smallest",
                   "asks": f"the {'biggest' if biggest else 'smallest'} {name.replace('red_', '')}",
                   "right": right, "wrong": [x for x in s if x != right], "y": 450, "width": 840})
    quiz_run("obj_biggest_smallest", qs, "obj_apple_main")
