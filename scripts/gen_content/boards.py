"""Drag boards. A board is a row of shadows (or filled places) and the pieces that fit them,
shuffled below."""

from .common import W
from .menus import CLOSE_OF, RUN_NAME
from .pictures import object_sprites, pic, sprite
from .room_kit import activity_furniture, activity_room, inst, overview, rng
from .tap_runs import FONT_BOX, GLYPH_TOUCH, thing_of


# Drag boards. A board is a row of shadows (or filled places) and the pieces that fit them,
# shuffled below.

def board_run(button, boards, background="board"):
    close_btn = CLOSE_OF[button]
    listing = []
    for k, b in enumerate(boards):
        out = activity_furniture(close_btn, k == 0)
        out.append(inst(b["prompt"], W / 2, 90))
        out += b["instances"]
        activity_room(b["room"], out, background)
        listing.append((b["room"], b["asks"]))
    overview.append((RUN_NAME[button], listing))


def row(n, y, spacing, x_center=W / 2):
    x0 = x_center - spacing * (n - 1) / 2
    return [(x0 + i * spacing, y) for i in range(n)]


def shuffled_positions(n, y, spacing, x_center=W / 2, order=None):
    places = row(n, y, spacing, x_center)
    idx = list(range(n))
    # No piece starts right below its own place.
    while n >= 2:
        rng.shuffle(idx)
        if all(i != j for i, j in enumerate(idx)):
            break
    return [places[i] for i in idx]


def board(pieces, y_shadow=300, y_piece=600, spacing=None, piece_spacing=None):
    """pieces: (piece object, shadow object or None for an already filled place, dummy object,
    piece sprite, shadow sprite, dummy sprite). Places stand in a row in order; pieces below
    in a shuffled row."""
    n = len(pieces)
    spacing = spacing or min(230, 1000 / max(n - 1, 1))
    out = []
    places = row(n, y_shadow, spacing)
    for (piece, shadow, dummy, ps, ss, ds), (x, y) in zip(pieces, places):
        object_sprites[dummy] = ds
        if shadow:
            out.append(inst(shadow, x, y, ss, 2))
        else:
            out.append(inst(dummy, x, y, ds, 1))
    movers = [p for p in pieces if p[1]]
    ps_spacing = piece_spacing or spacing
    for (piece, _, _, ps, _, _), (x, y) in zip(movers, shuffled_positions(len(movers), y_piece, ps_spacing)):
        out.append(inst(piece, x, y, ps))
    return out


def number_shadows():
    boards = []
    for k in range(1, 16):
        # Fifteen different boards of four numbers in a row, from 1-4 to 27-30.
        start = 1 + round((k - 1) * 26 / 14)
        nums = list(range(start, start + 4))
        pieces = []
        for n in nums:
            p = pic("tiles", f"number_{n}")
            pieces.append((f"obj_shadow_number_color_{n}", f"obj_shadow_number_{n:02d}",
                           f"obj_shadow_number_dummy_{n}",
                           sprite(f"spr_number_tile_{n}", p, (190, 130), fit="ink", touch=GLYPH_TOUCH, thing=str(n)),
                           sprite(f"spr_number_tile_{n}_shadow", p, (190, 130), fit="ink", touch=GLYPH_TOUCH,
                                  silhouette=True),
                           sprite(f"spr_number_tile_{n}", p, (190, 130), fit="ink", touch=GLYPH_TOUCH, thing=str(n))))
        boards.append({"room": f"rm_shadow_match_{k}", "prompt": "obj_match_the_shadows_title",
                       "asks": "match the numbers " + ", ".join(map(str, nums)) + " to their shadows",
                       "instances": board(pieces, spacing=265, y_piece=545, piece_spacing=265)})
    board_run("obj_numbers_shadow", boards)


ALPHA_GROUPS = ["abc", "def", "ghi", "jkl", "mno", "pqr", "stu", "vwx", "yz"]


def alphabet_shadows():
    boards = []
    for k, group in enumerate(ALPHA_GROUPS, 1):
        pieces = []
        for l in group:
            p = pic("tiles", f"letter_{l}")
            pieces.append((f"obj_shadow_alphabet_color_{l}", f"obj_shadow_alphabet_{l}",
                           f"obj_shadow_alphabet_dummy_{l}",
                           sprite(f"spr_letter_tile_{l}", p, FONT_BOX, thing=l),
                           sprite(f"spr_letter_tile_{l}_shadow", p, FONT_BOX, silhouette=True),
                           sprite(f"spr_letter_tile_{l}", p, FONT_BOX, thing=l)))
        boards.append({"room": f"rm_shadow_match_alpha_{k}", "prompt": "obj_match_the_shadows_title",
                       "asks": "match the letters " + ", ".join(group.upper()) + " to their shadows",
                       "instances": board(pieces, spacing=300)})
    board_run("obj_alphabet_shadow", boards)


PICTURE_GROUPS = [
    [("ant", "animals/ant"), ("bee", "animals/bee"), ("bug", "animals/bug")],
    [("butterfly", "animals/butterfly"), ("caterpillar", "animals/caterpillar"), ("snail", "animals/snail")],
    [("cabbage", "food/cabbage"), ("carrot", "food/carrot"), ("pumpkin", "food/pumpkin")],
    [("cherry", "food/cherry"), ("nut", "food/nut"), ("strawberry", "food/strawberry")],
    [("elephant", "animals/elephant"), ("tiger", "animals/tiger"), ("zebra", "animals/zebra")],
    [("flamingo", "animals/flamingo"), ("lion", "animals/lion"), ("monkey", "animals/monkey")],
    [("leaf_01", "nature/leaf_01"), ("leaf_02", "nature/leaf_02"), ("umbrella_02", "things/umbrella_02")],
    [("moon", "nature/moon"), ("star", "nature/star"), ("sun", "nature/sun")],
    [("shirt", "things/shirt"), ("shoes", "things/shoes"), ("umbrella", "things/umbrella")],
]
DUMMY_ONE = {"cabbage", "carrot", "pumpkin", "strawberry"}


def picture_shadows():
    boards = []
    for k, group in enumerate(PICTURE_GROUPS, 1):
        pieces = []
        for word, path in group:
            folder, name = path.split("/")
            p = pic(folder, name)
            dummy = f"obj_{word}_dummy_1" if word in DUMMY_ONE else f"obj_{word}_dummy"
            pieces.append((f"obj_{word}_color", f"obj_{word}_shadow", dummy,
                           sprite(f"spr_piece_{word}", p, 230, thing=thing_of(name)),
                           sprite(f"spr_piece_{word}_shadow", p, 230, silhouette=True),
                           sprite(f"spr_piece_{word}", p, 230, thing=thing_of(name))))
        boards.append({"room": f"rm_shadow_match_object_{k:02d}",
                       "prompt": "obj_match_the_shadows_title",
                       "asks": "match the " + ", ".join(w.replace("_0", " ") for w, _ in group) + " to their shadows",
                       "instances": board(pieces, spacing=330)})
    board_run("obj_shadow_match", boards)


SEQUENCE_SET_NAMES = {  # set word: (piece, shadow, dummy) name patterns
    "apple": ("obj_num_seq_apple_color_{k}", "obj_num_seq_apple_shadow_{k}", "obj_num_seq_apple_dummy_{k}"),
    "apple_half": ("obj_num_seq_apple_half_color_{k}", "obj_num_seq_apple_half_shadow_{k}", "obj_num_seq_apple_half_dummy_{k}"),
    "carrot": ("obj_num_seq_color_carrot_{k}", "obj_num_seq_shadow_carrot_{k}", "obj_num_seq_carrot_dummy_{k}"),
    "sunflower": ("obj_num_seq_color_sunflower_{k}", "obj_num_seq_shadow_sunflower_{k}", "obj_num_seq_sunflower_dummy_{k}"),
    "house": ("obj_num_seq_house_color_{k}", "obj_num_seq_house_shadow_{k}", "obj_num_seq_house_dummy_{k}"),
    "star": ("obj_num_seq_star_color_{k}", "obj_num_seq_star_shadow_{k}", "obj_num_seq_star_dummy_{k}"),
    "tomato": ("obj_num_seq_tomato_color_{k}", "obj_num_seq_tomato_shadow_{k}", "obj_num_seq_tomato_dummy_{k}"),
}
# Each room shows a set's row from 1 with some numbers missing, to be dragged into place.
SEQUENCE_ROOMS = [("apple", 5, [2, 4]), ("tomato", 6, [3, 5]), ("house", 6, [2, 5, 6]),
                  ("carrot", 8, [3, 6, 7]), ("apple_half", 10, [4, 7, 9]),
                  ("sunflower", 10, [2, 5, 8]), ("star", 10, [3, 6, 9, 10]), ("apple", 5, [1, 3, 5])]


def numbers_in_sequence():
    boards = []
    for k, (word, size, missing) in enumerate(SEQUENCE_ROOMS, 1):
        piece_n, shadow_n, dummy_n = SEQUENCE_SET_NAMES[word]
        box = 165
        pieces = []
        for i in range(1, size + 1):
            kk = f"{i:02d}"
            p = pic("sequence", f"{word}_{kk}")
            ps = sprite(f"spr_seq_{word}_{kk}", p, box, thing=f"{word.replace('_', ' ')}:{i}")
            pieces.append((piece_n.format(k=kk), shadow_n.format(k=kk) if i in missing else None,
                           dummy_n.format(k=kk), ps,
                           sprite(f"spr_seq_{word}_{kk}_shadow", p, box, silhouette=True), ps))
        if size > 6:
            # A long row reads on as two rows: 1 to 5 above, 6 onwards below, the top row low
            # enough to leave the say-again button its place beside the close button, as in
            # the one-row rooms of the run.
            half = (size + 1) // 2
            top = board(pieces[:half], y_shadow=255, y_piece=-1, spacing=box + 20)
            bottom = board(pieces[half:], y_shadow=440, y_piece=-1, spacing=box + 20)
            places = [i for i in top + bottom if i.get("depth") in (1, 2)]
            movers = [p for p in pieces if p[1]]
            spots = shuffled_positions(len(movers), 660, 230)
            layout = places + [inst(p[0], x, y, p[3]) for p, (x, y) in zip(movers, spots)]
        else:
            layout = board(pieces, y_shadow=300, y_piece=600, spacing=box + 24, piece_spacing=230)
        boards.append({"room": f"rm_num_mising_seq_{k:02d}", "prompt": "obj_arrange_in_sequence",
                       "asks": f"{word.replace('_', ' ')}s 1 to {size}: put {', '.join(map(str, missing))} in their places",
                       "instances": layout})
    board_run("obj_sequence", boards)
