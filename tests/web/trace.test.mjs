// A tracing room played end to end in Debian's chromium, by touch as a child would: the
// finger goes down on each stroke's start dot and moves along it a little every frame; the
// ink follows, the letter says what it is for, and the room moves on. Touch on the canvas
// neither scrolls nor zooms the page while the child traces.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {after, before, test as nodeTest} from "node:test";

import * as s from "./support.mjs";

const test = (name, fn) => nodeTest(name, {timeout: 120000}, fn);

let browser, server;

before(async () => {
    assert.ok(fs.existsSync(path.join(s.site, "index.html")),
              `no built game in ${s.site}: cmake --preset web && cmake --build --preset web`);
    server = await s.serve(s.site);
    browser = await s.launch();
});

after(async () => {
    await browser?.close();
    await server?.close();
});

// The strokes of a tracing room, as the site's content holds them.
function strokesOf(room) {
    const game = JSON.parse(fs.readFileSync(path.join(s.site, "content/game.json"), "utf8"));
    const r = game.rooms.find((x) => x.name === room);
    return r.instances.find((i) => i.strokes).strokes;
}

const finger = (p) => [{x: p.x, y: p.y, id: 1, radiusX: 6, radiusY: 6, force: 1}];

// One stroke traced: down on its start, a move a frame (8 room pixels at a time), up at its end.
async function traceStroke(page, cdp, stroke) {
    const points = await page.evaluate((pts) => pts.map(([x, y]) => window.tindlebox.toPage(x, y)),
                                       s.alongStroke(stroke, 8));
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: finger(points[0])});
    for (const p of points.slice(1)) {
        await cdp.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: finger(p)});
        await page.waitForTimeout(16);
    }
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
    await s.waitFrames(page, 3);
}

const inkOf = async (page) => (await s.instancesOf(page, "obj_trace_ink")).length;
const viewport = (page) => page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);

test("a letter traced by touch, a move a frame, is inked stroke by stroke, says what it is for " +
     "and moves on; the page neither scrolls nor zooms", async (t) => {
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const page = await s.open(context, server.url);
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01");
    for (const [button, next] of [["obj_next_btn", "rm_menu_02"], ["obj_next_btn", "rm_menu_03"],
                                  ["obj_menu_more_btn", "rm_menu_04"],
                                  ["obj_trace_letters", "rm_trace_upper_a"]]) {
        await s.tapObject(page, button);
        await s.waitForRoom(page, next);
    }
    // The prompt has been said before the child starts.
    await page.waitForFunction(() => window.tindlebox.played().includes("snd_a"), null, {timeout: 10000});
    const heard = (await page.evaluate(() => window.tindlebox.played())).length;

    const strokes = strokesOf("rm_trace_upper_a");
    assert.equal(strokes.length, 3);
    const cdp = await context.newCDPSession(page);
    t.after(() => cdp.detach().catch(() => {}));
    let ink = 0;
    for (const [k, stroke] of strokes.entries()) {
        await traceStroke(page, cdp, stroke);
        const now = await inkOf(page);
        assert.ok(now > ink + 5, `stroke ${k + 1} is inked (${ink} ink dots, then ${now})`);
        ink = now;
        if (k === 0) {
            // Half way, a second finger spreads as a pinch would, then lifts.
            const two = (d) => [{x: 200 - d, y: 200, id: 1, radiusX: 6, radiusY: 6, force: 1},
                                {x: 300 + d, y: 240, id: 2, radiusX: 6, radiusY: 6, force: 1}];
            await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: two(0)});
            for (let d = 10; d <= 80; d += 10)
                await cdp.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: two(d)});
            await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
            assert.deepEqual(await viewport(page), [0, 0, 1], "a pinch on the canvas zooms nothing");
        }
        if (k < strokes.length - 1)
            assert.equal(await page.evaluate(() => window.tindlebox.room()), "rm_trace_upper_a",
                         `still tracing after stroke ${k + 1}`);
    }
    assert.deepEqual(await viewport(page), [0, 0, 1], "tracing scrolls and zooms nothing");
    await s.screenshot(page, "trace-upper-a-done");
    // "A is for apple", then the praise, then the next letter.
    await s.waitForRoom(page, "rm_trace_upper_b", 15000);
    const said = (await page.evaluate(() => window.tindlebox.played())).slice(heard);
    const order = ["snd_a", "snd_is_for", "snd_apple"].map((n) => said.indexOf(n));
    assert.ok(order.every((i) => i >= 0) && order[0] < order[1] && order[1] < order[2],
              `said after the tracing: ${said.join(" ")}`);
    assert.deepEqual(page.problems, [], "the page met errors");
});
