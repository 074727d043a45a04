// The game's screens at the sizes children and grown-ups hold them: a phone held sideways, a
// tablet either way up and a laptop's window. With house ads on, nothing a child touches lies
// under the banner; the grown-ups' screens fit, read and take touch.
import assert from "node:assert/strict";
import {after, before, test as nodeTest} from "node:test";

import * as s from "./support.mjs";

const test = (name, fn) => nodeTest(name, {timeout: 180000}, fn);

let browser, server;

before(async () => {
    server = await s.serve(s.site);
    browser = await s.launch();
});

after(async () => {
    await browser?.close();
    await server?.close();
});

const SCREENS = {
    phone: s.SIZES.phone,
    tablet: s.SIZES.tablet,
    upright: {...s.SIZES.tablet, viewport: {width: 1024, height: 1366}},
    laptop: {viewport: {width: 1280, height: 800}, deviceScaleFactor: 1},
};

const overlaps = (a, b) =>
    a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// Every thing of the room on show, as a box in CSS pixels, less a hundredth of a pixel of
// rounding all round; the part inside the room only.
async function thingsOnShow(page) {
    return page.evaluate(() => {
        const d = window.tindlebox.describe();
        const room = [d.width, d.height];
        return d.instances.filter((i) => i.box).map((i) => {
            const [l, t, r, b] = i.box;
            const a = window.tindlebox.toPage(Math.max(0, l), Math.max(0, t));
            const z = window.tindlebox.toPage(Math.min(room[0], r), Math.min(room[1], b));
            return {object: i.object, x: a.x + 0.01, y: a.y + 0.01, width: z.x - a.x - 0.02,
                    height: z.y - a.y - 0.02};
        }).filter((b) => b.width > 0 && b.height > 0);
    });
}

// Presses the object where a finger (or the laptop's mouse) would.
async function press(page, object, touch) {
    const [first] = await s.instancesOf(page, object);
    if (!first) throw new Error(`no ${object} in ${await page.evaluate(() => window.tindlebox.room())}`);
    if (touch) await page.touchscreen.tap(first.page.x, first.page.y);
    else await page.mouse.click(first.page.x, first.page.y);
}

for (const [name, screen] of Object.entries(SCREENS)) {
    test(`with house ads on the ${name}, nothing of the title or the menus lies under the banner`,
         async (t) => {
        const context = await browser.newContext(screen);
        t.after(() => context.close());
        await s.stayHome(context, server.url);
        const page = await s.open(context, server.url + "?ads=house");
        const touch = !!screen.hasTouch;
        const viewport = screen.viewport;
        const seen = [];
        // The banner, if it shows: a phone banner's size on an edge, and nothing of the room
        // under it; every button of the room is the canvas's to take, not the banner's.
        const look = async (room) => {
            await s.waitForRoom(page, room);
            await s.waitFrames(page, 40);
            const banner = await page.locator("#banner");
            if (await banner.isHidden()) return;
            seen.push(room);
            const box = await banner.boundingBox();
            assert.ok(Math.abs(box.width - 320) < 1 && Math.abs(box.height - 50) < 1, JSON.stringify(box));
            assert.ok(box.y < 1 || Math.abs(box.y + box.height - viewport.height) < 1, JSON.stringify(box));
            for (const thing of await thingsOnShow(page)) {
                assert.ok(!overlaps(thing, box), `${room}: ${thing.object} ${JSON.stringify(thing)} under ${JSON.stringify(box)}`);
                const at = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.id,
                                               [thing.x + thing.width / 2, thing.y + thing.height / 2]);
                assert.equal(at, "game", `${room}: ${thing.object} is covered`);
            }
            await s.screenshot(page, `banner-${name}-${room}`);
        };
        await look("rm_title");
        await press(page, "obj_play_btn", touch);
        await look("rm_menu_01");
        await press(page, "obj_next_btn", touch);
        await look("rm_menu_02");
        await press(page, "obj_next_btn", touch);
        await look("rm_menu_03");
        await press(page, "obj_menu_close", touch);
        await look("rm_main_menu");
        assert.ok(seen.includes("rm_menu_01"), `the banner showed on ${seen}`);
        assert.deepEqual(page.problems, []);
    });
}
