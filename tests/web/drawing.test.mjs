// Drawing a frame in part: a frame that differs from the last one only in a few items is drawn
// again only where they were and are. The canvas it leaves must be the one a whole drawing of
// the same frame gives, pixel for pixel, on the phone's canvas (915 x 412 CSS px at 2.625).
import assert from "node:assert/strict";
import {after, before, test as nodeTest} from "node:test";

import * as s from "./support.mjs";

const test = (name, fn) => nodeTest(name, {timeout: 120000}, fn);

let browser, server;
before(async () => ({browser, server} = await s.setUp()));
after(() => s.tearDown({browser, server}));

async function phone(t) {
    const context = await browser.newContext(s.SIZES.phone);
    await s.stayHome(context, server.url);
    const page = await s.open(context, server.url);
    t.after(() => context.close());
    await page.evaluate(() => {
        // The canvas as drawn in part, against the same frame drawn again whole at once (no game
        // frame runs in between): how many pixels differ and by how much at most; and how many
        // pixels the frames drawn since the last look changed, so that a look at a canvas nothing
        // was drawn on in the meantime is told apart.
        window.wholeAgainstPartial = () => {
            const c = document.getElementById("game");
            const g = c.getContext("2d");
            const partly = g.getImageData(0, 0, c.width, c.height).data;
            const counts = window.tindlebox.drawing();
            window.tindlebox.drawWhole();
            const whole = g.getImageData(0, 0, c.width, c.height).data;
            let differing = 0, most = 0, changed = 0;
            const last = window.lastLook;
            for (let i = 0; i < whole.length; i += 4) {
                const d = Math.max(Math.abs(partly[i] - whole[i]), Math.abs(partly[i + 1] - whole[i + 1]),
                                   Math.abs(partly[i + 2] - whole[i + 2]));
                // The browser scales a bitmap a shade differently by where a clip begins: one
                // level of a colour is that; a box drawn wrong is far more.
                if (d > 2) differing++;
                most = Math.max(most, d);
                if (last && (last[i] !== partly[i] || last[i + 1] !== partly[i + 1] ||
                             last[i + 2] !== partly[i + 2]))
                    changed++;
            }
            window.lastLook = whole;
            return {differing, most, changed: last ? changed : -1, partial: counts.partial,
                    drawn: counts.drawn, canvas: [c.width, c.height], room: window.tindlebox.room()};
        };
    });
    return page;
}

const partialDraws = (page) => page.evaluate(() => window.tindlebox.drawing().partial);

// Once the page has drawn `more` frames in part since `since`, looks at the canvas in that same
// refresh (before another frame can be drawn whole).
async function lookAfterPartial(page, since, more = 1) {
    const handle = await page.waitForFunction(([since, more]) =>
        window.tindlebox.drawing().partial >= since + more && window.wholeAgainstPartial(),
        [since, more], {polling: "raf", timeout: 20000});
    return handle.jsonValue();
}

// Looks `times` times, each after a few frames drawn in part, and holds every look to a whole
// drawing; returns the looks.
async function holdToWhole(page, what, times, more) {
    const looks = [];
    for (let n = 0; n < times; n++) {
        const look = await lookAfterPartial(page, await partialDraws(page), more);
        looks.push(look);
        assert.deepEqual(look.canvas, [2402, 1082], "the phone's canvas, one pixel per device pixel");
        assert.equal(look.differing, 0, `${what}, look ${n}: ${look.differing} pixels differ from a ` +
                                        `whole drawing, by up to ${look.most}`);
    }
    return looks;
}

test("the title's sleeper is drawn in part, and the canvas is the same as a whole drawing of it",
     async (t) => {
    const page = await phone(t);
    assert.equal(await page.evaluate(() => window.tindlebox.room()), "rm_title");
    await page.waitForFunction(() => window.tindlebox.entries().at(-1).ready !== null, null, {timeout: 20000});
    const start = await page.evaluate(() => window.tindlebox.drawing());
    const looks = await holdToWhole(page, "the title", 5, 2);
    const end = await page.evaluate(() => window.tindlebox.drawing());
    // Between looks only the looks themselves are drawn whole: the sleeper's frames are drawn in part.
    assert.ok(end.partial - start.partial >= 10, `frames drawn in part: ${end.partial - start.partial}`);
    // And they draw something. On a slow machine the few frames drawn in part between two looks
    // can leave the picture the last look saw (seen on two cores): not between every two looks.
    assert.ok(looks.slice(1).some((l) => l.changed > 0),
              `the frames drawn in part changed the canvas: ${looks.map((l) => l.changed)}`);
    // The changes are small: far under half the canvas.
    assert.ok(looks.slice(1).every((l) => l.changed < 2402 * 1082 / 4),
              `pixels changed between looks: ${looks.map((l) => l.changed)}`);
    assert.deepEqual(page.problems, []);
});

test("a tapped category button wiggles, drawn in part, the same as drawn whole", async (t) => {
    const page = await phone(t);
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01", 20000);
    await page.waitForFunction(() => window.tindlebox.entries().at(-1).ready !== null, null, {timeout: 20000});
    // The menu at rest first: nothing drawn.
    await s.waitFrames(page, 60);
    await page.evaluate(() => window.wholeAgainstPartial());
    const since = await partialDraws(page);
    await s.tapObject(page, "obj_numbers");
    // The button wiggles for 20 frames before its room opens: looked at twice in them.
    const first = await lookAfterPartial(page, since, 2);
    const second = await lookAfterPartial(page, first.partial, 3);
    for (const [n, look] of [first, second].entries()) {
        assert.equal(look.differing, 0,
                     `the wiggle, look ${n}: ${look.differing} pixels differ, by up to ${look.most}`);
        assert.ok(look.changed > 0, `the wiggle, look ${n}: the button moved on the canvas`);
        assert.equal(look.room, "rm_menu_01", `the wiggle, look ${n}: still the menu`);
    }
    await s.waitForRoom(page, "rm_find_room_01");
    assert.deepEqual(page.problems, []);
});

test("a piece dragged across its board is drawn in part, the same as drawn whole", async (t) => {
    const page = await phone(t);
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01", 20000);
    for (const next of ["rm_menu_02", "rm_menu_03"]) {
        await s.tapObject(page, "obj_next_btn");
        await s.waitForRoom(page, next);
    }
    await s.tapObject(page, "obj_shadow_match");
    await s.waitForRoom(page, "rm_shadow_match_object_01");
    await page.waitForFunction(() => window.tindlebox.entries().at(-1).ready !== null, null, {timeout: 20000});
    await s.waitFrames(page, 30);
    await page.evaluate(() => window.wholeAgainstPartial());

    const [bee] = await s.instancesOf(page, "obj_bee_color");
    const cdp = await page.context().newCDPSession(page);
    const point = (p) => [{x: p.x, y: p.y, id: 5, radiusX: 4, radiusY: 4, force: 1}];
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point(bee.page)});
    const looks = [];
    for (let i = 1; i <= 6; i++) {
        const since = await partialDraws(page);
        const to = {x: bee.page.x + 14 * i, y: bee.page.y - 9 * i};
        await cdp.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: point(to)});
        looks.push(await lookAfterPartial(page, since, 1));
    }
    const [held] = await s.instancesOf(page, "obj_bee_color");
    assert.ok(held.x !== bee.x || held.y !== bee.y, "the bee follows the finger");
    await cdp.send("Input.dispatchTouchEvent", {type: "touchCancel", touchPoints: []});
    await cdp.detach();
    for (const [n, look] of looks.entries())
        assert.equal(look.differing, 0,
                     `the drag, look ${n}: ${look.differing} pixels differ, by up to ${look.most}`);
    assert.ok(looks.some((l) => l.changed > 0), `the bee moved on the canvas: ${looks.map((l) => l.changed)}`);
    assert.deepEqual(page.problems, []);
});
