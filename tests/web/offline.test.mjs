// After one visit the game plays with no network at all: the server is taken away and the
// browser put offline, and the page is loaded again. Also measures what the game downloads
// before its title screen shows and in all, raw and gzip-compressed, into
// build/web-test-artifacts/download-sizes.json.
import assert from "node:assert/strict";
import {createHash} from "node:crypto";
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
    const cached = await s.untilCached(page, 120000);
    const files = siteFiles();
    // With its manifest, icons and worker, the browser finds the game installable as an app.
    const cdp = await context.newCDPSession(page);
    const {installabilityErrors} = await cdp.send("Page.getInstallabilityErrors");
    await cdp.detach();
    // (The test browser's windows are private ones, which Chrome never installs from.)
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== "in-incognito"), [], "installable");
    const manifest = await page.evaluate(() => fetch("manifest.webmanifest").then((r) => r.json()));
    assert.deepEqual(manifest.icons.map((i) => [i.sizes, i.purpose]),
                     [["192x192", "any"], ["512x512", "any"], ["512x512", "maskable"]]);
    assert.equal(manifest.id, "./");
    assert.equal(manifest.orientation, "landscape");
    for (const icon of manifest.icons) {
        const png = fs.readFileSync(path.join(s.site, icon.src));
        const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
        assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    }
    // Every file but the worker itself, the page kept once, under the site's own address.
    assert.equal(cached.files, files.filter((f) => f !== "sw.js").length);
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
    // (Pictures are drawn from blob: addresses of bytes the page already holds.)
    page.on("response", (r) => r.url().startsWith("blob:") || fromWorker.push([r.url(), r.fromServiceWorker()]));
    page.problems.length = 0;
    await page.reload();
    await page.waitForFunction(() => window.tindlebox && window.tindlebox.ready(), null, {timeout: 30000});
    assert.ok(fromWorker.length > 5, "the page loaded");
    assert.deepEqual(fromWorker.filter(([, cached]) => !cached).map(([url]) => url), [],
                     "everything came from the cache");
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
    // (Voices are taken from the offline copy as the rooms ask for them.)
    await page.waitForFunction(() => window.tindlebox.played().length >= 2, null, {timeout: 20000});
    await s.waitFrames(page, 60);
    const played = await page.evaluate(() => window.tindlebox.played());
    assert.ok(played.length >= 2, `the voices play offline: ${played}`);
    const animals = await s.screenshot(page, "offline-animals");
    const [bee] = await s.instancesOf(page, "obj_apple_main");
    const [[l, tp], [r, b]] = bee.pageBox.map((p) => [p.x * 2, p.y * 2]);
    assert.ok(animals.colours(l, tp, r, b) > 20, "the animal pictures are drawn");
    assert.deepEqual(page.problems, []);
});

// A copy of the site rebuilt by hand, as make-site would: a marked page, its new digest in the
// worker's list, and a new version.
const digest16 = (text) => createHash("sha256").update(text).digest("hex").slice(0, 16);

function newBuild(copy, mark) {
    const oldPage = fs.readFileSync(path.join(copy, "index.html"), "utf8");
    const page = oldPage.replace(/<html lang="en"[^>]*>/, `<html lang="en" data-build="${mark}">`);
    fs.writeFileSync(path.join(copy, "index.html"), page);
    let worker = fs.readFileSync(path.join(copy, "sw.js"), "utf8");
    const version = worker.match(/const VERSION = "([0-9a-f]+)"/)[1];
    worker = worker.replace(version, digest16(version + mark));
    assert.match(worker, new RegExp(`"\\./",\\s*"${digest16(oldPage)}"`), "the page's digest in the worker");
    worker = worker.replace(digest16(oldPage), digest16(page));
    fs.writeFileSync(path.join(copy, "sw.js"), worker);
}

// The build a page plays, once it is up (through reloads it does itself).
async function buildOf(page, timeout = 30000) {
    const until = Date.now() + timeout;
    for (;;) {
        try {
            await page.waitForFunction(() => window.tindlebox && window.tindlebox.ready(), null, {timeout: 5000});
            return await page.evaluate(() => document.documentElement.dataset.build || "");
        } catch (e) {
            if (Date.now() > until) throw e;
        }
    }
}

async function waitForBuild(page, mark, timeout = 30000) {
    const until = Date.now() + timeout;
    let seen = await buildOf(page);
    while (seen !== mark && Date.now() < until) {
        await page.waitForTimeout(300);
        seen = await buildOf(page);
    }
    return seen;
}

test("a new build found on a reload takes over at the title screen, and never in the middle of a room",
     async (t) => {
    const copy = fs.mkdtempSync(path.join(s.artifacts, "site-"));
    t.after(() => fs.rmSync(copy, {recursive: true, force: true}));
    fs.cpSync(s.site, copy, {recursive: true});
    const server = await s.serve(copy);
    t.after(() => server.close());
    const context = await browser.newContext(s.PHONE);
    t.after(() => context.close());
    await s.stayHome(context, server.url);
    const page = await s.open(context, server.url);
    const first = await s.untilCached(page, 120000);
    assert.equal(await buildOf(page), "");

    // A new build on the server. The test only reloads, as a player would; the page finds the
    // build, and since it is at its title screen, starts again on it.
    newBuild(copy, "two");
    let reloads = 0;
    let seen = "";
    while (seen !== "two" && reloads < 2) {
        await page.reload();
        reloads++;
        seen = await waitForBuild(page, "two", 20000);
    }
    assert.equal(seen, "two", `the new build is in use after ${reloads} reload(s)`);
    t.diagnostic(`the new build in use after ${reloads} reload(s)`);
    const two = await s.untilCached(page, 60000);
    assert.notEqual(two.version, first.version);
    // The cache is named after the site's path and the build; the old one is gone.
    assert.deepEqual(await page.evaluate(() => caches.keys()), [`tindlebox:/:${two.version}`]);
    fs.writeFileSync(path.join(s.artifacts, "update-reloads.json"), JSON.stringify({reloads}));

    // A child plays in a room when the next build comes (found by a second page of the game):
    // the room goes on; the new build takes over when the child is back at the title.
    await s.tapObject(page, "obj_play_btn");
    await s.waitForRoom(page, "rm_menu_01");
    await page.evaluate(() => (window.__stayed = true));
    newBuild(copy, "three");
    const other = await s.open(context, server.url);
    assert.equal(await waitForBuild(other, "three", 30000), "three", "the page at its title takes it");
    await s.waitFrames(page, 60);
    assert.equal(await page.evaluate(() => window.__stayed === true && window.tindlebox.room()), "rm_menu_01",
                 "the page in a room is not started again");
    assert.equal(await buildOf(page), "two");
    await s.tapObject(page, "obj_menu_close");
    await s.waitForRoom(page, "rm_main_menu");
    await s.tapObject(page, "obj_main_close_btn");
    assert.equal(await waitForBuild(page, "three", 30000), "three", "back at the title, it starts on the new build");
    assert.deepEqual(other.problems, []);
});
