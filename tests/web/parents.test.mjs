// The parents' corner in the real page: after a played session (a number question answered
// wrong then right, a second one right at once) the parents' button on the main menu puts up
// the gate, and the two numbers typed open the corner; a setting chosen applies at once and is
// kept in the page's storage; the progress shows the played activity's bar and the hardest room,
// also after a reload; a damaged settings text gives the defaults and is kept aside.
// Screenshots of both pages go to the test artifacts.
import assert from "node:assert/strict";
import {after, before, test as nodeTest} from "node:test";

import * as s from "./support.mjs";

const test = (name, fn, timeout = 120000) => nodeTest(name, {timeout}, fn);

let browser, server;
before(async () => ({browser, server} = await s.setUp()));
after(() => s.tearDown({browser, server}));

const corner = (page) => page.evaluate(() => window.tindlebox.corner());

async function openCorner(page) {
    if ((await page.evaluate(() => window.tindlebox.room())) !== "rm_main_menu") {
        await s.tapObject(page, "obj_play_btn");
        await s.waitForRoom(page, "rm_menu_01");
        // With house ads the banner comes 30 frames into the menu and the room moves above it:
        // the button is tapped where it then stands.
        await s.waitFrames(page, 40);
        await s.tapObject(page, "obj_menu_close");
        await s.waitForRoom(page, "rm_main_menu");
    }
    await s.tapObject(page, "obj_parents_btn");
    await page.waitForFunction(() => window.tindlebox.gate().up, null, {timeout: 5000});
    assert.equal(await page.locator("#gate-title").textContent(), "Parents' corner");
    for (let stage = 0; stage < 2; stage++) await s.typeGateNumber(page);
    await page.waitForFunction(() => window.tindlebox.corner().up, null, {timeout: 5000});
}

async function playSession(page) {
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01");
    await s.tapObject(page, "obj_numbers");
    await s.waitForRoom(page, "rm_find_room_01");
    await s.waitFrames(page, 10);
    await s.tapObject(page, "obj_alphabet_dump_a");  // a wrong number
    await s.waitFrames(page, 30);
    await s.tapObject(page, "obj_alphabet_main_a");
    await s.waitForRoom(page, "rm_find_room_02");
    await s.waitFrames(page, 10);
    await s.tapObject(page, "obj_alphabet_main_a");
    await s.waitForRoom(page, "rm_find_room_03");
    await s.tapObject(page, "obj_close_btn_1");
    await s.waitForRoom(page, "rm_menu_01");
    await s.tapObject(page, "obj_menu_close");
    await s.waitForRoom(page, "rm_main_menu");
}

const kept = (page, name) => page.evaluate((n) => localStorage.getItem(`tindlebox/${n}`), name);
const chosenWord = (page, row) =>
    page.locator(`#parents-settings .row:nth-child(${row + 1}) button[aria-pressed=true]`).textContent();

test("the corner shows a played session's progress and keeps a setting", async (t) => {
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const page = await s.open(context, server.url);
    await playSession(page);
    await openCorner(page);

    // Settings: the defaults (the tap that passed the gate chose nothing beneath it), then the
    // voice at 25% at once, kept.
    assert.deepEqual(await Promise.all([0, 1, 2, 3].map((r) => chosenWord(page, r))),
                     ["100%", "100%", "15 s", "Shown"]);
    assert.deepEqual(await page.evaluate(() => window.tindlebox.volumes()), [1, 1]);
    await page.locator("#parents-settings .row:nth-child(1) button", {hasText: "25%"}).tap();
    assert.equal(await chosenWord(page, 0), "25%");
    assert.deepEqual(await page.evaluate(() => window.tindlebox.volumes()), [0.25, 1]);
    assert.equal(JSON.parse(await kept(page, "settings.json")).voice_volume, 25);
    await s.screenshot(page, "parents-corner-settings");

    // Progress: "Find the number", two rooms finished of its 50, one at the first try; its bar
    // drawn; the totals over every activity.
    await page.locator("#parents-tab-progress").tap();
    const numbers = page.locator('#parents-progress li[data-activity="Find the number"]');
    assert.match(await numbers.locator(".figures").textContent(), /^2 of 50 · \d+ [A-Z][a-z]{2}$/);
    assert.match(await page.locator("#parents-progress .totals").textContent(),
                 /^2 of \d{3} rooms finished, 1 of them right at the first try$/);
    const bar = await numbers.locator(".track").boundingBox();
    const first = await numbers.locator(".first").boundingBox();
    const all = await numbers.locator(".all").boundingBox();
    assert.ok(Math.abs(all.width - bar.width) < 1, "the most played activity fills its track");
    assert.ok(Math.abs(first.width - bar.width / 2) < 1, "half of it right at the first try");
    const letters = page.locator('#parents-progress li[data-activity="Find the letter"]');
    assert.equal((await letters.locator(".all").boundingBox())?.width ?? 0, 0);
    assert.equal(await page.locator("#parents-progress .hardest li").first().textContent(),
                 "Find the number: 1 (1 wrong)");
    const shot = await s.screenshot(page, "parents-corner-progress");
    // The green of the first tries at the bar's start, in device pixels.
    const [r, g, b] = shot.at((bar.x + 4) * 2, (bar.y + bar.height / 2) * 2);
    assert.ok(s.distance([r, g, b], [0x2e, 0x7d, 0x32]) < 30, `bar colour ${[r, g, b]}`);
    const progress = JSON.parse(await kept(page, "progress.json"));
    assert.deepEqual(progress.activities.rm_find_room_01.finished, 2);

    // Escape leaves the corner; a reload finds both again.
    await page.keyboard.press("Escape");
    assert.equal((await corner(page)).up, false);
    await page.reload();
    await page.waitForFunction(() => window.tindlebox && window.tindlebox.ready(), null, {timeout: 30000});
    assert.deepEqual(await page.evaluate(() => window.tindlebox.volumes()), [0.25, 1]);
    await openCorner(page);
    assert.equal(await chosenWord(page, 0), "25%");
    const state = (await corner(page)).state;
    assert.deepEqual(state.activities[0], {...state.activities[0], finished: 2, first_try: 1});
    assert.deepEqual(page.problems, []);
});

test("a damaged settings text gives the defaults and is kept aside", async (t) => {
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    await context.addInitScript(() => {
        if (!sessionStorage.getItem("damaged")) {
            sessionStorage.setItem("damaged", "1");
            localStorage.setItem("tindlebox/settings.json", '{"voice_volume": 5');
        }
    });
    const warnings = [];
    const page = await context.newPage();
    page.on("console", (m) => m.type() === "warning" && warnings.push(m.text()));
    await page.goto(server.url);
    await page.waitForFunction(() => window.tindlebox && window.tindlebox.ready(), null, {timeout: 30000});
    assert.deepEqual(await page.evaluate(() => window.tindlebox.volumes()), [1, 1]);
    assert.equal(await kept(page, "settings.json"), null);
    assert.equal(await kept(page, "settings.json.damaged-1"), '{"voice_volume": 5');
    assert.deepEqual(warnings.filter((w) => w.startsWith("tindlebox:")), [
        "tindlebox: settings.json is damaged: kept aside as settings.json.damaged-1; the defaults are used",
    ]);
    // The game plays on.
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01");
});

test("full-screen ads kept away: no interstitial while the switch is on, one again once it is off",
     async (t) => {
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const page = await s.open(context, server.url + "?ads=house");
    const card = () => page.evaluate(() => !document.getElementById("interstitial").hidden);
    await openCorner(page);
    await page.locator("#parents-settings .row:nth-child(4) button", {hasText: "Kept away"}).tap();
    assert.equal(await chosenWord(page, 3), "Kept away");
    await page.keyboard.press("Escape");

    // The SDK has held an interstitial since the title: the first question would show it.
    await s.tapObject(page, "obj_close_btn_1");
    await s.waitForRoom(page, "rm_menu_01");
    await page.waitForFunction(() => !document.getElementById("banner").hidden, null, {timeout: 5000});
    await s.tapObject(page, "obj_numbers");
    await s.waitForRoom(page, "rm_find_room_01");
    await s.waitFrames(page, 60);
    assert.equal(await card(), false, "no interstitial while full-screen ads are kept away");

    // Shown again: the next question shows the one the SDK holds.
    await s.tapObject(page, "obj_close_btn_1");
    await s.waitForRoom(page, "rm_menu_01");
    await s.tapObject(page, "obj_menu_close");
    await s.waitForRoom(page, "rm_main_menu");
    await openCorner(page);
    await page.locator("#parents-settings .row:nth-child(4) button", {hasText: "Shown"}).tap();
    await page.keyboard.press("Escape");
    await s.tapObject(page, "obj_close_btn_1");
    await s.waitForRoom(page, "rm_menu_01");
    await s.tapObject(page, "obj_numbers");
    await s.waitForRoom(page, "rm_find_room_01");
    await page.waitForFunction(() => !document.getElementById("interstitial").hidden, null, {timeout: 5000});
    assert.deepEqual(page.problems, []);
});

test("the say-again wait a parent chooses is the one the game keeps", async (t) => {
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const page = await s.open(context, server.url);
    await openCorner(page);
    await page.locator("#parents-settings .row:nth-child(3) button", {hasText: "10 s"}).tap();
    assert.equal(await chosenWord(page, 2), "10 s");
    await page.keyboard.press("Escape");
    await s.tapObject(page, "obj_close_btn_1");
    await s.waitForRoom(page, "rm_menu_01");
    await s.tapObject(page, "obj_numbers");
    await s.waitForRoom(page, "rm_find_room_01");
    // The room says its question (frames 10 and 75); then, nothing pressed, 10 s (600 frames)
    // after its last sound it is said again, where the game's own wait, 15 s, would not yet.
    const said = () => page.evaluate(
        () => window.tindlebox.played().filter((n) => n === "snd_lets_find_the_number").length);
    await s.waitFrames(page, 100);
    const before = await said();
    await s.waitFrames(page, 700);
    assert.equal((await said()) - before, 1, "the question said once more, after 10 s");
});
