// The web game on real phones and tablets: a first visit over a slow mobile link (400 kbit/s,
// 400 ms round trips, for the page and its service worker), a room at rest on a slow phone (the
// CPU slowed 6x), a phone held upright, and a new build arriving. The measured times and sizes go
// to build/web-test-artifacts/phones-*.json (scripts/bench-web holds them against the goals in
// docs/performance-web.md); what is asserted is what does not depend on the machine's speed: the
// order in which things come, counted in files and bytes, never a time.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {after, before, test as nodeTest} from "node:test";

import * as s from "./support.mjs";

const {servedBytes} = await import(path.join(s.root, "app/web/serve.mjs"));

// A test that hangs fails instead of holding up the whole run.
const test = (name, fn) => nodeTest(name, {timeout: 300000}, fn);

let browser;

before(async () => {
    browser = await s.launch();
});

after(async () => {
    await browser?.close();
});

function siteFiles(dir = s.site) {
    const out = [];
    for (const e of fs.readdirSync(dir, {withFileTypes: true})) {
        const full = path.join(dir, e.name);
        if (e.isDirectory()) out.push(...siteFiles(full));
        else if (!e.name.startsWith(".")) out.push(path.relative(s.site, full));
    }
    return out;
}

const record = (name, figures) =>
    fs.writeFileSync(path.join(s.artifacts, `phones-${name}.json`), JSON.stringify(figures, null, 2));

const roomNow = (page) => page.evaluate(() => window.tindlebox.room());

// Taps an object as soon as it is there, and waits for the room it leads to.
async function go(page, object, room) {
    await page.waitForFunction((o) => window.tindlebox.describe().instances.some((i) => i.object === o),
                               object, {timeout: 20000});
    await s.tapObject(page, object);
    await page.waitForFunction((r) => window.tindlebox.room().startsWith(r), room, {timeout: 20000});
}

// The road of the measurements: the menus, a room that shows one picture at several sizes, back
// to the menu, another such room.
async function playRoad(page) {
    await go(page, "obj_play_btn", "rm_menu_01");
    await go(page, "obj_next_btn", "rm_menu_02");
    await go(page, "obj_biggest_smallest", "rm_biggest_smallest");
    const close = (await s.describe(page)).instances.find((i) => i.object.startsWith("obj_close_btn"));
    await go(page, close.object, "rm_menu_0");
    if ((await roomNow(page)) !== "rm_menu_02") await go(page, "obj_next_btn", "rm_menu_02");
    await go(page, "obj_opposite", "rm_oppisite");
}

for (const [size, options] of Object.entries(s.SIZES)) {
    test(`${size}: a first visit over a slow link shows the title and each room's pictures soon, and sends each file once`,
         async (t) => {
        const server = await s.serve(s.site);
        t.after(() => server.close());
        const context = await browser.newContext(options);
        t.after(() => context.close());
        await s.stayHome(context, server.url);
        const page = await context.newPage();
        const problems = [];
        page.on("console", (m) => m.type() === "error" && problems.push(m.text()));
        page.on("pageerror", (e) => problems.push(e.message));
        const fast = await s.slowLink(browser, page);
        t.after(fast);
        await page.goto(server.url);
        await page.waitForFunction(() => window.tindlebox && window.tindlebox.ready(), null,
                                   {timeout: 60000, polling: 50});
        const [origin, title] = await page.evaluate(() => [performance.timeOrigin, performance.now()]);
        // A child who taps play at once, and on through the rooms.
        await playRoad(page);
        await page.waitForFunction(() => window.tindlebox.entries().every((e) => e.ready !== null), null,
                                   {timeout: 60000, polling: 100});
        const entries = await page.evaluate(() => window.tindlebox.entries());
        // Then the offline copy fills in behind.
        const cached = await s.untilCached(page, 270000);
        const filled = await page.evaluate(() => performance.now());

        const files = siteFiles();
        const whole = files.reduce((n, f) => n + servedBytes(path.join(s.site, f)), 0);
        const sent = server.requests.reduce((n, r) => n + r.bytes, 0);
        const asked = new Map();
        for (const r of server.requests.filter((q) => q.status === 200))
            asked.set(r.path, (asked.get(r.path) || 0) + 1);
        const twice = [...asked].filter(([, n]) => n > 1).map(([p]) => p);
        // What the server answered between two moments of the page (its performance.now()).
        const answered = (from, to) => server.requests.filter((r) => r.at > origin + from && r.at <= origin + to);
        const sentAtTitle = answered(-Infinity, title).reduce((n, r) => n + r.bytes, 0);
        // The other files the server answered from a room's entry until the last of its pictures
        // went out (none, when they had all come before).
        const othersWhileWaiting = async (e) => {
            const own = new Set((await page.evaluate((r) => window.tindlebox.roomPictures(r), e.room))
                .map((f) => `/${f}`));
            const since = answered(e.entered, Infinity);
            const last = since.findLastIndex((r) => own.has(r.path));
            return since.slice(0, last + 1).filter((r) => !own.has(r.path)).length;
        };
        const rooms = [];
        for (const e of entries)
            rooms.push({room: e.room, pictures: e.pictures, ms: Math.round(e.ready - e.entered),
                        others_while_waiting: await othersWhileWaiting(e)});
        const figures = {
            size, link: "400 kbit/s, 400 ms", title_ms: Math.round(title), sent_at_title_bytes: sentAtTitle,
            rooms,
            slowest_room_ms: Math.max(...rooms.map((r) => r.ms)), offline_copy_ms: Math.round(filled),
            whole_bytes: whole, sent_bytes: sent, sent_ratio: +(sent / whole).toFixed(3),
            requests: server.requests.length,
            revalidated: server.requests.filter((r) => r.status === 304).length, sent_twice: twice,
        };
        record(`first-visit-${size}`, figures);
        t.diagnostic(JSON.stringify(figures));

        assert.equal(cached.held, cached.files);
        assert.ok(whole <= 1.6e6, `the whole game packs to ${whole} bytes`);
        assert.deepEqual(twice, [], "no file is sent twice");
        assert.ok(sent <= 1.05 * whole, `a first visit sends ${sent} bytes of ${whole}`);
        // The title waits for its own files alone, not for the offline copy: it runs with about a
        // sixth of the game sent (what it needs, and the first of the copy coming behind).
        assert.ok(sentAtTitle < whole / 4, `${sentAtTitle} bytes of ${whole} sent before the title ran`);
        // A room's pictures never queue behind the offline copy: before the last of them goes
        // out, the server answers only the few files already on their way when the room was
        // entered and the next room's, not the copy's hundreds.
        for (const r of rooms)
            assert.ok(r.others_while_waiting < files.length / 10,
                      `room ${r.room}: ${r.others_while_waiting} other files went out before its pictures`);
        assert.deepEqual(problems, []);
    });

    test(`${size}: a room at rest makes no bitmaps and draws nothing, and the page is nearly idle with the CPU slowed 6x`,
         async (t) => {
        const server = await s.serve(s.site);
        t.after(() => server.close());
        const context = await browser.newContext(options);
        t.after(() => context.close());
        await s.stayHome(context, server.url);
        const page = await s.open(context, server.url);
        const cdp = await context.newCDPSession(page);
        // At rest: the offline copy is complete, nothing is coming.
        await s.untilCached(page, 120000);
        const rest = {};
        const measure = async (name) => {
            // Once the prompt has spoken and every picture is in.
            await page.waitForFunction(() => window.tindlebox.entries().at(-1).ready !== null, null,
                                       {timeout: 20000});
            await page.waitForTimeout(4000);
            await cdp.send("Emulation.setCPUThrottlingRate", {rate: 6});
            const before = await page.evaluate(() => ({...window.tindlebox.drawing(),
                                                       frame: window.tindlebox.frame()}));
            // A shared machine lends the page's process out now and then: the busy share is the
            // median of three windows of 3 s.
            const windows = [];
            for (let i = 0; i < 3; i++) windows.push(await s.busyFraction(page, 3000));
            const busy = [...windows].sort((a, b) => a - b)[1];
            const after = await page.evaluate(() => ({...window.tindlebox.drawing(),
                                                      frame: window.tindlebox.frame()}));
            const resting = (await s.describe(page)).resting;
            await cdp.send("Emulation.setCPUThrottlingRate", {rate: 1});
            const seconds = 9;
            rest[name] = {room: await roomNow(page), busy: +busy.toFixed(4),
                          busy_windows: windows.map((w) => +w.toFixed(4)),
                          bitmaps_per_second: (after.made - before.made) / seconds,
                          frames_drawn: after.drawn - before.drawn,
                          frames_drawn_in_part: after.partial - before.partial,
                          game_frames: after.frame - before.frame, resting,
                          bitmaps_held: after.held, bitmap_bytes: after.bytes};
        };
        await measure("title");
        await go(page, "obj_play_btn", "rm_menu_01");
        await go(page, "obj_next_btn", "rm_menu_02");
        await measure("menu");
        await go(page, "obj_biggest_smallest", "rm_biggest_smallest");
        await measure("biggest and smallest");
        const close = (await s.describe(page)).instances.find((i) => i.object.startsWith("obj_close_btn"));
        await go(page, close.object, "rm_menu_0");
        if ((await roomNow(page)) !== "rm_menu_02") await go(page, "obj_next_btn", "rm_menu_02");
        await go(page, "obj_opposite", "rm_oppisite");
        await measure("opposites");
        await s.screenshot(page, `${size}-opposites-side-bars`);
        record(`at-rest-${size}`, rest);
        t.diagnostic(JSON.stringify(rest));
        for (const [name, r] of Object.entries(rest)) {
            assert.equal(r.bitmaps_per_second, 0, `${name}: no new bitmaps at rest`);
            assert.ok(r.game_frames > 20, `${name}: the game runs on (${r.game_frames} frames)`);
            // Rooms with nothing moving draw nothing and ask for no refreshes, so that the page is
            // nearly idle (the goal, 5%, is in docs/performance-web.md). A shared machine moves
            // single figures, and the title, drawn only where its sleeper breathes, is no longer
            // far busier than a still room to hold them against: asserted is that a still room
            // rests (asks for no refreshes), and that the title's breath is drawn in part.
            if (name === "title") {
                assert.ok(r.frames_drawn > 0, "the title's sleeper is still drawn");
                assert.ok(r.frames_drawn_in_part > 0, "the title's sleeper is drawn only where it breathes");
            } else {
                assert.equal(r.frames_drawn, 0, `${name}: nothing drawn again at rest`);
                assert.equal(r.resting, true, `${name}: at rest, no refreshes asked for`);
            }
        }
        assert.deepEqual(page.problems, []);
    });
}

// The game on a page of its own server, in a fresh context of these options, until the test ends.
async function openOwn(t, options) {
    const server = await s.serve(s.site);
    t.after(() => server.close());
    const context = await browser.newContext(options);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    return {server, page: await s.open(context, server.url)};
}

test("the page names what the title shows as preload hints, exactly those files, and asks for the tab's icon only after the title",
     async (t) => {
    const {server, page} = await openOwn(t, s.SIZES.phone);
    const local = (u) => decodeURIComponent(new URL(u).pathname.slice(1));
    const hinted = (await page.evaluate(() => [...document.querySelectorAll("link[rel=preload]")]
        .map((l) => l.href))).map(local);
    const titleFiles = (await page.evaluate(() => window.tindlebox.firstFiles())).map(local)
        .filter((f) => f.startsWith("content/pictures/") || f.startsWith("sounds/"));
    assert.ok(titleFiles.length >= 3, `the title waited for ${JSON.stringify(titleFiles)}`);
    assert.deepEqual(hinted.filter((f) => f.startsWith("content/pictures/") || f.startsWith("sounds/")).sort(),
                     [...new Set(titleFiles)].sort(), "the hints name what the title waited for");
    assert.deepEqual(hinted.filter((f) => !titleFiles.includes(f)).sort(),
                     ["content/game.json", "tindlebox.wasm"]);
    // Each hinted file went out once: the page's own fetch took the preloaded answer.
    for (const f of hinted)
        assert.equal(server.requests.filter((r) => r.path === `/${f}` && r.status === 200).length, 1, `${f} asked for once`);
    const icon = "icons/icon-192.png";
    assert.ok(!(await page.evaluate(() => window.tindlebox.firstFiles())).map(local).includes(icon),
              "the tab's icon is not in the way of the title");
    await page.waitForFunction(() => document.getElementById("tab-icon").href.endsWith("icons/icon-192.png"));
    assert.deepEqual(page.problems, []);
});

test("a phone held upright pauses under a picture of a phone turning; turned back, it plays on", async (t) => {
    const {page} = await openOwn(t, s.SIZES.phone);
    await go(page, "obj_play_btn", "rm_menu_01");
    await page.waitForFunction(() => window.tindlebox.audio() === "running");
    const shot = await s.screenshot(page, "phone-menu-side-bars");
    // The bars beside the room carry its background on (the side bars of a 20:9 phone).
    const d = await s.describe(page);
    const edge = d.letterbox.x * 2.625;
    assert.ok(edge > 50, `bars at the sides: ${JSON.stringify(d.letterbox)}`);
    for (const y of [100, 500, 1000])
        assert.ok(s.distance(shot.at(10, y), shot.at(edge + 4, y)) < 24,
                  `the left bar at ${y} (${shot.at(10, y)}) continues the room (${shot.at(edge + 4, y)})`);

    await page.setViewportSize({width: 412, height: 915});
    await page.waitForFunction(() => window.tindlebox.upright());
    assert.equal(await page.locator("#turn").isVisible(), true, "the turn picture shows");
    await page.waitForTimeout(1200);
    await s.screenshot(page, "turn-your-phone");
    const frame = await page.evaluate(() => window.tindlebox.frame());
    await page.waitForTimeout(1000);
    const d2 = await s.describe(page);
    assert.equal(d2.frame, frame, "no frames run while upright");
    assert.equal(d2.paused, true);
    assert.equal(await page.evaluate(() => window.tindlebox.audio()), "suspended", "sound paused");

    await page.setViewportSize({width: 915, height: 412});
    await page.waitForFunction(() => !window.tindlebox.upright());
    assert.equal(await page.locator("#turn").isHidden(), true);
    await page.waitForFunction(() => window.tindlebox.audio() === "running");
    await s.waitFrames(page, 30);
    assert.equal(await roomNow(page), "rm_menu_01", "the game goes on where it was");
    await go(page, "obj_numbers", "rm_find_room_01");
    assert.deepEqual(page.problems, []);
});

test("a tablet held upright plays on, the bars above and below carrying the room's background", async (t) => {
    const {page} = await openOwn(t, {...s.SIZES.tablet, viewport: {width: 1024, height: 1366}});
    assert.equal(await page.evaluate(() => window.tindlebox.upright()), false);
    assert.equal(await page.locator("#turn").isHidden(), true);
    await s.waitFrames(page, 30);
    const d = await s.describe(page);
    const top = d.letterbox.y * 2;
    assert.ok(top > 100, `bars above and below: ${JSON.stringify(d.letterbox)}`);
    const shot = await s.screenshot(page, "tablet-upright-bars");
    for (const x of [200, 1000, 1800])
        assert.ok(s.distance(shot.at(x, 10), shot.at(x, top + 4)) < 24,
                  `the bar above at ${x} (${shot.at(x, 10)}) continues the room (${shot.at(x, top + 4)})`);
    await go(page, "obj_play_btn", "rm_menu_01");
    assert.deepEqual(page.problems, []);
});
