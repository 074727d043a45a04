// The web game in Firefox ESR and in WebKitGTK (Safari's engine), both from Debian's packages:
// a focused set of what the chromium tests show, and what differs between engines. The page
// loads with the room's background in the bars and no seam at the room's edges (Firefox fits an
// SVG drawn into a canvas of another shape unless told to stretch it); each file the title waits
// for is fetched once (a preload hint a browser cannot use for the page's fetch is fetched twice);
// every voice decodes to its recording's length; a pointer tap plays, with sound; the parental
// gate opens the parents' corner; a letter traced a move a frame is inked and the room moves on;
// a phone held upright pauses; the game starts again offline.
// Screenshots go to build/web-test-artifacts/ (engine-*.png).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {after, afterEach, before, describe, test as nodeTest} from "node:test";

import {checkBesideBanner} from "./banner.mjs";
import * as engines from "./engines.mjs";
import * as s from "./support.mjs";

const test = (name, fn) => nodeTest(name, {timeout: 180000}, fn);

// The sizes the game was tried at: a phone and a tablet held sideways.
const PHONE = {width: 915, height: 412};
const TABLET = {width: 1366, height: 1024};

// The length in samples lame's tag gives a voice: its frames less the encoder's delay and padding.
function taggedLength(mp3) {
    const at = Math.max(mp3.indexOf("Xing"), mp3.indexOf("Info"));
    assert.ok(at > 0 && at < 64, "the voice has lame's tag");
    const flags = mp3.readUInt32BE(at + 4);
    const frames = mp3.readUInt32BE(at + 8);
    const lame = at + 8 + 4 * ((flags & 1) + ((flags >> 1) & 1) + ((flags >> 3) & 1)) + (flags & 4 ? 100 : 0);
    assert.equal(mp3.toString("latin1", lame, lame + 4), "LAME");
    const delay = (mp3[lame + 21] << 4) | (mp3[lame + 22] >> 4);
    const padding = ((mp3[lame + 22] & 15) << 8) | mp3[lame + 23];
    return frames * 576 - delay - padding;
}

async function ready(tab) {
    await tab.waitFor(() => window.tindlebox && window.tindlebox.ready());
}

const room = (tab) => tab.eval(() => window.tindlebox.room());

async function waitForRoom(tab, name) {
    await tab.waitFor((r) => window.tindlebox.room() === r, name, 15000);
}

async function waitFrames(tab, frames) {
    const start = await tab.eval(() => window.tindlebox.frame());
    await tab.waitFor((f) => window.tindlebox.frame() >= f, start + frames, 20000);
}

// The centre of an object's first instance in CSS pixels.
async function centreOf(tab, object) {
    const found = await tab.eval((name) => {
        const i = window.tindlebox.describe().instances.find((x) => x.object === name);
        if (!i) return null;
        const [l, t, r, b] = i.box || [i.x, i.y, i.x, i.y];
        return window.tindlebox.toPage((l + r) / 2, (t + b) / 2);
    }, object);
    assert.ok(found, `no ${object} in ${await room(tab)}`);
    return found;
}

async function tapObject(tab, object) {
    const at = await centreOf(tab, object);
    await tab.tap(at.x, at.y);
}

async function tapElement(tab, selector) {
    const at = await tab.eval((sel) => {
        const b = document.querySelector(sel).getBoundingClientRect();
        return {x: b.x + b.width / 2, y: b.y + b.height / 2};
    }, selector);
    await tab.tap(at.x, at.y);
}

async function noProblems(tab) {
    assert.deepEqual(await tab.problems(), [], "the page met errors");
}

// The bars beside the room are its background carried on, and its edge rows and columns are the
// room's own colours, not a seam: every pixel from the screen's edge to a few pixels inside the
// room is within a few levels of the one just inside.
function checkEdges(shot, box, width, height) {
    const w = 1280 * box.scale, h = 800 * box.scale;
    const near = (a, b, where) =>
        assert.ok(s.distance(shot.at(...a), shot.at(...b)) < 14,
                  `${where}: ${shot.at(...a)} at ${a}, beside the room's ${shot.at(...b)} at ${b}`);
    if (box.y > 1) {
        // Bars above and below: the sky at the top, the grass at the bottom.
        for (const x of [30, Math.round(width / 2), width - 30]) {
            const inTop = Math.ceil(box.y) + 6, inBottom = Math.floor(box.y + h) - 7;
            for (let y = 0; y < inTop; y++) near([x, y], [x, inTop], `above the room at ${x},${y}`);
            for (let y = height - 1; y > inBottom; y--) near([x, y], [x, inBottom], `below the room at ${x},${y}`);
        }
    } else {
        // Bars at the sides.
        for (const y of [Math.round(height * 0.2), Math.round(height * 0.5), Math.round(height * 0.9)]) {
            const inLeft = Math.ceil(box.x) + 6, inRight = Math.floor(box.x + w) - 7;
            for (let x = 0; x < inLeft; x++) near([x, y], [inLeft, y], `left of the room at ${x},${y}`);
            for (let x = width - 1; x > inRight; x--) near([x, y], [inRight, y], `right of the room at ${x},${y}`);
        }
        // The top and bottom rows are the room's own.
        for (const x of [Math.round(box.x + 40), Math.round(width / 2)]) {
            near([x, 0], [x, 6], `the room's top row at ${x}`);
            near([x, height - 1], [x, height - 7], `the room's bottom row at ${x}`);
        }
    }
}

for (const kind of ["firefox", "webkit"]) {
    describe(kind, () => {
        let engine, server;
        const tabs = [];
        before(async () => {
            assert.ok(fs.existsSync(path.join(s.site, "index.html")),
                      `no built game in ${s.site}: cmake --preset web && cmake --build --preset web`);
            // The service worker is held back a little, so that what the page fetched before the
            // title is told apart from what the offline copy fetches after it.
            server = await s.serve(s.site, {delay: (p) => (p === "/sw.js" ? 1500 : 0)});
            engine = await engines[kind]();
        });
        // WebKitWebDriver runs one session at a time: a test's tabs close when it ends, passed or not.
        afterEach(async () => {
            for (const t of tabs.splice(0)) await t.close().catch(() => {});
        });
        after(async () => {
            await engine?.close();
            await server?.close();
        });
        const open = async (size, url = server.url) => {
            const tab = await engine.open(url, size);
            tabs.push(tab);
            await ready(tab);
            return tab;
        };

        test("the title loads with each file it waits for fetched once, its bars the room's background",
             async () => {
            const first = server.requests.length;
            const tab = await open(TABLET);
            const before = server.requests.slice(first).map((r) => r.path);
            const page = fs.readFileSync(path.join(s.site, "index.html"), "utf8");
            const hinted = [...page.matchAll(/<link rel="preload" href="([^"]+)"/g)].map((m) => "/" + m[1]);
            assert.ok(hinted.includes("/tindlebox.wasm") && hinted.length > 10, hinted.join(" "));
            for (const file of hinted) {
                const times = before.filter((p) => p === file).length;
                assert.equal(times, 1, `${file} fetched ${times} times before the title`);
            }
            const twice = before.filter((p, i) => before.indexOf(p) !== i);
            assert.deepEqual(twice, [], "nothing is fetched twice before the title");
            assert.equal(await room(tab), "rm_title");
            await waitFrames(tab, 20);
            for (const [name, size] of [["tablet", TABLET], ["phone", PHONE]]) {
                await tab.size(size.width, size.height);
                await tab.waitFor(([w, h]) => {
                    const b = window.tindlebox.describe().letterbox;
                    return innerWidth === w && innerHeight === h &&
                           Math.abs(b.scale - Math.min(w / 1280, h / 800)) < 1e-6;
                }, [size.width, size.height], 10000);
                await tab.eval(() => window.tindlebox.drawWhole());
                await waitFrames(tab, 3);
                const d = await tab.eval(() => window.tindlebox.describe());
                const shot = await tab.shot(`engine-${kind}-title-${name}`);
                assert.equal(shot.width, size.width, `${name}: a screenshot of the page at 1 pixel per CSS pixel`);
                checkEdges(shot, d.letterbox, size.width, size.height);
            }
            await noProblems(tab);
        });

        test("with house ads on a phone, the strip beside the banner carries the room's background",
             async () => {
            const tab = await open(PHONE, server.url + "?ads=house");
            await waitFrames(tab, 5);
            await tapObject(tab, "obj_play_btn");
            await waitForRoom(tab, "rm_menu_01");
            await tab.waitFor(() => !document.getElementById("banner").hidden, null, 15000);
            await waitFrames(tab, 30);
            const banner = await tab.eval(() => {
                const b = document.getElementById("banner").getBoundingClientRect();
                return {x: b.x, y: b.y, width: b.width, height: b.height};
            });
            const shot = await tab.shot(`engine-${kind}-banner-phone`);
            checkBesideBanner(shot, banner, PHONE, `${kind} rm_menu_01`);
            await noProblems(tab);
        });

        test("every voice decodes to its recording's length", async () => {
            const tab = await open(PHONE);
            const dir = path.join(s.site, "sounds");
            const names = fs.readdirSync(dir).filter((n) => n.endsWith(".mp3")).sort();
            assert.ok(names.length > 100, `${names.length} voices`);
            const decoded = await tab.eval(async (list) => {
                const lengths = {};
                for (const name of list) {
                    const bytes = await (await fetch(`sounds/${name}`)).arrayBuffer();
                    // At the voices' own rate, so that no resampling stands between the two.
                    const c = new OfflineAudioContext(1, 1, 16000);
                    lengths[name] = (await c.decodeAudioData(bytes)).length;
                }
                return lengths;
            }, names);
            const wrong = names.filter((n) => decoded[n] !== taggedLength(fs.readFileSync(path.join(dir, n))))
                .map((n) => `${n}: ${decoded[n]}, not ${taggedLength(fs.readFileSync(path.join(dir, n)))}`);
            assert.deepEqual(wrong, [], `${wrong.length} of ${names.length} voices decode to another length`);
        });

        test("a pointer tap on play leads to the menu with sound; the gate opens the parents' corner",
             async () => {
            const tab = await open(PHONE);
            await waitFrames(tab, 5);
            await tapObject(tab, "obj_play_btn");
            await waitForRoom(tab, "rm_menu_01");
            await tab.waitFor(() => window.tindlebox.audio() === "running", null, 10000);
            assert.ok((await tab.eval(() => window.tindlebox.played())).includes("snd_button"),
                      "the play button's click was heard");
            await waitFrames(tab, 10);
            await tab.shot(`engine-${kind}-menu-phone`);
            await tapObject(tab, "obj_menu_close");
            await waitForRoom(tab, "rm_main_menu");
            await waitFrames(tab, 5);
            await tapObject(tab, "obj_parents_btn");
            await tab.waitFor(() => window.tindlebox.gate().up, null, 10000);
            await tab.shot(`engine-${kind}-gate-phone`);
            for (let stage = 0; stage < 2; stage++) {
                const prompt = await tab.eval(() => document.querySelector("#gate .prompt").textContent);
                const digits = String(s.readNumber(prompt));
                for (const [k, digit] of [...digits].entries()) {
                    const at = await tab.eval((dg) => [...document.querySelectorAll("#gate .keys button")]
                        .findIndex((b) => b.textContent === dg), digit);
                    await tapElement(tab, `#gate .keys button:nth-child(${at + 1})`);
                    // As a grown-up types, one key after the other has been taken: the digit
                    // shows before the next is tapped (the last one may close the stage at once).
                    if (k + 1 < digits.length)
                        await tab.waitFor((n) => window.tindlebox.gate().typed.length >= n, k + 1, 10000);
                }
                // The next number asked, or the corner.
                await tab.waitFor((was) => window.tindlebox.corner().up ||
                                           document.querySelector("#gate .prompt").textContent !== was,
                                  prompt, 10000);
            }
            await tab.waitFor(() => window.tindlebox.corner().up, null, 10000);
            await tab.shot(`engine-${kind}-corner-phone`);
            await noProblems(tab);
        });

        test("a letter traced a move a frame is inked stroke by stroke and the room moves on", async () => {
            const tab = await open(PHONE);
            await waitFrames(tab, 5);
            await tapObject(tab, "obj_play_btn");
            await waitForRoom(tab, "rm_menu_01");
            for (const [button, next] of [["obj_next_btn", "rm_menu_02"], ["obj_next_btn", "rm_menu_03"],
                                          ["obj_menu_more_btn", "rm_menu_04"],
                                          ["obj_trace_letters", "rm_trace_upper_a"]]) {
                await tapObject(tab, button);
                await waitForRoom(tab, next);
            }
            const game = JSON.parse(fs.readFileSync(path.join(s.site, "content/game.json"), "utf8"));
            const strokes = game.rooms.find((r) => r.name === "rm_trace_upper_a").instances
                .find((i) => i.strokes).strokes;
            const inked = () => tab.eval(() => window.tindlebox.describe().instances
                .filter((i) => i.object === "obj_trace_ink").length);
            let ink = 0;
            for (const [k, stroke] of strokes.entries()) {
                const points = await tab.eval((pts) => pts.map(([x, y]) => window.tindlebox.toPage(x, y)),
                                              s.alongStroke(stroke, 8));
                await tab.drag(points);
                await waitFrames(tab, 3);
                const now = await inked();
                assert.ok(now > ink + 5, `stroke ${k + 1} is inked (${ink} ink dots, then ${now})`);
                ink = now;
            }
            await tab.shot(`engine-${kind}-traced-a`);
            await waitForRoom(tab, "rm_trace_upper_b");
            assert.deepEqual(await tab.eval(() => [scrollX, scrollY]), [0, 0], "tracing scrolls nothing");
            await noProblems(tab);
        });

        test("a phone held upright pauses under the turning picture; turned back, it plays on", async () => {
            const tab = await open(PHONE);
            await waitFrames(tab, 5);
            await tab.size(412, 800);
            await tab.waitFor(() => window.tindlebox.upright(), null, 10000);
            const frame = await tab.eval(() => window.tindlebox.frame());
            await new Promise((r) => setTimeout(r, 500));
            assert.equal(await tab.eval(() => window.tindlebox.frame()), frame, "no frames while upright");
            assert.equal(await tab.eval(() => document.getElementById("turn").hidden), false);
            await tab.shot(`engine-${kind}-upright`);
            await tab.size(PHONE.width, PHONE.height);
            await tab.waitFor(() => !window.tindlebox.upright(), null, 10000);
            await waitFrames(tab, 10);
            await noProblems(tab);
        });

        test("after one visit the game starts again with no server", async () => {
            const own = await s.serve(s.site);
            let serving = true;
            try {
                const tab = await open(PHONE, own.url);
                await tab.waitFor(async () => {
                    const c = await window.tindlebox.cached();
                    return c && c.held === c.files;
                }, null, 150000);
                await own.close();
                serving = false;
                await tab.reload();
                await ready(tab);
                await waitFrames(tab, 10);
                assert.equal(await room(tab), "rm_title");
                await tab.shot(`engine-${kind}-offline-title`);
            } finally {
                if (serving) await own.close();
            }
        });
    });
}
