"""The room kit: rooms and their instances, the furniture of every activity room (its navigation
buttons and the say-again button), and the seeded shuffles that place the answers."""

import random

from .common import H, SPEED, W
from .pictures import pic, sprite, sprites


rooms = []
overview = []  # (run name, [(room, what it asks)])


def inst(obj, x, y, spr=None, depth=None):
    i = {"object": obj, "x": round(x, 1), "y": round(y, 1)}
    if spr:
        i["sprite"] = spr
    if depth is not None:
        i["depth"] = depth
    return i


def room(name, instances, background):
    rooms.append({"name": name, "width": W, "height": H, "speed": SPEED,
                  "background": f"pictures/backgrounds/{background}.svg",
                  "instances": instances})


BTN = 120  # a navigation button: 9.4 mm on a 6-inch phone held sideways


def buttons_sprites():
    for b in ["close", "next", "previous", "restart", "quit", "home", "rate", "share", "play",
              "say_again"]:
        sprite(f"spr_btn_{b}", pic("buttons", b), BTN)


def activity_furniture(close_btn, first):
    """Every activity room: back to its menu page, restart, previous, next, no banner; the first
    room of a run also shows a full-screen ad if one is ready (between activities only)."""
    out = [
        inst("obj_hide_banner", 0, 0),
        inst(close_btn, 70, 70, "spr_btn_close", -1),
        inst("obj_restart_btn", W - 70, 70, "spr_btn_restart", -1),
        inst("obj_previous_btn", 70, H - 70, "spr_btn_previous", -1),
        inst("obj_next_btn", W - 70, H - 70, "spr_btn_next", -1),
    ]
    if first:
        out.insert(0, inst("obj_interstitial", 0, 0))
    return out


def sprite_box(i):
    """The rectangle a placed instance's sprite covers, (left, top, right, bottom), or None."""
    if not i.get("sprite"):
        return None
    s = sprites[i["sprite"]]
    ox, oy = s["origin"]
    left, top = i["x"] - ox, i["y"] - oy
    return (left, top, left + s["width"], top + s["height"])


def box_gap(a, b):
    """How far apart two rectangles are (0 when they touch or overlap)."""
    dx = max(a[0] - b[2], b[0] - a[2], 0)
    dy = max(a[1] - b[3], b[1] - a[3], 0)
    return (dx * dx + dy * dy) ** 0.5


SAY_AGAIN_CLEARANCE = 40  # room pixels between the say-again button and any other picture


_unplaced = []  # the rooms of the run being built, waiting for their say-again button


def say_again_places(close):
    """Where the say-again button stands: on the close button's row beside it, in every room, so
    that a child finds it where it always is. A run whose pictures reach up there is laid out
    again, not given another place."""
    return [(close["x"] + 1.5 * BTN, close["y"])]


def place_say_again(close_buttons):
    """Every activity room of the run just built gets the say-again button, sized like the other
    navigation buttons, at the first place clear of the pictures of every room of the run: a
    child going through an activity finds it where it was in the room before."""
    run, _unplaced[:] = list(_unplaced), []
    if not run:
        return
    close = next(i for i in run[0]["instances"] if i["object"] in close_buttons)
    for x, y in say_again_places(close):
        button = inst("obj_say_again_btn", x, y, "spr_btn_say_again", -1)
        mine = sprite_box(button)
        if all(box_gap(mine, b) >= SAY_AGAIN_CLEARANCE
               for r in run for b in map(sprite_box, r["instances"]) if b):
            for r in run:
                r["instances"].append(dict(button))
            return
    raise SystemExit(f"{run[0]['name']}: no place for the say-again button clear of the run's pictures")


def activity_room(name, out, background):
    room(name, out, background)
    _unplaced.append(rooms[-1])


rng = random.Random(20261223)


def slots(n, y, width=980):
    if n == 2:
        return [(W / 2 - 230, y), (W / 2 + 230, y)]
    step = width / (n - 1)
    x0 = W / 2 - width / 2
    return [(x0 + i * step, y) for i in range(n)]


def right_slot(n, previous=[None]):
    """The slot of the right answer: a fixed shuffle, never the same slot three rooms running."""
    while True:
        s = rng.randrange(n)
        hist = previous[0] or []
        if len(hist) >= 2 and hist[-1] == s and hist[-2] == s:
            continue
        previous[0] = (hist + [s])[-2:]
        return s


def answers(right_obj, right_spr, wrong_sprs, y=430, width=900):
    """The right answer and its wrong answers in a row, the right one at a shuffled place."""
    n = 1 + len(wrong_sprs)
    places = slots(n, y, width)
    r = right_slot(n)
    out, wrong = [], list(wrong_sprs)
    for i, (x, yy) in enumerate(places):
        if i == r:
            out.append(inst(right_obj, x, yy, right_spr))
        else:
            out.append(inst("obj_alphabet_dump_a", x, yy, wrong.pop(0)))
    return out


def pick_wrong(right, pool, count, avoid=()):
    """Wrong answers: different from the right one and from each other, and never a pair that
    looks alike (`avoid` holds sets of look-alikes)."""
    def clash(a, b):
        return any(a in group and b in group for group in avoid)
    candidates = [p for p in pool if p != right and not clash(p, right)]
    rng.shuffle(candidates)
    chosen = []
    for c in candidates:
        if all(not clash(c, o) for o in chosen):
            chosen.append(c)
        if len(chosen) == count:
            return chosen
    raise SystemExit(f"not enough wrong answers for {right}")
