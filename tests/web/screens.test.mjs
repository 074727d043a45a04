// The game's screens at the sizes children and grown-ups hold them: a phone held sideways, a
// tablet either way up and a laptop's window. With house ads on, nothing a child touches lies
// under the banner; the grown-ups' screens fit, read and take touch.
import assert from "node:assert/strict";
import fs from "node:fs";
import {after, before, test as nodeTest} from "node:test";
import path from "node:path";
import {fileURLToPath} from "node:url";

import {checkBesideBanner} from "./banner.mjs";
import * as s from "./support.mjs";

const test = (name, fn) => nodeTest(name, {timeout: 180000}, fn);

let browser, server;
before(async () => ({browser, server} = await s.setUp()));
after(() => s.tearDown({browser, server}));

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

// From the title through the first menu's close button to the main menu, by touch or the mouse.
async function toMainMenu(page, touch) {
    await press(page, "obj_play_btn", touch);
    await s.waitForRoom(page, "rm_menu_01");
    await press(page, "obj_menu_close", touch);
    await s.waitForRoom(page, "rm_main_menu");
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
            checkBesideBanner(await s.screenshot(page, `banner-${name}-${room}`), box, viewport, `${name} ${room}`);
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

// What a grown-up's screen holds, measured in the page: texts smaller than 16 CSS pixels,
// targets smaller than 48 x 48 or nearer than 8 to another, and anything that runs past the
// card's sides (or, for a card that does not scroll, its top and bottom).
async function measure(page, card) {
    return page.evaluate((selector) => {
        const root = document.querySelector(selector);
        const box = root.getBoundingClientRect();
        const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
        const problems = [];
        const scrolls = getComputedStyle(root).overflowY === "auto";
        const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
        for (let n = walker.nextNode(); n; n = walker.nextNode()) {
            const el = n.parentElement;
            if (!n.textContent.trim() || !shown(el) || el.closest(".say")) continue;
            const size = parseFloat(getComputedStyle(el).fontSize);
            if (size < 15.9) problems.push(`"${n.textContent.trim()}" is ${size} px`);
        }
        const buttons = [...root.querySelectorAll("button")].filter(shown);
        const rects = buttons.map((b) => b.getBoundingClientRect());
        rects.forEach((r, i) => {
            const name = buttons[i].getAttribute("aria-label") || buttons[i].textContent.trim();
            if (r.width < 47.5 || r.height < 47.5) problems.push(`"${name}" is ${r.width} x ${r.height}`);
            if (r.left < box.left - 0.5 || r.right > box.right + 0.5 ||
                (!scrolls && (r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5)))
                problems.push(`"${name}" runs past the card`);
            rects.forEach((q, j) => {
                if (j <= i) return;
                const dx = Math.max(q.left - r.right, r.left - q.right);
                const dy = Math.max(q.top - r.bottom, r.top - q.bottom);
                if (Math.max(dx, dy) < 7.5)
                    problems.push(`"${name}" is ${Math.max(dx, dy).toFixed(1)} px from "${buttons[j].textContent.trim()}"`);
            });
        });
        if (root.scrollWidth > root.clientWidth + 1) problems.push(`the card is ${root.scrollWidth - root.clientWidth} px too wide`);
        // The title keeps clear of the close control.
        const title = root.querySelector("h1:not([hidden])");
        const close = root.querySelector(".close");
        if (title && close) {
            const range = document.createRange();
            range.selectNodeContents(title);
            for (const t of range.getClientRects()) {
                const c = close.getBoundingClientRect();
                if (t.right > c.left && t.left < c.right && t.bottom > c.top && t.top < c.bottom)
                    problems.push("the close control covers the title");
            }
        }
        return problems;
    }, card);
}

const GROWN_UP_SCREENS = {
    phone: {screen: s.SIZES.phone},
    tablet: {screen: s.SIZES.tablet},
    "upright tablet": {screen: {...s.SIZES.tablet, viewport: {width: 1024, height: 1366}}},
    // Opened sideways, then turned upright: the "turn your phone" picture stays beneath.
    "upright phone": {screen: s.SIZES.phone, turn: {width: 412, height: 915}},
};

for (const [name, {screen, turn}] of Object.entries(GROWN_UP_SCREENS)) {
    test(`on the ${name}, the gate and the parents' corner fit, read and take a finger`, async (t) => {
        const context = await browser.newContext(screen);
        t.after(() => context.close());
        await s.stayHome(context, server.url);
        const page = await s.open(context, server.url);
        await toMainMenu(page, true);
        await press(page, "obj_parents_btn", true);
        await page.waitForFunction(() => window.tindlebox.gate().up, null, {timeout: 5000});
        const shot = name.replace(" ", "-");
        if (turn) {
            await page.setViewportSize(turn);
            await page.waitForFunction(() => !document.getElementById("turn").hidden);
        }
        // The gate stands over everything, the turning phone too.
        const gateAt = await s.centreOf(page, "#gate .card");
        assert.ok(await page.evaluate(([x, y]) => !!document.elementFromPoint(x, y).closest("#gate"),
                                      [gateAt.x, gateAt.y]), "the gate is on top");
        assert.deepEqual(await measure(page, "#gate .card"), [], "the gate");
        await s.screenshot(page, `grown-up-${shot}-gate`);
        await s.passGate(page);
        await page.waitForFunction(() => window.tindlebox.corner().up, null, {timeout: 5000});
        assert.deepEqual(await measure(page, "#parents .card"), [], "the corner's settings");
        await s.screenshot(page, `grown-up-${shot}-settings`);
        // The tabs as the ARIA tabs pattern has them: the arrow key moves to Progress and shows it.
        await page.locator("#parents-tab-settings").focus();
        await page.keyboard.press("ArrowRight");
        assert.equal(await page.evaluate(() => document.activeElement.id), "parents-tab-progress");
        assert.equal(await page.locator("#parents-progress").isHidden(), false);
        assert.equal(await page.locator("#parents-tab-settings").getAttribute("tabindex"), "-1");
        assert.deepEqual(await measure(page, "#parents .card"), [], "the corner's progress");
        await s.screenshot(page, `grown-up-${shot}-progress`);
        // Where the page is taller than the card, a finger scrolls it to the hardest rooms.
        const [height, room] = await page.evaluate(() => {
            const c = document.querySelector("#parents .card");
            return [c.scrollHeight, c.clientHeight];
        });
        if (height > room + 1) {
            const c = await page.locator("#parents .card").boundingBox();
            await s.touchDrag(page, {x: c.x + c.width / 2, y: c.y + c.height * 0.8},
                              {x: c.x + c.width / 2, y: c.y + c.height * 0.15});
            await page.waitForTimeout(300);
            const [top, hardest, card] = await page.evaluate(() => [
                document.querySelector("#parents .card").scrollTop,
                document.querySelector("#parents .hardest").getBoundingClientRect().bottom,
                document.querySelector("#parents .card").getBoundingClientRect().bottom]);
            assert.ok(top > 0, "the card scrolled under the finger");
            assert.ok(hardest <= card + 1, `the hardest rooms came into view: ${hardest} ${card}`);
            await s.screenshot(page, `grown-up-${shot}-progress-scrolled`);
        }
        assert.deepEqual(page.problems, []);
    });
}

test("the keyboard reaches the main menu's parents' button, and the focus comes back to it when the gate or the corner closes",
     async (t) => {
    const context = await browser.newContext({viewport: {width: 1280, height: 800}});
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const page = await s.open(context, server.url);
    await toMainMenu(page, false);
    await s.waitFrames(page, 30);
    // Tab reaches it, over the game's own button; Enter taps the game's button.
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "parents-key");
    const key = await page.locator("#parents-key").boundingBox();
    const [drawn] = await s.instancesOf(page, "obj_parents_btn");
    assert.ok(Math.abs(key.x + key.width / 2 - drawn.page.x) < 2 && Math.abs(key.y + key.height / 2 - drawn.page.y) < 2,
              `${JSON.stringify(key)} over ${JSON.stringify(drawn.page)}`);
    await s.screenshot(page, "parents-key-focused");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.tindlebox.gate().up, null, {timeout: 5000});
    // Escape leaves the gate: the focus is on the parents' button again.
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => !window.tindlebox.gate().up);
    assert.equal(await page.evaluate(() => document.activeElement.id), "parents-key");
    // Through the gate to the corner and out again with Escape: back on the parents' button.
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.tindlebox.gate().up, null, {timeout: 5000});
    for (let stage = 0; stage < 2; stage++) {
        const n = s.readNumber(await page.locator("#gate .prompt").textContent());
        for (const d of String(n)) await page.keyboard.press(d);
    }
    await page.waitForFunction(() => window.tindlebox.corner().up, null, {timeout: 5000});
    assert.equal(await page.evaluate(() => document.activeElement.id), "parents-tab-settings");
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => !window.tindlebox.corner().up);
    assert.equal(await page.evaluate(() => document.activeElement.id), "parents-key");
    // A tap on the game's button, then Escape: the focus lands on the parents' button, not the page.
    await press(page, "obj_parents_btn", false);
    await page.waitForFunction(() => window.tindlebox.gate().up, null, {timeout: 5000});
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => !window.tindlebox.gate().up);
    assert.equal(await page.evaluate(() => document.activeElement.id), "parents-key");
    // Elsewhere there is no such button.
    await press(page, "obj_close_btn_1", false);
    await page.waitForFunction(() => window.tindlebox.room() !== "rm_main_menu", null, {timeout: 5000});
    await s.waitFrames(page, 5);
    assert.equal(await page.locator("#parents-key").isHidden(), true);
    assert.deepEqual(page.problems, []);
});

// axe-core's checks, run in the page: the rules' violations, each with the parts it found.
const axePath = fileURLToPath(new URL("./node_modules/axe-core/axe.min.js", import.meta.url));
async function axeViolations(page, context) {
    await page.addScriptTag({path: axePath});
    return page.evaluate(async (within) => {
        const r = await window.axe.run(within || document, {resultTypes: ["violations"]});
        return r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
    }, context);
}

test("axe finds nothing wrong on the title, the gate and both pages of the parents' corner", async (t) => {
    const context = await browser.newContext(s.SIZES.phone);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const page = await s.open(context, server.url);
    await page.waitForFunction(() => window.tindlebox && window.tindlebox.ready(), null, {timeout: 30000});
    const seen = {};
    seen.title = await axeViolations(page);
    await toMainMenu(page, true);
    await press(page, "obj_parents_btn", true);
    await page.waitForFunction(() => window.tindlebox.gate().up, null, {timeout: 5000});
    seen.gate = await axeViolations(page);
    await s.passGate(page);
    await page.waitForFunction(() => window.tindlebox.corner().up, null, {timeout: 5000});
    seen.settings = await axeViolations(page);
    await page.locator("#parents-tab-progress").tap();
    seen.progress = await axeViolations(page);
    fs.mkdirSync(s.artifacts, {recursive: true});
    fs.writeFileSync(path.join(s.artifacts, "axe.json"), JSON.stringify(seen, null, 1) + "\n");
    assert.deepEqual(seen, {title: [], gate: [], settings: [], progress: []});
    assert.deepEqual(page.problems, []);
});

// The title's picture is in the page itself: on the slow link it is the page's largest picture
// before the module has come. The time it took is kept as a figure (build/web-test-artifacts).
test("over a slow link the title's picture stands in the page before the module takes over", async (t) => {
    const context = await browser.newContext(s.SIZES.phone);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const page = await context.newPage();
    const fast = await s.slowLink(browser, page);
    t.after(fast);
    await page.addInitScript(() => {
        window.__lcp = [];
        new PerformanceObserver((list) => {
            for (const e of list.getEntries())
                window.__lcp.push({at: e.startTime, what: e.element?.className || e.element?.tagName || ""});
        }).observe({type: "largest-contentful-paint", buffered: true});
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.__lcp.length > 0, null, {timeout: 30000, polling: 50});
    const before = await page.evaluate(() => ({lcp: window.__lcp.slice(), module: !!(window.tindlebox && window.tindlebox.ready())}));
    assert.equal(before.lcp[0].what, "still", JSON.stringify(before));
    assert.equal(before.module, false, "the picture came before the module took over");
    await page.waitForFunction(() => window.tindlebox && window.tindlebox.ready(), null, {timeout: 60000, polling: 100});
    const title = await page.evaluate(() => performance.now());
    const figures = {link: "400 kbit/s, 400 ms", still_ms: Math.round(before.lcp[0].at), title_ms: Math.round(title)};
    console.log(`the title's picture after ${figures.still_ms} ms, the title running after ${figures.title_ms} ms`);
    fs.mkdirSync(s.artifacts, {recursive: true});
    fs.writeFileSync(path.join(s.artifacts, "title-still.json"), JSON.stringify(figures) + "\n");
});
