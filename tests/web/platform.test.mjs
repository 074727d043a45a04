// The web game's dealings with the browser: the parental gate before the store page and the
// share link, the frame rate whatever the display does, rotation and resizing, and sound while
// the page is hidden.
import assert from "node:assert/strict";
import {after, before, test as nodeTest} from "node:test";

import * as s from "./support.mjs";

// A test that hangs fails instead of holding up the whole run.
const test = (name, fn) => nodeTest(name, {timeout: 120000}, fn);

let browser, server;
before(async () => ({browser, server} = await s.setUp()));
after(() => s.tearDown({browser, server}));

async function phone(t, options = {}) {
    const context = await browser.newContext({...s.PHONE, ...options});
    const refused = await s.stayHome(context, server.url);
    const page = await s.open(context, server.url);
    t.after(() => context.close());
    return {context, page, refused};
}

const gate = (page) => page.evaluate(() => window.tindlebox.gate());

async function toMainMenu(page) {
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01");
    await s.tapObject(page, "obj_menu_close");
    await s.waitForRoom(page, "rm_main_menu");
}

async function askGate(page, button) {
    await s.tapObject(page, button);
    await page.waitForFunction(() => window.tindlebox.gate().up, null, {timeout: 5000});
    assert.equal(await page.locator("#gate").isVisible(), true);
}

test("the rate button opens the store page only past the parental gate, and the game runs on",
     async (t) => {
    const {context, page, refused} = await phone(t);
    const popups = [];
    context.on("page", (p) => popups.push(p));
    await toMainMenu(page);

    await askGate(page, "obj_rating_btn");
    assert.equal((await gate(page)).stage, "first");
    await s.screenshot(page, "gate-first");
    const frame = await page.evaluate(() => window.tindlebox.frame());
    // A finger held on a key types one digit, however long it stays.
    const keys = await page.locator("#gate .keys button").allTextContents();
    await s.touchHold(page, await s.centreOf(page, "#gate .keys button >> nth=3"), 1500);
    assert.equal((await gate(page)).typed, keys[3], "one digit");
    assert.ok(await page.evaluate(() => window.tindlebox.frame()) > frame + 30,
              "the game keeps running under the gate");
    // A child's taps on the game underneath do not reach it.
    await page.touchscreen.tap(20, 20);
    assert.equal(await page.evaluate(() => window.tindlebox.room()), "rm_main_menu");
    // The close control lets the request go.
    await page.locator("#gate .close").tap();
    assert.equal((await gate(page)).up, false);

    // A wrong number asks another; the first number right asks the second.
    await askGate(page, "obj_rating_btn");
    const asked = s.readNumber(await page.locator("#gate .prompt").textContent());
    const wrong = String(asked === 98 ? 87 : 98);
    for (const digit of wrong) {
        const now = await page.locator("#gate .keys button").allTextContents();
        await page.locator(`#gate .keys button >> nth=${now.indexOf(digit)}`).tap();
    }
    let state = await gate(page);
    assert.equal(state.up, true);
    assert.equal(state.wrong, 1);
    assert.match(state.prompt, /^Not quite\. Type the number /);
    await s.typeGateNumber(page);
    state = await gate(page);
    assert.equal(state.stage, "second");
    assert.match(await page.locator("#gate .prompt").textContent(), /^Now type the number /);
    await s.screenshot(page, "gate-second");
    await page.waitForTimeout(300);
    assert.equal(popups.length, 0, "nothing opened");

    // The second number right opens the store page.
    await s.typeGateNumber(page);
    await context.waitForEvent("page", {timeout: 5000}).catch(() => {});
    await page.waitForTimeout(300);
    assert.equal(popups.length, 1, "one window opened");
    assert.equal((await gate(page)).up, false);
    assert.ok(refused.some((u) => u === "https://play.google.com/store/apps/details?id=com.velmora.tindlebox&hl=en"),
              `the store page was asked for: ${refused}`);
    assert.deepEqual(page.problems, []);
});

test("the share button hands the link on past the gate: to the clipboard where there is no share sheet",
     async (t) => {
    const {context, page} = await phone(t);
    await context.grantPermissions(["clipboard-read", "clipboard-write"], {origin: server.url});
    assert.equal(await page.evaluate(() => "share" in navigator), false, "this browser has no share sheet");
    await toMainMenu(page);
    await askGate(page, "obj_share_btn");
    await s.passGate(page);
    await page.waitForFunction(() => !document.getElementById("note").hidden);
    assert.equal(await page.locator("#note").textContent(), "Link copied");
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
                 "https://play.google.com/store/apps/details?id=com.velmora.tindlebox");
    assert.deepEqual(page.problems, []);
});

test("the game runs at the room speed, and after a stall goes on instead of racing", async (t) => {
    const {page} = await phone(t);
    await s.waitFrames(page, 30);
    // From here the page's clock is the test's: the display refreshes every 16 ms of it (62.5
    // times a second, a little faster than the room's 60 frames), and time moves only when the
    // test moves it, however busy the machine is.
    await page.clock.install();
    await page.clock.pauseAt(await page.evaluate(() => Date.now() + 100));
    const frame = () => page.evaluate(() => window.tindlebox.frame());
    const runFor = async (ms) => {
        const from = await frame();
        await page.clock.runFor(ms);
        return (await frame()) - from;
    };
    // Two seconds are 120 game frames (a frame each refresh would be 125), give or take the one
    // under way.
    const ran = await runFor(2000);
    assert.ok(Math.abs(ran - 120) <= 1, `${ran} frames in two seconds of 125 refreshes`);
    // The page is stuck for a second: the refresh after it catches up five frames, not sixty,
    // and the game goes on at the room speed.
    const stalled = await frame();
    await page.clock.fastForward(1000);
    const caught = (await frame()) - stalled;
    assert.equal(caught, 5, `${caught} frames after a one-second stall`);
    const after = await runFor(1000);
    assert.ok(Math.abs(after - 60) <= 1, `${after} frames in the second after the stall`);
    assert.deepEqual(page.problems, []);
});

test("the room follows the page through rotations, and taps still land", async (t) => {
    const {page} = await phone(t);
    // Upright with a short side of 600 CSS pixels or more (a small tablet): the game plays on.
    // (A phone's narrower screen held upright pauses: tests/web/phones.test.mjs.)
    await page.setViewportSize({width: 640, height: 1138});
    await page.waitForFunction(() => window.tindlebox.describe().orientation === 1);
    const d = await s.describe(page);
    assert.deepEqual(d.canvas, [1280, 2276]);
    // The room fits the width: 640 x 400 CSS pixels, bars above and below.
    assert.ok(d.letterbox.x === 0 && Math.abs(d.letterbox.scale - 640 / 1280) < 1e-9 && d.letterbox.y > 300,
              JSON.stringify(d.letterbox));
    const shot = await s.screenshot(page, "title-portrait");
    // The bars carry the title's background on: its top row above, its bottom row below.
    const top = d.letterbox.y * 2, bottom = top + 800 * 2 * d.letterbox.scale;
    assert.ok(s.distance(shot.at(640, 100), shot.at(640, top + 2)) < 24, "a bar above, the room's sky");
    assert.ok(s.distance(shot.at(640, 2200), shot.at(640, bottom - 3)) < 24, "a bar below, the room's ground");
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01");
    await page.setViewportSize({width: 800, height: 450});
    await page.waitForFunction(() => window.tindlebox.describe().orientation === 0);
    assert.deepEqual((await s.describe(page)).canvas, [1600, 900]);
    await s.tapObject(page, "obj_numbers");
    await s.waitForRoom(page, "rm_find_room_01");
    assert.deepEqual(page.problems, []);
});

test("sound pauses while the page is hidden and goes on when it returns", async (t) => {
    const {page} = await phone(t);
    await s.tapObject(page, "obj_play_btn");
    await page.waitForFunction(() => window.tindlebox.audio() === "running");
    const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, "hidden", {configurable: true, get: () => h});
        Object.defineProperty(document, "visibilityState", {configurable: true, get: () => (h ? "hidden" : "visible")});
        document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await page.waitForFunction(() => window.tindlebox.audio() === "suspended");
    await setHidden(false);
    await page.waitForFunction(() => window.tindlebox.audio() === "running");
    assert.deepEqual(page.problems, []);
});

test("the quit button on the main menu starts the game again at the title", async (t) => {
    const {page} = await phone(t);
    await toMainMenu(page);
    await s.tapObject(page, "obj_main_close_btn");
    await s.waitForRoom(page, "rm_title");
    // A new game: its frames count from the start again.
    assert.ok(await page.evaluate(() => window.tindlebox.frame()) < 100);
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01");
    assert.deepEqual(page.problems, []);
});

test("with house ads on, the banner shows on the menus and the interstitial card closes by its control",
     async (t) => {
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const page = await s.open(context, server.url + "?ads=house");
    const adEvents = [];
    page.on("console", (m) => {
        if (m.text().startsWith("AdMob: ")) adEvents.push(JSON.parse(m.text().slice(7)).type);
    });
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01");
    await page.waitForFunction(() => !document.getElementById("banner").hidden, null, {timeout: 5000});
    const banner = await page.locator("#banner").boundingBox();
    // A 320 x 50 phone banner along the bottom, whatever the page's size.
    assert.ok(Math.abs(banner.width - 320) < 1 && Math.abs(banner.height - 50) < 1 &&
              Math.abs(banner.y + banner.height - 450) < 1, JSON.stringify(banner));
    await s.screenshot(page, "house-banner");

    // The SDK has held an interstitial since the title; the first question shows it.
    await s.tapObject(page, "obj_numbers");
    await s.waitForRoom(page, "rm_find_room_01");
    await page.waitForFunction(() => !document.getElementById("interstitial").hidden, null, {timeout: 5000});
    assert.equal(await page.locator("#banner").isHidden(), true, "the questions hide the banner");
    await s.screenshot(page, "house-interstitial");
    // Taps on the card do not reach the game underneath.
    const [answer] = await s.instancesOf(page, "obj_alphabet_main_a");
    await page.touchscreen.tap(answer.page.x, answer.page.y);
    await s.waitFrames(page, 130);
    assert.equal(await page.evaluate(() => window.tindlebox.room()), "rm_find_room_01");
    await page.locator("#interstitial .close").tap();
    await page.waitForFunction(() => document.getElementById("interstitial").hidden);
    await s.waitFrames(page, 3);
    assert.ok(adEvents.includes("interstitial_dismissed"), `the game heard of it: ${adEvents}`);
    assert.deepEqual(page.problems, []);
});

test("under the interstitial card the game is not heard; when it goes, the question is said again",
     async (t) => {
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const page = await s.open(context, server.url + "?ads=house");
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01");
    await page.waitForFunction(() => window.tindlebox.audio() === "running");
    await s.tapObject(page, "obj_numbers");
    await s.waitForRoom(page, "rm_find_room_01");
    await page.waitForFunction(() => !document.getElementById("interstitial").hidden, null, {timeout: 5000});
    // The room's question is due under the card: the game asks for it, and nothing is heard.
    const before = (await page.evaluate(() => window.tindlebox.played())).length;
    await s.waitFrames(page, 130);
    const under = (await page.evaluate(() => window.tindlebox.played())).slice(before);
    assert.deepEqual(under, [], "nothing starts under the card");
    await page.locator("#interstitial .close").tap();
    await page.waitForFunction(() => document.getElementById("interstitial").hidden);
    await page.waitForFunction(
        (n) => window.tindlebox.played().slice(n).includes("snd_lets_find_the_number"), before,
        {timeout: 5000});
    assert.deepEqual(page.problems, []);
});

test("where the browser has a share sheet, the link goes to it past the gate", async (t) => {
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    // A share sheet that notes what it was handed.
    await context.addInitScript(() => {
        window.__shared = [];
        navigator.share = (data) => {
            window.__shared.push(data);
            return Promise.resolve();
        };
    });
    const page = await s.open(context, server.url);
    await toMainMenu(page);
    await askGate(page, "obj_share_btn");
    assert.deepEqual(await page.evaluate(() => window.__shared), [], "nothing before the gate is passed");
    await s.passGate(page);
    await page.waitForFunction(() => window.__shared.length > 0);
    assert.deepEqual(await page.evaluate(() => window.__shared),
                     [{text: "https://play.google.com/store/apps/details?id=com.velmora.tindlebox"}]);
    assert.deepEqual(page.problems, []);
});

test("from another machine over plain http the game plays, without the offline copy", async (t) => {
    const url = server.url.replace("127.0.0.1", s.LAN_NAME);
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, url);
    const page = await s.open(context, url);
    assert.equal(await page.evaluate(() => window.isSecureContext), false);
    assert.equal(await page.evaluate(() => window.tindlebox.worker()), false, "no service worker");
    await toMainMenu(page);
    // Sharing falls back to copying, which such a page can still do.
    await askGate(page, "obj_share_btn");
    await s.passGate(page);
    await page.waitForFunction(() => !document.getElementById("note").hidden);
    assert.equal(await page.locator("#note").textContent(), "Link copied");
    assert.deepEqual(page.problems, []);
});
