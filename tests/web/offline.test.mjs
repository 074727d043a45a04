// After one visit the game plays with no network at all: the server is taken away and the
// browser put offline, and the page is loaded again. Also measures what the game downloads
// before its title screen shows and in all, raw and gzip-compressed, into
// build/web-test-artifacts/download-sizes.json.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {after, before, test as nodeTest} from "node:test";
import zlib from "node:zlib";

import * as s from "./support.mjs";

// A test that hangs fails instead of holding up the whole run.
const test = (name, fn) => nodeTest(name, {timeout: 180000}, fn);

let browser;

before(async () => {
    browser = await s.launch();
});

after(async () => {
    await browser?.close();
});

function sizes(files) {
    let raw = 0, gzip = 0;
    for (const rel of files) {
        const bytes = fs.readFileSync(path.join(s.site, rel));
        raw += bytes.length;
        gzip += zlib.gzipSync(bytes, {level: 9}).length;
    }
    return {files: files.length, raw, gzip};
}

function siteFiles(dir = s.site) {
    const out = [];
    for (const e of fs.readdirSync(dir, {withFileTypes: true})) {
        const full = path.join(dir, e.name);
        if (e.isDirectory()) out.push(...siteFiles(full));
        else if (!e.name.startsWith(".")) out.push(path.relative(s.site, full));
    }
    return out;
}

test("after one visit the game reloads and plays offline, from its own cache", async (t) => {
    const server = await s.serve(s.site);
    let serving = true;
    t.after(async () => {
        if (serving) await server.close();
    });
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const page = await s.open(context, server.url);

    // What the title screen waited for.
    const first = (await page.evaluate(() => window.tindlebox.firstFiles()))
        .map((u) => decodeURIComponent(new URL(u).pathname.slice(1)));
    first.unshift("index.html");
    const unique = [...new Set(first)];

    // The service worker keeps every file of the game.
    const cached = await page.waitForFunction(async () => {
        const c = await window.tindlebox.cached();
        return c && c.held === c.files && c;
    }, null, {timeout: 60000, polling: 500}).then((h) => h.jsonValue());
    const files = siteFiles();
    // With its manifest, icons and worker, the browser finds the game installable as an app.
    const cdp = await context.newCDPSession(page);
    const {installabilityErrors} = await cdp.send("Page.getInstallabilityErrors");
    await cdp.detach();
    // (The test browser's windows are private ones, which Chrome never installs from.)
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== "in-incognito"), [], "installable");
    const manifest = await page.evaluate(() => fetch("manifest.webmanifest").then((r) => r.json()));
    assert.deepEqual(manifest.icons.map((i) => i.sizes), ["192x192", "512x512"]);
    assert.equal(manifest.orientation, "landscape");
    for (const icon of manifest.icons) {
        const png = fs.readFileSync(path.join(s.site, icon.src));
        const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
        assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    }
    // Every file but the worker itself, and the page's own address.
    assert.equal(cached.files, files.filter((f) => f !== "sw.js").length + 1);
    const firstVisit = server.requests.reduce((n, r) => n + r.bytes, 0);

    const report = {
        beforeTitle: sizes(unique),
        whole: sizes(files),
        firstVisitTransferred: {requests: server.requests.length, bytes: firstVisit,
                                notModified: server.requests.filter((r) => r.status === 304).length},
        beforeTitleFiles: unique,
    };
    fs.writeFileSync(path.join(s.artifacts, "download-sizes.json"), JSON.stringify(report, null, 2));
    const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
    t.diagnostic(`before the title: ${report.beforeTitle.files} files, ${kb(report.beforeTitle.raw)} ` +
                 `raw, ${kb(report.beforeTitle.gzip)} gzip`);
    t.diagnostic(`the whole game: ${report.whole.files} files, ${kb(report.whole.raw)} raw, ` +
                 `${kb(report.whole.gzip)} gzip`);
    t.diagnostic(`first visit: ${report.firstVisitTransferred.requests} requests, ${kb(firstVisit)} sent`);
    assert.ok(report.beforeTitle.files < 40, "the title waits for a few files only");

    // No server, no network.
    await server.close();
    serving = false;
    await context.setOffline(true);
    const fromWorker = [];
    page.on("response", (r) => fromWorker.push(r.fromServiceWorker()));
    page.problems.length = 0;
    await page.reload();
    await page.waitForFunction(() => window.tindlebox && window.tindlebox.ready(), null, {timeout: 30000});
    assert.ok(fromWorker.length > 5 && fromWorker.every(Boolean), "everything came from the cache");
    await s.waitFrames(page, 20);
    const shot = await s.screenshot(page, "offline-title");
    const [button] = await s.instancesOf(page, "obj_play_btn");
    const green = shot.at((button.page.x - 50) * 2, button.page.y * 2);
    assert.ok(green[1] > green[0] + 50 && green[1] > green[2] + 50, `the play button is drawn: ${green}`);

    // And it plays: the menu, a question, its pictures and its voices.
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01");
    await s.tapObject(page, "obj_animals");
    await s.waitForRoom(page, "rm_animals_01");
    await page.waitForFunction(() => {
        const l = window.tindlebox.loaded();
        return l.sounds[0] === l.sounds[1];
    }, null, {timeout: 20000});
    await s.waitFrames(page, 60);
    const played = await page.evaluate(() => window.tindlebox.played());
    assert.ok(played.length >= 2, `the voices play offline: ${played}`);
    const animals = await s.screenshot(page, "offline-animals");
    const [bee] = await s.instancesOf(page, "obj_apple_main");
    const [[l, tp], [r, b]] = bee.pageBox.map((p) => [p.x * 2, p.y * 2]);
    assert.ok(animals.colours(l, tp, r, b) > 20, "the animal pictures are drawn");
    assert.deepEqual(page.problems, []);
});

test("a new build replaces the cached game once the old one's pages are closed", async (t) => {
    // A copy of the site that this test rebuilds by hand: a changed page and a new version.
    const copy = fs.mkdtempSync(path.join(s.artifacts, "site-"));
    t.after(() => fs.rmSync(copy, {recursive: true, force: true}));
    fs.cpSync(s.site, copy, {recursive: true});
    const server = await s.serve(copy);
    t.after(() => server.close());
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const visit = async () => {
        const page = await s.open(context, server.url);
        const c = await page.waitForFunction(async () => {
            const answer = await window.tindlebox.cached();
            return answer && answer.held === answer.files && answer;
        }, null, {timeout: 60000, polling: 200}).then((h) => h.jsonValue());
        // The browser looks for a new build (as it does from time to time as pages load), and
        // what it finds is fetched before the page goes.
        await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
        await page.waitForFunction(async () => !(await navigator.serviceWorker.getRegistration()).installing,
                                   null, {timeout: 60000, polling: 200});
        const marked = await page.evaluate(() => document.documentElement.dataset.build || "");
        const caches = await page.evaluate(() => caches.keys());
        assert.deepEqual(page.problems, []);
        await page.close();
        return {version: c.version, marked, caches};
    };
    const first = await visit();
    assert.equal(first.marked, "");

    const worker = fs.readFileSync(path.join(copy, "sw.js"), "utf8");
    const version = worker.match(/const VERSION = "([0-9a-f]+)"/)[1];
    fs.writeFileSync(path.join(copy, "sw.js"), worker.replace(version, version.slice(0, -4) + "beef"));
    const page = fs.readFileSync(path.join(copy, "index.html"), "utf8");
    fs.writeFileSync(path.join(copy, "index.html"), page.replace("<html lang=\"en\">", "<html lang=\"en\" data-build=\"two\">"));

    // The next visit still plays the old build from its cache and fetches the new one; the visit
    // after it plays the new build, and the old cache is gone.
    const second = await visit();
    assert.equal(second.marked, "", "the open game keeps its build");
    // (The browser may take a moment to let the closed page go.)
    let seen = await visit();
    for (let i = 0; i < 3 && seen.marked !== "two"; i++) seen = await visit();
    assert.equal(seen.marked, "two", "the new page is served");
    assert.notEqual(seen.version, first.version);
    assert.deepEqual(seen.caches, [`tindlebox-${seen.version}`], "one cache, the new build's");
});
