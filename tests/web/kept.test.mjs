// What the web game keeps, as two tabs and a hostile storage meet it: two tabs of the game on one
// storage keep every room both finished; a settings text the storage refuses to read, or has no
// room to set aside, is never written over, the corner says in one line that settings cannot be
// kept, and the log says so once; the gate's lock and its wrong answers outlast a reload.
import assert from "node:assert/strict";
import {after, before, test as nodeTest} from "node:test";

import * as s from "./support.mjs";

const test = (name, fn, timeout = 180000) => nodeTest(name, {timeout}, fn);

let browser, server;
before(async () => ({browser, server} = await s.setUp()));
after(() => s.tearDown({browser, server}));

const kept = (page, name) => page.evaluate((n) => localStorage.getItem(`tindlebox/${n}`), name);
const gate = (page) => page.evaluate(() => window.tindlebox.gate());

// From the title, `rooms` rooms of "Find the number" answered right, then back to the menu.
async function finishRooms(page, rooms) {
    await page.bringToFront();
    if ((await page.evaluate(() => window.tindlebox.room())) !== "rm_menu_01") {
        await s.tapObject(page, "obj_play_btn");
        await s.waitForRoom(page, "rm_menu_01");
    }
    await s.tapObject(page, "obj_numbers");
    await s.waitForRoom(page, "rm_find_room_01");
    for (let r = 1; r <= rooms; r++) {
        await s.waitFrames(page, 10);
        await s.tapObject(page, "obj_alphabet_main_a");
        await s.waitForRoom(page, `rm_find_room_0${r + 1}`);
    }
    await s.tapObject(page, "obj_close_btn_1");
    await s.waitForRoom(page, "rm_menu_01");
}

test("two tabs at once keep every room both finished", async (t) => {
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const a = await s.open(context, server.url);
    const b = await s.open(context, server.url);
    await finishRooms(a, 2);
    await finishRooms(b, 2);
    await finishRooms(a, 1);
    const progress = JSON.parse(await kept(a, "progress.json"));
    assert.equal(progress.activities.rm_find_room_01.finished, 5);
    assert.deepEqual(progress.rooms.rm_find_room_01, {finished: 3, wrong: 0});
    assert.deepEqual(progress.rooms.rm_find_room_02, {finished: 2, wrong: 0});
    // The other tab heard of it (the storage event): its corner shows all five.
    await b.bringToFront();
    await s.tapObject(b, "obj_menu_close");
    await s.waitForRoom(b, "rm_main_menu");
    await s.tapObject(b, "obj_parents_btn");
    await b.waitForFunction(() => window.tindlebox.gate().up, null, {timeout: 5000});
    await s.passGate(b);
    await b.waitForFunction(() => window.tindlebox.corner().up, null, {timeout: 5000});
    const state = (await b.evaluate(() => window.tindlebox.corner())).state;
    assert.equal(state.activities[0].finished, 5);
    assert.deepEqual([...a.problems, ...b.problems], []);
});

// A storage that throws on reading the settings, or has no room for their copy: they are left as
// they are, whatever is chosen in the corner.
for (const [what, hostile, told] of [
    ["reading the settings throws",
     () => {
         const get = Storage.prototype.getItem;
         Storage.prototype.getItem = function (key) {
             if (key === "tindlebox/settings.json") throw new DOMException("refused", "SecurityError");
             return get.call(this, key);
         };
     },
     "tindlebox: settings.json cannot be read, and cannot be kept aside: it is left as it is, and " +
     "nothing is kept in its place this session; the defaults are used"],
    ["the storage has no room to set the damaged settings aside",
     () => {
         const set = Storage.prototype.setItem;
         Storage.prototype.setItem = function (key, value) {
             if (key.includes(".damaged-")) throw new DOMException("full", "QuotaExceededError");
             return set.call(this, key, value);
         };
     },
     "tindlebox: settings.json is damaged, and cannot be kept aside: it is left as it is, and " +
     "nothing is kept in its place this session; the defaults are used"],
]) {
    test(`a settings text that cannot be set aside is never written over: ${what}`, async (t) => {
        const context = await browser.newContext(s.PHONE);
        t.after(() => context.close());
        await s.stayHome(context, server.url);
        const text = what.startsWith("reading") ? '{"voice_volume": 20}' : '{"voice_volume": 5';
        await context.addInitScript(([text, hostile]) => {
            localStorage.setItem("tindlebox/settings.json", text);
            (0, eval)(`(${hostile})()`);
        }, [text, hostile.toString()]);
        const warnings = [];
        context.on("console", (m) => m.type() === "warning" && warnings.push(m.text()));
        const page = await s.open(context, server.url);
        await s.tapObject(page, "obj_play_btn");
        await s.waitForRoom(page, "rm_menu_01");
        await s.tapObject(page, "obj_menu_close");
        await s.waitForRoom(page, "rm_main_menu");
        await s.tapObject(page, "obj_parents_btn");
        await page.waitForFunction(() => window.tindlebox.gate().up, null, {timeout: 5000});
        await s.passGate(page);
        await page.waitForFunction(() => window.tindlebox.corner().up, null, {timeout: 5000});
        assert.equal(await page.locator("#parents .not-kept").textContent(),
                     "Settings can't be kept on this device.");
        await page.locator("#parents-settings .row:nth-child(1) button", {hasText: "25%"}).tap();
        assert.deepEqual(await page.evaluate(() => window.tindlebox.volumes()), [0.25, 1]);
        // (Read as the storage's own property: the page's getItem is the hostile one.)
        assert.equal(await page.evaluate(() => localStorage["tindlebox/settings.json"]), text);
        assert.equal(await page.evaluate(() => localStorage.length), 1, "nothing else written over it");
        assert.deepEqual(warnings.filter((w) => w.startsWith("tindlebox:")), [told]);
        assert.deepEqual(page.problems, []);
    });
}

// Three wrong answers, and a reload between each: the gate still locks at the third, and a
// reload while it is locked finds it locked.
test("the gate's lock and its wrong answers outlast a reload", async (t) => {
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const page = await s.open(context, server.url);
    const toMainMenu = async () => {
        await s.tapObject(page, "obj_play_btn");
        await s.waitForRoom(page, "rm_menu_01");
        await s.tapObject(page, "obj_menu_close");
        await s.waitForRoom(page, "rm_main_menu");
    };
    const reload = async () => {
        await page.reload();
        await page.waitForFunction(() => window.tindlebox && window.tindlebox.ready(), null, {timeout: 30000});
        await toMainMenu();
    };
    await toMainMenu();
    let tries = 0;
    for (let round = 0; round < 6; round++) {
        await s.tapObject(page, "obj_rating_btn");
        await page.waitForFunction(() => window.tindlebox.gate().up, null, {timeout: 5000});
        if ((await gate(page)).stage !== "locked") {
            tries++;
            const n = s.readNumber(await page.locator("#gate .prompt").textContent());
            for (const d of String(n === 98 ? 87 : 98)) await page.keyboard.press(d);
        }
        await reload();
    }
    assert.equal(tries, 3, "three tries, then the lock");
    await s.tapObject(page, "obj_rating_btn");
    await page.waitForFunction(() => window.tindlebox.gate().up, null, {timeout: 5000});
    assert.equal((await gate(page)).stage, "locked");
    assert.match(await page.locator("#gate .prompt").textContent(),
                 /^Try again in ([0-9]+ seconds|1 minute)$/);
    const lock = JSON.parse(await kept(page, "settings.json")).gate;
    assert.equal(lock.lock_seconds, 60);
    assert.equal(lock.lockouts, 1);
    // (A reload cuts off the pictures the page was still fetching.)
    assert.deepEqual(page.problems.filter((p) => !p.endsWith("net::ERR_ABORTED")), []);
});
