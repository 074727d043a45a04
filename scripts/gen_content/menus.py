"""Menus: the title room, the menu pages (which category sits on which page, in reading order),
each category's icon and its run's name."""

from .common import W
from .pictures import object_sprites, pic, sprite
from .room_kit import BTN, inst, overview, room


# Menus. Which category sits on which page, in reading order.

MENU_PAGES = [
    ["obj_numbers", "obj_alphabet", "obj_animals", "obj_shapes",
     "obj_find_color", "obj_fruits", "obj_vegetables", "obj_vehicles"],
    ["obj_how_many", "obj_finger_counting", "obj_big_small_number", "obj_odd_and_even",
     "obj_biggest_smallest", "obj_opposite", "obj_time", "obj_classroom_objects"],
    ["obj_phonics", "obj_capital_letters", "obj_alphabet_shadow", "obj_numbers_shadow",
     "obj_shadow_match", "obj_sequence", "obj_spellings", "obj_missing_letters"],
]
CLOSE_OF = {b: f"obj_close_btn_{p + 1}" for p, page in enumerate(MENU_PAGES) for b in page}


def title_room():
    sprite("spr_character_sleep", pic("title", "character_sleep"), 440)
    sprite("spr_character_weak_up", pic("title", "character_wake"), 440)
    object_sprites["obj_character_weak_up"] = "spr_character_weak_up"
    sprite("spr_sleep_zeee", [pic("title", f"zzz_{i}") for i in range(1, 5)], 200)
    sprite("spr_play", pic("buttons", "play"), 240)
    room("rm_title", [
        inst("obj_admob", 0, 0),
        inst("obj_character_sleep", 580, 543, "spr_character_sleep", 0),
        inst("obj_sleep_zeee", 800, 280, "spr_sleep_zeee", -1),
        inst("obj_play_btn", 1040, 560, "spr_play", -1),
    ], "title")
    overview.append(("Title", [("rm_title", "the sleeping character and the play button")]))


def menu_rooms():
    listing = []
    for p, page in enumerate(MENU_PAGES):
        out = [inst("obj_load_banner", 0, 0),
               inst("obj_menu_close", 70, 70, "spr_btn_home", -1)]
        for i, button in enumerate(page):
            x = 250 + (i % 4) * 260
            y = 270 + (i // 4) * 260
            name = button[len("obj_"):]
            out.append(inst(button, x, y, sprite(f"spr_cat_{name}", pic("categories", CATEGORY_ICON[button]), 210), -1))
        if p > 0:
            out.append(inst("obj_previous_btn", 70, 400, "spr_btn_previous", -1))
        if p < len(MENU_PAGES) - 1:
            out.append(inst("obj_next_btn", W - 70, 400, "spr_btn_next", -1))
        name = f"rm_menu_0{p + 1}"
        room(name, out, "menu")
        listing.append((name, "categories: " + ", ".join(RUN_NAME[b] for b in page)))
    sprite("spr_menus", pic("buttons", "play"), 260)
    room("rm_main_menu", [
        inst("obj_load_banner", 0, 0),
        inst("obj_close_btn_1", 640, 330, "spr_menus", -1),
        inst("obj_rating_btn", 470, 600, sprite("spr_rate", pic("buttons", "rate"), 150), -1),
        inst("obj_share_btn", 810, 600, sprite("spr_share", pic("buttons", "share"), 150), -1),
        inst("obj_main_close_btn", W - 70, 70, "spr_btn_quit", -1),
        inst("obj_parents_btn", 70, 70, sprite("spr_parents", pic("buttons", "parents"), BTN), -1),
    ], "menu")
    listing.append(("rm_main_menu", "back to the activities, rate, share, quit, the parents' corner"))
    overview.append(("Menus", listing))


CATEGORY_ICON = {
    "obj_numbers": "numbers", "obj_alphabet": "alphabet", "obj_animals": "animals",
    "obj_shapes": "shapes", "obj_find_color": "find_color", "obj_fruits": "fruits",
    "obj_vegetables": "vegetables", "obj_vehicles": "vehicles", "obj_how_many": "how_many",
    "obj_finger_counting": "finger_counting", "obj_big_small_number": "big_small_number",
    "obj_odd_and_even": "odd_and_even", "obj_biggest_smallest": "biggest_smallest",
    "obj_opposite": "opposite", "obj_time": "time", "obj_classroom_objects": "classroom_objects",
    "obj_phonics": "phonics", "obj_capital_letters": "capital_letters",
    "obj_alphabet_shadow": "alphabet_shadow", "obj_numbers_shadow": "numbers_shadow",
    "obj_shadow_match": "shadow_match", "obj_sequence": "sequence",
    "obj_spellings": "spellings", "obj_missing_letters": "missing_letters",
}

RUN_NAME = {
    "obj_numbers": "Find the number", "obj_alphabet": "Find the letter",
    "obj_big_small_number": "Big and small numbers", "obj_missing_letters": "Missing letters",
    "obj_spellings": "Spell the word", "obj_numbers_shadow": "Number shadows",
    "obj_alphabet_shadow": "Alphabet shadows", "obj_animals": "Animals",
    "obj_how_many": "How many", "obj_shapes": "Shapes", "obj_find_color": "Colours",
    "obj_opposite": "Opposites", "obj_time": "Telling the time", "obj_vehicles": "Vehicles",
    "obj_fruits": "Fruits", "obj_vegetables": "Vegetables",
    "obj_classroom_objects": "Classroom objects", "obj_odd_and_even": "Odd and even numbers",
    "obj_sequence": "Numbers in sequence", "obj_shadow_match": "Picture shadows",
    "obj_finger_counting": "Finger counting", "obj_phonics": "Phonics",
    "obj_capital_letters": "Capital and small letters",
    "obj_biggest_smallest": "Biggest and smallest",
}
