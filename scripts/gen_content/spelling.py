"""Spelling: Spell the word and Missing letters, from the words of the word pictures."""

from .boards import row, shuffled_positions
from .common import LETTERS, W
from .menus import CLOSE_OF, RUN_NAME
from .pictures import object_sprites, pic, sprite
from .room_kit import activity_furniture, activity_room, inst, overview, pick_wrong
from .tap_runs import LOOKALIKE_LOWER, thing_of


# Spelling. The words of the word pictures, with the picture each shows.

WORD_PICTURES = [  # (object, word, picture)
    ("obj_spell_ant", "ant", "animals/ant"), ("obj_spell_baby", "baby", "people/baby"),
    ("obj_spell_bat", "bat", "animals/bat"), ("obj_spell_bear", "bear", "animals/bear"),
    ("obj_spell_bell", "bell", "things/bell"), ("obj_spell_bus", "bus", "colours/yellow_bus"),
    ("obj_spell_car", "car", "vehicles/car"), ("obj_spell_cat", "cat", "animals/cat"),
    ("obj_spell_cow", "cow", "animals/cow"), ("obj_spell_dog", "dog", "animals/dog"),
    ("obj_spell_fish", "fish", "animals/fish"), ("obj_spell_fox", "fox", "animals/fox"),
    ("obj_spell_king", "king", "people/king"),
    ("obj_spell_obj_ball", "ball", "things/ball"), ("obj_spell_obj_bee", "bee", "animals/bee"),
    ("obj_spell_obj_boat", "boat", "vehicles/boat"), ("obj_spell_obj_book", "book", "classroom/book"),
    ("obj_spell_obj_box", "box", "things/box"), ("obj_spell_obj_boy", "boy", "people/boy"),
    # This one says "cup" and so shows a cup.
    ("obj_spell_obj_cow", "cup", "food/cup"),
    ("obj_spell_obj_ear", "ear", "things/ear"), ("obj_spell_obj_egg", "egg", "food/egg"),
    ("obj_spell_obj_eye", "eye", "things/eye"), ("obj_spell_obj_fan", "fan", "things/fan"),
    ("obj_spell_obj_food", "food", "food/food"), ("obj_spell_obj_gift", "gift", "things/gift"),
    ("obj_spell_obj_hat", "hat", "things/hat"), ("obj_spell_obj_hen", "hen", "animals/hen"),
    ("obj_spell_obj_ice", "ice", "things/ice"), ("obj_spell_obj_ink", "ink", "things/ink"),
    ("obj_spell_obj_jam", "jam", "food/jam"), ("obj_spell_obj_key", "key", "things/key"),
    ("obj_spell_obj_milk", "milk", "food/milk"), ("obj_spell_obj_owl", "owl", "animals/owl"),
    ("obj_spell_obj_pen", "pen", "classroom/pen"), ("obj_spell_obj_pig", "pig", "animals/pig"),
    ("obj_spell_obj_rat", "rat", "animals/rat"), ("obj_spell_obj_ring", "ring", "things/ring"),
    ("obj_spell_obj_toy", "toy", "things/toy"), ("obj_spell_obj_van", "van", "vehicles/van"),
]
SECOND_COPY = set("eglo")
MISSING_UP_TO = "king"
# Which letters a missing-letter room leaves out, by word (positions in the word).
MISSING = {"ant": [1], "baby": [0, 1], "bat": [2], "bear": [1, 3], "bell": [0, 1], "bus": [1],
           "car": [0], "cat": [1], "cow": [2], "dog": [0], "fish": [1, 3], "fox": [1],
           "king": [0, 2]}


# The letters to drag stand in a row under the word's places, clear of the word picture on the
# left and of the next button in the corner.
SPELL_PIECES_Y, SPELL_PIECES_STEP, SPELL_PIECES_X = 585, 185, 690


def word_picture(obj, picture):
    folder, name = picture.split("/")
    return inst(obj, 250, 360, sprite(f"spr_word_{folder}_{name}", pic(folder, name), 300, thing=thing_of(name)), 0)


def spell_the_word():
    listing = []
    tile = 150
    for k, (obj, word, picture) in enumerate(WORD_PICTURES):
        out = activity_furniture(CLOSE_OF["obj_spellings"], k == 0)
        out.append(inst("obj_spell_the_word", W / 2, 90))
        out.append(word_picture(obj, picture))
        places = row(len(word), 330, tile + 14, x_center=800)
        seen = {}
        pieces = []
        for l, (x, y) in zip(word, places):
            nth = seen.get(l, 0)
            seen[l] = nth + 1
            p = pic("tiles", f"spell_{l}")
            ps = sprite(f"spr_spell_tile_{l}", p, tile, thing=l)
            ss = sprite(f"spr_spell_tile_{l}_shadow", p, tile, silhouette=True)
            object_sprites[f"obj_spell_alpha_dummy_{l}"] = ps
            piece = f"obj_spell_alpha_{l}_2" if l in SECOND_COPY else f"obj_spell_alpha_{l}"
            if nth == 0:
                out.append(inst(f"obj_spell_shadow_{l}", x, y, ss, 2))
                pieces.append((piece, ps))
            elif l in SECOND_COPY and nth == 1:
                out.append(inst(f"obj_spell_shadow_{l}_2", x, y, ss, 2))
                pieces.append((piece, ps))
            else:
                # No second place for this letter: it is shown already filled.
                out.append(inst(f"obj_spell_alpha_dummy_{l}", x, y, ps, 1))
        for (piece, ps), (x, y) in zip(pieces, shuffled_positions(len(pieces), SPELL_PIECES_Y, SPELL_PIECES_STEP, x_center=SPELL_PIECES_X)):
            out.append(inst(piece, x, y, ps))
        activity_room(f"rm_spell_{word}", out, "spell")
        listing.append((f"rm_spell_{word}", f"spell {word.upper()} ({obj})"))
    overview.append((RUN_NAME["obj_spellings"], listing))


def missing_letters():
    listing = []
    tile = 150
    words = WORD_PICTURES[:[w for _, w, _ in WORD_PICTURES].index(MISSING_UP_TO) + 1]
    for k, (obj, word, picture) in enumerate(words):
        out = activity_furniture(CLOSE_OF["obj_missing_letters"], k == 0)
        out.append(inst("obj_spell_missing_title", W / 2, 90))
        out.append(word_picture(obj, picture))
        gaps = MISSING[word]
        assert len({word[i] for i in gaps}) == len(gaps), word
        places = row(len(word), 330, tile + 14, x_center=800)
        for i, (l, (x, y)) in enumerate(zip(word, places)):
            p = pic("tiles", f"letter_{l}")
            ps = sprite(f"spr_letter_tile_{l}_spell", p, tile, thing=l)
            object_sprites[f"spr_spell_alphabet_dummy_{l}"] = ps
            if i in gaps:
                out.append(inst(f"spr_spell_alphabet_shadow_{l}", x, y,
                                sprite(f"spr_letter_tile_{l}_spell_shadow", p, tile, silhouette=True), 2))
            else:
                out.append(inst(f"spr_spell_alphabet_dummy_{l}", x, y, ps, 1))
        # The missing letters and two that do not belong, to choose from.
        choices = [word[i] for i in gaps] + pick_wrong(word[0], [c for c in LETTERS if c not in word], 2,
                                                        avoid=LOOKALIKE_LOWER)
        for l, (x, y) in zip(choices, shuffled_positions(len(choices), SPELL_PIECES_Y, SPELL_PIECES_STEP, x_center=SPELL_PIECES_X)):
            out.append(inst(f"spr_spell_alphabet_color_{l}", x, y,
                            sprite(f"spr_letter_tile_{l}_spell", pic("tiles", f"letter_{l}"), tile, thing=l)))
        shown = "".join("_" if i in gaps else c for i, c in enumerate(word))
        activity_room(f"rm_spell_missing_{word}", out, "spell")
        listing.append((f"rm_spell_missing_{word}", f"fill in {shown.upper()} to make {word.upper()}"))
    overview.append((RUN_NAME["obj_missing_letters"], listing))
