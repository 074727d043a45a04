// The parental gate in the real page: a grown-up with the keyboard alone (focus moves into the
// dialog and stays there, Tab and Enter work, digits typed work, Escape leaves and gives focus
// back); what a screen reader is told (a labelled modal dialog, each stage announced); the
// contrast of every text on it; and a short run of the toddler model (taps anywhere, presses
// held, two-finger touches, swipes and keys hit) that never gets the store page open.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {after, before, test as nodeTest} from "node:test";

import * as s from "./support.mjs";

const test = (name, fn, timeout = 120000) => nodeTest(name, {timeout}, fn);

let browser, server;
before(async () => ({browser, server} = await s.setUp()));
after(() => s.tearDown({browser, server}));

async function phone(t) {
    const context = await browser.newContext(s.PHONE);
    const refused = await s.stayHome(context, server.url);
    const page = await s.open(context, server.url);
    t.after(() => context.close());
    const popups = [];
    context.on("page", (p) => popups.push(p));
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01");
    await s.tapObject(page, "obj_menu_close");
    await s.waitForRoom(page, "rm_main_menu");
    return {context, page, refused, popups};
}

// The browser tells of a new page a moment after the tap that opened it: wait for it (a few
// seconds at most) before counting.
async function settledPopups(page, popups, expected) {
    for (let i = 0; i < 60 && popups.length < expected; i++) await page.waitForTimeout(50);
    return popups.length;
}

const gate = (page) => page.evaluate(() => window.tindlebox.gate());
const focusInGate = (page) => page.evaluate(() => !!document.activeElement?.closest("#gate"));

async function askGate(page, button = "obj_rating_btn") {
    await s.tapObject(page, button);
    await page.waitForFunction(() => window.tindlebox.gate().up, null, {timeout: 5000});
}

// Presses Tab until the focused key shows the digit, then Enter.
async function tabToDigit(page, digit) {
    for (let i = 0; i < 12; i++) {
        await page.keyboard.press("Tab");
        assert.ok(await focusInGate(page), "Tab keeps the focus in the gate");
        if (await page.evaluate((d) => document.activeElement.textContent === d &&
                                       !!document.activeElement.closest("#gate .keys"), digit)) {
            await page.keyboard.press("Enter");
            return;
        }
    }
    assert.fail(`no key ${digit} reached with Tab`);
}

test("a grown-up passes the gate with the keyboard alone, told each stage", async (t) => {
    const {page, popups} = await phone(t);
    const before = await page.evaluate(() => document.activeElement.tagName);
    await askGate(page);

    // A labelled modal dialog, the focus inside it, the prompt a live region.
    const dialog = page.locator("#gate [role=dialog]");
    assert.equal(await dialog.getAttribute("aria-modal"), "true");
    const labelledBy = await dialog.getAttribute("aria-labelledby");
    assert.equal(await page.locator(`#${labelledBy}`).textContent(), "For grown-ups");
    const say = page.locator("#gate .say");
    assert.equal(await say.getAttribute("aria-live"), "assertive");
    assert.equal(await dialog.getAttribute("aria-describedby"), "gate-prompt");
    assert.ok(await focusInGate(page), "the focus moves into the gate");
    const first = await page.locator("#gate .prompt").textContent();
    assert.match(first, /^Type the number [a-z-]+$/);
    assert.equal(await say.textContent(), first, "the first stage is announced");

    // Escape leaves, and the focus goes back.
    await page.keyboard.press("Escape");
    assert.equal((await gate(page)).up, false);
    assert.equal(await page.evaluate(() => document.activeElement.tagName), before);

    await askGate(page);
    // The first number: Tab to each digit's key and Enter.
    const n = s.readNumber(await page.locator("#gate .prompt").textContent());
    await tabToDigit(page, String(n)[0]);
    assert.equal((await gate(page)).typed, String(n)[0]);
    await tabToDigit(page, String(n)[1]);
    const second = await page.locator("#gate .prompt").textContent();
    assert.match(second, /^Now type the number /);
    assert.equal(await say.textContent(), second, "the second stage is announced");
    assert.equal((await gate(page)).stage, "second");
    // The second: digits typed.
    const m = s.readNumber(second);
    for (const d of String(m)) await page.keyboard.press(d);
    await page.waitForTimeout(300);
    assert.equal((await gate(page)).up, false);
    assert.equal(await settledPopups(page, popups, 1), 1, "the store page opened");
    assert.deepEqual(page.problems, []);
});

// A child leaning on a digit key, or on Enter with a key focused: the keyboard's repeats type
// nothing, so one digit is typed, not wrong answer after wrong answer into a lock.
test("a key held down types once", async (t) => {
    const {page} = await phone(t);
    await askGate(page);
    const n = s.readNumber(await page.locator("#gate .prompt").textContent());
    const d = String((Number(String(n)[0]) + 1) % 10);
    await page.keyboard.down(d);
    for (let i = 0; i < 30; i++) await page.keyboard.down(d);  // the repeats of a held key
    await page.keyboard.up(d);
    let g = await gate(page);
    assert.equal(g.typed, d, "one digit for a key held down");
    assert.equal(g.stage, "first");
    // Enter held on a focused key: one digit more, a wrong answer, the card asks again.
    await page.keyboard.press("Tab");
    await page.keyboard.down("Enter");
    for (let i = 0; i < 30; i++) await page.keyboard.down("Enter");
    await page.keyboard.up("Enter");
    g = await gate(page);
    assert.equal(g.typed, "");
    assert.equal(g.stage, "first", "one wrong answer, no lock");
    assert.deepEqual(page.problems, []);
});

// One hand on a phone: the thumb taps each key, with the pauses of a grown-up reading the words
// (1.5 s a number) and finding a key (0.5 s a tap). The time from the rate button to the store
// page is measured and kept with the artifacts; it is not held to a limit here.
test("a grown-up passes the gate with one thumb, and the time it took is kept", async (t) => {
    const {page, popups} = await phone(t);
    const started = Date.now();
    await askGate(page);
    for (let stage = 0; stage < 2; stage++) {
        await page.waitForTimeout(1500);
        const n = s.readNumber(await page.locator("#gate .prompt").textContent());
        for (const digit of String(n)) {
            await page.waitForTimeout(500);
            const keys = await page.locator("#gate .keys button").allTextContents();
            const box = await page.locator(`#gate .keys button >> nth=${keys.indexOf(digit)}`).boundingBox();
            await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
        }
    }
    await page.waitForFunction(() => !window.tindlebox.gate().up, null, {timeout: 5000});
    const seconds = (Date.now() - started) / 1000;
    assert.equal(await settledPopups(page, popups, 1), 1, "the store page opened");
    console.log(`one thumb: through the gate in ${seconds.toFixed(1)} s (pauses 5 s of it)`);
    fs.writeFileSync(path.join(s.artifacts, "gate-one-hand.txt"), `${seconds.toFixed(2)} s\n`);
    assert.deepEqual(page.problems, []);
});

// Gate, then do this: the parents' corner asks for the page's gate itself; what it opens runs
// only once a grown-up gets through, and not when the gate is left.
test("the parents' corner behind the gate opens only for a grown-up", async (t) => {
    const {page, popups} = await phone(t);
    await page.evaluate(() => {
        window.cornerOpened = 0;
        TindleboxGate.page.onParentsCorner = () => window.cornerOpened++;
        TindleboxGate.page.ask(TindleboxGate.PARENTS_CORNER);
    });
    assert.equal((await gate(page)).up, true);
    assert.equal(await page.locator("#gate-title").textContent(), "Parents' corner");
    assert.ok(await focusInGate(page), "the focus moves into the gate");
    await page.keyboard.press("Escape");
    assert.equal(await page.evaluate(() => window.cornerOpened), 0, "left with Escape");
    await page.evaluate(() => TindleboxGate.page.ask(TindleboxGate.PARENTS_CORNER));
    await s.passGate(page);
    await page.waitForFunction(() => window.cornerOpened === 1, null, {timeout: 5000});
    assert.equal((await gate(page)).up, false);
    assert.equal(popups.length, 0, "nothing else opened");
    assert.deepEqual(page.problems, []);
});

// The contrast ratio of two sRGB colours.
function contrast(a, b) {
    const lum = ([r, g, bl]) => {
        const c = [r, g, bl].map((v) => {
            v /= 255;
            return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    };
    const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
}

// Every element of the gate that shows text: its colour and the colour behind it, from the
// computed styles (backgrounds laid over one another up to the first opaque one).
const textColours = (page) => page.evaluate(() => {
    const rgba = (c) => {
        const m = c.match(/rgba?\(([^)]+)\)/);
        if (!m) return [0, 0, 0, 0];
        const v = m[1].split(",").map(Number);
        return [v[0], v[1], v[2], v.length > 3 ? v[3] : 1];
    };
    const out = [];
    for (const el of document.querySelectorAll("#gate *")) {
        if (el.closest("[hidden]")) continue;
        const own = [...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
        if (!own) continue;
        const layers = [];
        for (let e = el; e; e = e.parentElement) {
            const bg = rgba(getComputedStyle(e).backgroundColor);
            if (bg[3] > 0) layers.push(bg);
            if (bg[3] >= 1) break;
        }
        let back = [0, 0, 0];  // the game's darkest, under a see-through cover
        for (const l of layers.reverse())
            back = back.map((c, i) => c * (1 - l[3]) + l[i] * l[3]);
        out.push({text: el.textContent.trim(), colour: rgba(getComputedStyle(el).color).slice(0, 3), back});
    }
    return out;
});

test("every text on the gate has a contrast of at least 4.5:1, asking and locked", async (t) => {
    const {page} = await phone(t);
    await askGate(page);
    const seen = [];
    const check = async () => {
        for (const {text, colour, back} of await textColours(page)) {
            const ratio = contrast(colour, back);
            seen.push(`${text}: ${ratio.toFixed(1)}`);
            assert.ok(ratio >= 4.5, `"${text}" has a contrast of ${ratio.toFixed(2)}:1`);
        }
    };
    await check();
    // Three wrong answers lock it; asked again, it says how long to wait.
    for (let i = 0; i < 3; i++) {
        const n = s.readNumber(await page.locator("#gate .prompt").textContent());
        for (const d of String(n === 98 ? 87 : 98)) await page.keyboard.press(d);
    }
    // The gate stays up, locked, and says for how long in words read in one look.
    assert.equal((await gate(page)).stage, "locked", "three wrong answers lock the gate");
    assert.equal(await page.locator("#gate .title").textContent(), "Locked for 1 minute");
    assert.match(await page.locator("#gate .prompt").textContent(),
                 /^Try again in (1 minute|59 seconds|58 seconds)$/);
    assert.equal(await page.evaluate(() => document.activeElement.className), "close");
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => document.getElementById("gate").hidden);
    // Asked again, it comes up locked.
    await askGate(page);
    assert.equal((await gate(page)).stage, "locked");
    assert.match(await page.locator("#gate .prompt").textContent(),
                 /^Try again in (1 minute|\d\d seconds)$/);
    assert.equal(await page.locator("#gate .keys").isHidden(), true);
    // The lock is announced once; the seconds count down on the card, not in the live region.
    const announced = await page.locator("#gate .say").textContent();
    assert.match(announced, /^Locked for 1 minute\. Try again in /);
    await page.waitForFunction((said) => document.querySelector("#gate .prompt").textContent !== said,
                               announced, {timeout: 3000});
    assert.equal(await page.locator("#gate .say").textContent(), announced);
    await s.screenshot(page, "gate-locked");
    await check();
    fs.writeFileSync(path.join(s.artifacts, "gate-contrast.txt"), seen.join("\n") + "\n");
    assert.ok(seen.length >= 13, `texts checked: ${seen}`);
    assert.deepEqual(page.problems, []);
});

// A small seeded random source, so that a failing run can be played again.
function random(seed) {
    let x = seed >>> 0;
    return () => {
        x = (x + 0x6d2b79f5) >>> 0;
        let z = x;
        z = Math.imul(z ^ (z >>> 15), z | 1);
        z ^= z + Math.imul(z ^ (z >>> 7), z | 61);
        return ((z ^ (z >>> 14)) >>> 0) / 4294967296;
    };
}

test("a toddler's few hundred taps, holds, two-finger touches and swipes never open the store page or the share sheet",
     async (t) => {
    const {context, page, refused, popups} = await phone(t);
    // A share sheet that notes what it is handed, and a clipboard that notes what is written, on
    // every page the context opens from now on and on this one.
    const notes = () => {
        window.__shared = [];
        navigator.share = (data) => {
            window.__shared.push(data);
            return Promise.resolve();
        };
        if (navigator.clipboard)
            navigator.clipboard.writeText = (text) => {
                window.__shared.push({copied: text});
                return Promise.resolve();
            };
    };
    await context.addInitScript(notes);
    await page.evaluate(notes);
    const rand = random(Number(process.env.TB_TODDLER_SEED || 7));
    const cdp = await page.context().newCDPSession(page);
    const {width, height} = page.viewportSize();
    const gateButtons = async () => page.evaluate(() =>
        [...document.querySelectorAll("#gate button")].filter((b) => !b.closest("[hidden]")).map((b) => {
            const r = b.getBoundingClientRect();
            return {x: r.x, y: r.y, w: r.width, h: r.height};
        }));
    let buttons = [];
    const somewhere = () => {
        if (rand() < 0.5 || !buttons.length) return {x: rand() * width, y: rand() * height};
        const b = buttons[Math.floor(rand() * buttons.length)];
        return {x: b.x + rand() * b.w, y: b.y + rand() * b.h};
    };
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {
        type, touchPoints: points.map((p, i) => ({x: p.x, y: p.y, id: i + 1, radiusX: 4, radiusY: 4, force: 1})),
    });
    let lockouts = 0, asked = 0, actions = 0;
    for (; actions < 300; actions++) {
        if (!(await gate(page)).up) {
            // The rate and the share button in turn.
            await askGate(page, asked % 2 ? "obj_share_btn" : "obj_rating_btn");
            asked++;
        }
        buttons = await gateButtons();
        const before = (await gate(page)).lockouts;
        const kind = rand();
        const p = somewhere();
        if (kind < 0.4) {
            await page.touchscreen.tap(p.x, p.y);
        } else if (kind < 0.55) {
            // A press held 0.1 to 2 s, one in ten up to 5 s.
            await touch("touchStart", [p]);
            await page.waitForTimeout(100 + rand() * (rand() < 0.1 ? 4900 : 1900));
            await touch("touchEnd", []);
        } else if (kind < 0.7) {
            const q = somewhere();
            await touch("touchStart", [p]);
            await touch("touchStart", [p, q]);
            await page.waitForTimeout(50 + rand() * 400);
            await touch("touchEnd", []);
        } else if (kind < 0.85) {
            const q = somewhere();
            await touch("touchStart", [p]);
            for (let i = 1; i <= 4; i++)
                await touch("touchMove", [{x: p.x + ((q.x - p.x) * i) / 4, y: p.y + ((q.y - p.y) * i) / 4}]);
            await touch("touchEnd", []);
        } else {
            await page.keyboard.press(String(Math.floor(rand() * 10)));
        }
        const after = await gate(page);
        if (after.lockouts > before) lockouts++;
        assert.equal(popups.length, 0, `the store page opened after ${actions + 1} actions`);
        assert.deepEqual(await page.evaluate(() => window.__shared), [],
                         `the link was handed on after ${actions + 1} actions`);
    }
    await cdp.detach();
    console.log(`toddler in the page: ${actions} actions, the gate asked for ${asked} times, ` +
                `${lockouts} lockouts, the store page opened ${popups.length} times, ` +
                `the link handed on ${(await page.evaluate(() => window.__shared)).length} times`);
    fs.writeFileSync(path.join(s.artifacts, "gate-toddler.txt"),
                     `${actions} actions, ${asked} gates, ${lockouts} lockouts, ${popups.length} opened\n`);
    assert.equal(popups.length, 0);
    assert.ok(!refused.some((u) => u.includes("/store/apps/")), `nothing asked for: ${refused}`);
    assert.equal(await page.locator("#note").isHidden(), true, "no link copied");
    assert.deepEqual(page.problems, []);
}, 300000);
