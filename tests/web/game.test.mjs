// The web game in Debian's chromium, played by touch as a child would: the title screen, the
// menus, a tap question, a drag board, sound, the parental gate, frame pacing, rotation and
// offline play. Screenshots are kept in build/web-test-artifacts/.
import assert from "node:assert/strict";
import {after, before, test as nodeTest} from "node:test";
import zlib from "node:zlib";

import * as s from "./support.mjs";

// A test that hangs fails instead of holding up the whole run.
const test = (name, fn) => nodeTest(name, {timeout: 120000}, fn);

let browser, server;
before(async () => ({browser, server} = await s.setUp()));
after(() => s.tearDown({browser, server}));

// A fresh phone on the game's page; checked for console errors when the test ends.
async function phone(t, options = {}) {
    const context = await browser.newContext({...s.PHONE, ...options});
    await s.stayHome(context, server.url);
    const page = await s.open(context, server.url);
    t.after(async () => {
        await context.close();
    });
    return {context, page};
}

function noProblems(page) {
    assert.deepEqual(page.problems, [], "the page met errors");
}

async function toMenu(page) {
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01");
}

test("the page loads with no console errors and shows the title screen, sharp, its bars filled",
     async (t) => {
    const {page} = await phone(t);
    assert.equal(await page.evaluate(() => window.tindlebox.room()), "rm_title");
    assert.equal(await page.locator("#loading").isHidden(), true, "the loading screen is gone");
    await s.waitFrames(page, 30);
    const d = await s.describe(page);
    // 800 x 450 CSS pixels at 2 device pixels each.
    assert.deepEqual(d.canvas, [1600, 900], "the canvas has one pixel per device pixel");
    assert.equal(d.orientation, 0);
    const shot = await s.screenshot(page, "title");
    assert.equal(shot.width, 1600);
    // The room (1280 x 800) fits the height: 1440 x 900 device pixels with bars of 80 at the sides.
    const box = d.letterbox;
    assert.ok(Math.abs(box.scale - 450 / 800) < 1e-9 && Math.abs(box.x - 40) < 1e-9 && box.y === 0,
              JSON.stringify(box));
    // The bars carry the room's background on: each is the colour of the room's edge beside it.
    for (const [x, y, edge] of [[10, 450, 82], [70, 100, 82], [1530, 450, 1518], [1590, 800, 1518]])
        assert.ok(s.distance(shot.at(x, y), shot.at(edge, y)) < 12,
                  `bar at ${x},${y}: ${shot.at(x, y)} beside the room's ${shot.at(edge, y)}`);
    // Room points to screenshot pixels.
    const px = (rx, ry) => [(box.x + rx * box.scale) * 2, (box.y + ry * box.scale) * 2];
    const sky = shot.at(...px(60, 300));
    assert.ok(sky[2] > 220 && sky[2] > sky[0] + 20, `the sky is light blue: ${sky}`);
    const [button] = await s.instancesOf(page, "obj_play_btn");
    const green = shot.at(...px(button.x - 90, button.y));
    assert.ok(green[1] > green[0] + 50 && green[1] > green[2] + 50, `the play button is green: ${green}`);
    const [bear] = await s.instancesOf(page, "obj_character_sleep");
    const [l, tp, r, b] = bear.box;
    const bearColours = shot.colours(...px(l, tp), ...px(r, b));
    const skyColours = shot.colours(...px(300, 250), ...px(600, 400));
    assert.ok(bearColours > 30 && skyColours < 12,
              `the sleeping character is drawn (${bearColours} colours; sky ${skyColours})`);
    noProblems(page);
});

test("a touch tap on play leads to the first menu page, and sound starts with it", async (t) => {
    const {page} = await phone(t);
    const released = await s.markRelease(page);
    await toMenu(page);
    const entered = (await s.describe(page)).entered;
    const tap = await released();
    // The tap is seen in the next frame, and the title changes room 50 frames after it.
    assert.equal(entered - tap, 1 + 50, "frames from the tap to the menu");
    assert.equal(await page.evaluate(() => window.tindlebox.audio()), "running");
    assert.ok((await page.evaluate(() => window.tindlebox.played())).includes("snd_button"),
              "the play button's click was heard");
    await s.waitFrames(page, 10);
    const shot = await s.screenshot(page, "menu-01");
    const d = await s.describe(page);
    const [numbers] = await s.instancesOf(page, "obj_numbers");
    const at = shot.at((d.letterbox.x + (numbers.x - 80) * d.letterbox.scale) * 2,
                       (d.letterbox.y + (numbers.y + 60) * d.letterbox.scale) * 2);
    assert.ok(at[2] > at[0] + 60, `the numbers button is blue: ${at}`);
    noProblems(page);
});

// Category buttons and the first rooms of their runs, a page of the menu apart.
const CATEGORIES = [
    {button: "obj_numbers", page: 0, first: "rm_find_room_01"},
    {button: "obj_vehicles", page: 0, first: "rm_find_vehicles_01"},
    {button: "obj_phonics", page: 2, first: "rm_phonics_a"},
];

test("a tap on a category opens the first room of its run", async (t) => {
    const {page} = await phone(t);
    await toMenu(page);
    for (const c of CATEGORIES) {
        for (let p = 0; p < c.page; p++) {
            await s.tapObject(page, "obj_next_btn");
            await s.waitForRoom(page, `rm_menu_0${p + 2}`);
        }
        const released = await s.markRelease(page);
        await s.tapObject(page, c.button);
        await s.waitForRoom(page, c.first);
        // The button wiggles and opens the run in the 20th frame counted from the tap's.
        assert.equal((await s.describe(page)).entered - (await released()), 20, c.button);
        await s.screenshot(page, `category-${c.button}`);
        // The close button leads back to the menu page of the category.
        const close = (await s.describe(page)).instances.find((i) => i.object.startsWith("obj_close_btn"));
        await s.tapObject(page, close.object);
        await s.waitForRoom(page, `rm_menu_0${c.page + 1}`);
        for (let p = c.page; p > 0; p--) {
            await s.tapObject(page, "obj_previous_btn");
            await s.waitForRoom(page, `rm_menu_0${p}`);
        }
    }
    noProblems(page);
});

test("a wrong answer shakes and says no; a right answer is celebrated and leads to the next room",
     async (t) => {
    const {page} = await phone(t);
    await toMenu(page);
    await s.tapObject(page, "obj_numbers");
    await s.waitForRoom(page, "rm_find_room_01");
    await s.waitFrames(page, 5);

    const [wrong] = await s.instancesOf(page, "obj_alphabet_dump_a");
    await page.touchscreen.tap(wrong.page.x, wrong.page.y);
    await page.waitForFunction(() => window.tindlebox.played().includes("snd_no"));
    await s.waitFrames(page, 120);
    assert.equal(await page.evaluate(() => window.tindlebox.room()), "rm_find_room_01",
                 "a wrong answer stays");

    const released = await s.markRelease(page);
    await s.tapObject(page, "obj_alphabet_main_a");
    await page.waitForFunction(() => window.tindlebox.describe().instances
                                         .some((i) => i.object === "obj_particle_controller"));
    await s.screenshot(page, "right-answer-celebration");
    await s.waitForRoom(page, "rm_find_room_02");
    const moved = (await s.describe(page)).entered;
    const tapped = await released();
    // Counting the frame that sees the tap as the first, the room changes in the 110th.
    assert.equal(moved - tapped, 110, "frames from the tap to the next room");
    noProblems(page);
});

test("a piece dragged by touch onto its shadow fills it; one dropped elsewhere goes back",
     async (t) => {
    const {page} = await phone(t);
    await toMenu(page);
    for (const next of ["rm_menu_02", "rm_menu_03"]) {
        await s.tapObject(page, "obj_next_btn");
        await s.waitForRoom(page, next);
    }
    await s.tapObject(page, "obj_shadow_match");
    await s.waitForRoom(page, "rm_shadow_match_object_01");
    await s.waitFrames(page, 5);

    const [ant] = await s.instancesOf(page, "obj_ant_color");
    const [antShadow] = await s.instancesOf(page, "obj_ant_shadow");
    const [beeShadow] = await s.instancesOf(page, "obj_bee_shadow");
    const d = await s.describe(page);
    const px = (p) => [p.x * 2, p.y * 2];
    const before = await s.screenshot(page, "drag-before");
    const shadowPixel = before.at(...px(antShadow.page));
    // A shadow is the picture in one flat colour, #3b2a4a at 40% over the board (as on the desktop).
    const board = before.at(...px({x: antShadow.pageBox[0].x - 5, y: antShadow.page.y}));
    const flat = [0x3b, 0x2a, 0x4a].map((c, i) => 0.4 * c + 0.6 * board[i]);
    assert.ok(s.distance(shadowPixel, flat) < 12, `the shadow is flat: ${shadowPixel}, not ${flat}`);

    // Onto the wrong shadow: the piece goes back to where it started.
    await s.touchDrag(page, ant.page, beeShadow.page);
    await s.waitFrames(page, 5);
    const [back] = await s.instancesOf(page, "obj_ant_color");
    assert.ok(back && back.x === ant.x && back.y === ant.y, `the ant went back: ${JSON.stringify(back)}`);
    assert.equal((await s.instancesOf(page, "obj_bee_shadow")).length, 1, "the bee's shadow stays");

    // A drag the browser cancels half way (a system gesture) lets the piece go: it goes back.
    const [bee] = await s.instancesOf(page, "obj_bee_color");
    const cdp = await page.context().newCDPSession(page);
    const point = (p) => [{x: p.x, y: p.y, id: 3, radiusX: 4, radiusY: 4, force: 1}];
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point(bee.page)});
    for (let i = 1; i <= 6; i++)
        await cdp.send("Input.dispatchTouchEvent", {type: "touchMove",
                                                    touchPoints: point({x: bee.page.x + 10 * i, y: bee.page.y - 12 * i})});
    await s.waitFrames(page, 3);
    const [held] = await s.instancesOf(page, "obj_bee_color");
    assert.ok(held.x !== bee.x || held.y !== bee.y, "the bee follows the finger");
    await cdp.send("Input.dispatchTouchEvent", {type: "touchCancel", touchPoints: []});
    await cdp.detach();
    await s.waitFrames(page, 5);
    const [dropped] = await s.instancesOf(page, "obj_bee_color");
    assert.ok(dropped.x === bee.x && dropped.y === bee.y, `the bee went back: ${JSON.stringify(dropped)}`);

    await s.touchDrag(page, ant.page, antShadow.page);
    await s.waitFrames(page, 5);
    assert.equal((await s.instancesOf(page, "obj_ant_shadow")).length, 0, "the ant's shadow is filled");
    const [dummy] = await s.instancesOf(page, "obj_ant_dummy");
    assert.ok(dummy && dummy.x === antShadow.x && dummy.y === antShadow.y,
              "the ant now shows where its shadow was");
    const afterShot = await s.screenshot(page, "drag-after");
    // Where the flat shadow was, the ant's own colours show.
    const [l, tp, r, b] = antShadow.box;
    const toPx = (x, y) => [(d.letterbox.x + x * d.letterbox.scale) * 2, (d.letterbox.y + y * d.letterbox.scale) * 2];
    const beforeColours = before.colours(...toPx(l, tp), ...toPx(r, b));
    const afterColours = afterShot.colours(...toPx(l, tp), ...toPx(r, b));
    assert.ok(afterColours > beforeColours + 5,
              `the shadow (${beforeColours} colours) is filled in (${afterColours} colours)`);
    assert.ok(s.distance(shadowPixel, afterShot.at(...px(antShadow.page))) > 30,
              `the middle of the shadow changed: ${shadowPixel} -> ${afterShot.at(...px(antShadow.page))}`);
    noProblems(page);
});

test("a loading bar fills while the title's pictures come in, then the title shows", async (t) => {
    // A slow network: each picture takes a while.
    const slow = await s.serve(s.site, {delay: (p) => (p.startsWith("/content/pictures/") ? 400 : 0)});
    t.after(() => slow.close());
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    const page = await context.newPage();
    const problems = [];
    page.on("console", (m) => m.type() === "error" && problems.push(m.text()));
    await page.goto(slow.url);
    const width = () => page.evaluate(() => parseFloat(document.querySelector("#loading .fill").style.width) || 0);
    await page.waitForFunction(() => parseFloat(document.querySelector("#loading .fill").style.width) > 30,
                               null, {timeout: 10000, polling: 20});
    const part = await width();
    assert.ok(part < 100, `part way: ${part}%`);
    assert.equal(await page.evaluate(() => window.tindlebox === undefined), true, "no game yet");
    const shot = await s.screenshot(page, "loading");
    const bar = await page.locator("#loading .bar").boundingBox();
    const filled = shot.at((bar.x + 12) * 2, (bar.y + bar.height / 2) * 2);
    const empty = shot.at((bar.x + bar.width - 12) * 2, (bar.y + bar.height / 2) * 2);
    assert.ok(filled[1] > filled[0] + 60, `the filled part is green: ${filled}`);
    assert.deepEqual(empty, [255, 255, 255], "the rest is white");
    await page.waitForFunction(() => window.tindlebox && window.tindlebox.ready(), null, {timeout: 30000});
    assert.equal(await page.locator("#loading").isHidden(), true);
    assert.deepEqual(problems, []);
});

test("a browser too old for the module is told so at once, not to reload",
     async (t) => {
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    // A browser without WebAssembly's exceptions finds a module holding an exception tag invalid.
    await context.addInitScript(() => {
        const validate = WebAssembly.validate;
        WebAssembly.validate = (bytes) => {
            // The page's probe: a type section, then section 13 (tags) holding one tag.
            const b = new Uint8Array(bytes);
            if (b.length < 64 && b.includes(13)) return false;
            return validate(bytes);
        };
    });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForSelector("#loading .problem", {timeout: 10000});
    const told = await page.locator("#loading .problem").textContent();
    assert.match(told, /too old/);
    assert.match(told, /Safari 15\.2/);
    assert.doesNotMatch(told, /reload/);
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => window.tindlebox === undefined), true, "no game started");
    await s.screenshot(page, "too-old-browser");
});

test("only the first finger down plays; the page neither scrolls nor zooms", async (t) => {
    const {page} = await phone(t);
    const [play] = await s.instancesOf(page, "obj_play_btn");
    const cdp = await page.context().newCDPSession(page);
    const finger = (id, x, y) => ({x, y, id, radiusX: 4, radiusY: 4, force: 1});
    // A first finger rests on the sky; a second one taps the play button.
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [finger(1, 150, 100)]});
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart",
                                                touchPoints: [finger(1, 150, 100), finger(2, play.page.x, play.page.y)]});
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: [finger(1, 150, 100)]});
    await s.waitFrames(page, 70);
    assert.equal(await page.evaluate(() => window.tindlebox.room()), "rm_title", "the second finger is not seen");
    // A two-finger spread, as a pinch to zoom would be.
    for (let i = 1; i <= 8; i++)
        await cdp.send("Input.dispatchTouchEvent", {type: "touchMove",
                                                    touchPoints: [finger(1, 150 - 10 * i, 100 - 5 * i)]});
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
    await s.touchDrag(page, {x: 400, y: 400}, {x: 400, y: 50});
    await cdp.detach();
    assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1]);
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).userSelect), "none");
    // Then one finger alone plays.
    await page.touchscreen.tap(play.page.x, play.page.y);
    await s.waitForRoom(page, "rm_menu_01");
    noProblems(page);
});
