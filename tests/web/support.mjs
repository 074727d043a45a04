// What the browser tests share: Debian's chromium through playwright-core, the site served
// from this process (so that its requests are seen and it can be taken away for the offline
// test), a touch phone's context, console watching, and a few ways to act and look.
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {chromium} from "playwright-core";
import {PNG} from "pngjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const site = process.env.TB_WEB_SITE || path.join(root, "build/web/site");
export const artifacts = process.env.TB_WEB_ARTIFACTS || path.join(root, "build/web-test-artifacts");
fs.mkdirSync(artifacts, {recursive: true});

const {serve} = await import(path.join(root, "app/web/serve.mjs"));
export {serve};

function chromiumPath() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
        try {
            return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
        } catch {
            // Not this one.
        }
    }
    throw new Error("no chromium on PATH: apt-get install chromium");
}

export async function launch() {
    const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  HOME_ONLY];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    return chromium.launch({executablePath: chromiumPath(), args});
}

// The site served and a chromium for a file's tests, once the game is built; a test file keeps
// them from its before hook to its after hook:
//     let browser, server;
//     before(async () => ({browser, server} = await s.setUp()));
//     after(() => s.tearDown({browser, server}));
export async function setUp() {
    if (!fs.existsSync(path.join(site, "index.html")))
        throw new Error(`no built game in ${site}: cmake --preset web && cmake --build --preset web`);
    const server = await serve(site);
    try {
        return {server, browser: await launch()};
    } catch (e) {
        await server.close();
        throw e;
    }
}

export async function tearDown({browser, server}) {
    await browser?.close();
    await server?.close();
}

// A phone held sideways: touch, 2 device pixels per CSS pixel.
export const PHONE = {viewport: {width: 800, height: 450}, hasTouch: true, isMobile: true,
                      deviceScaleFactor: 2};

// A new page that fails on what a player should never meet: console errors, uncaught
// exceptions, failed requests, and any request that leaves this machine.
export async function open(context, url) {
    const page = await context.newPage();
    const problems = [];
    page.on("console", (m) => {
        if (m.type() === "error") problems.push(`console: ${m.text()}`);
    });
    page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
    // A reload cuts off what the page before it was still fetching: that is no failure.
    let navigated = 0;
    page.on("framenavigated", (f) => {
        if (f === page.mainFrame()) navigated = Date.now();
    });
    page.on("requestfailed", (r) => {
        if (r.failure()?.errorText === "net::ERR_ABORTED" && r.timing().startTime < navigated) return;
        problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`);
    });
    page.on("response", (r) => {
        if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
    });
    page.problems = problems;
    await page.goto(url);
    await page.waitForFunction(() => window.tindlebox && window.tindlebox.ready(), null, {timeout: 30000});
    return page;
}

// Every outside address is refused by the browser itself (name lookups fail), so that the tests
// never reach beyond this machine while the page's own requests go untouched (routing them in
// Playwright would turn the browser's HTTP cache off). Returns the list of outside addresses the
// pages asked for.
// tindlebox.test is this machine under a name that is not "localhost": a page from there is not a
// secure one, as a phone on the same network sees the game.
export const LAN_NAME = "tindlebox.test";
const HOME_ONLY = `--host-resolver-rules=MAP ${LAN_NAME} 127.0.0.1, MAP * ~NOTFOUND, EXCLUDE 127.0.0.1`;

export async function stayHome(context, base) {
    const asked = [];
    context.on("request", (r) => {
        if (!r.url().startsWith(base)) asked.push(r.url());
    });
    return asked;
}

export const describe = (page) => page.evaluate(() => window.tindlebox.describe());

export async function waitForRoom(page, room, timeout = 10000) {
    await page.waitForFunction((r) => window.tindlebox.room() === r, room, {timeout});
}

// Waits until the game has run this many more frames.
export async function waitFrames(page, frames) {
    const start = await page.evaluate(() => window.tindlebox.frame());
    await page.waitForFunction((f) => window.tindlebox.frame() >= f, start + frames, {timeout: 20000});
}

// The live instances of an object, with their bounding boxes' centres in CSS pixels.
export async function instancesOf(page, object) {
    return page.evaluate((name) => {
        const d = window.tindlebox.describe();
        return d.instances.filter((i) => i.object === name).map((i) => {
            const [l, t, r, b] = i.box || [i.x, i.y, i.x, i.y];
            return {...i, page: window.tindlebox.toPage((l + r) / 2, (t + b) / 2),
                    pageBox: [window.tindlebox.toPage(l, t), window.tindlebox.toPage(r, b)]};
        });
    }, object);
}

export async function tapObject(page, object) {
    const [first] = await instancesOf(page, object);
    if (!first) throw new Error(`no ${object} in ${await page.evaluate(() => window.tindlebox.room())}`);
    await page.touchscreen.tap(first.page.x, first.page.y);
    return first;
}

// A finger drag through the DevTools protocol (Playwright has no touch drag).
export async function touchDrag(page, from, to, steps = 12) {
    const cdp = await page.context().newCDPSession(page);
    const point = (p) => [{x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point(from)});
    for (let i = 1; i <= steps; i++) {
        const p = {x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps};
        await cdp.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: point(p)});
        await page.waitForTimeout(20);
    }
    await page.waitForTimeout(50);
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
    await cdp.detach();
}

// A screenshot kept as a test artifact, decoded for looking at its pixels.
// A tracing stroke's points every `step` room pixels along it, from its start to its end.
export function alongStroke(stroke, step) {
    const out = [stroke[0]];
    for (let k = 1; k < stroke.length; k++) {
        const [x0, y0] = stroke[k - 1], [x1, y1] = stroke[k];
        const n = Math.max(1, Math.ceil(Math.hypot(x1 - x0, y1 - y0) / step));
        for (let i = 1; i <= n; i++) out.push([x0 + ((x1 - x0) * i) / n, y0 + ((y1 - y0) * i) / n]);
    }
    return out;
}

export async function screenshot(page, name) {
    const file = path.join(artifacts, `${name}.png`);
    return picture(file, await page.screenshot({path: file}));
}

// A PNG's pixels, as a screenshot's are looked at.
export function picture(file, bytes) {
    const png = PNG.sync.read(bytes);
    return {
        file,
        width: png.width,
        height: png.height,
        at(x, y) {
            const i = (Math.floor(y) * png.width + Math.floor(x)) * 4;
            return [png.data[i], png.data[i + 1], png.data[i + 2]];
        },
        // Distinct colours (to 4 bits a channel) in a rectangle of device pixels.
        colours(x0, y0, x1, y1) {
            const seen = new Set();
            for (let y = Math.max(0, Math.floor(y0)); y < Math.min(png.height, y1); y += 2)
                for (let x = Math.max(0, Math.floor(x0)); x < Math.min(png.width, x1); x += 2) {
                    const [r, g, b] = this.at(x, y);
                    seen.add((r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
                }
            return seen.size;
        },
    };
}

export const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

// The parental gate: the number its prompt shows in words, read as a grown-up reads it.
const UNITS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
               "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
               "eighteen", "nineteen"];
const TENS = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"];
export function readNumber(prompt) {
    const words = prompt.replace(/^.*type the number /i, "").trim();
    const [tens, unit] = words.split("-");
    if (!unit && UNITS.includes(tens)) return UNITS.indexOf(tens);
    return TENS.indexOf(tens) * 10 + (unit ? UNITS.indexOf(unit) : 0);
}

// Taps the keys of the number the gate asks for now, one finger; returns the number.
export async function typeGateNumber(page) {
    const n = readNumber(await page.locator("#gate .prompt").textContent());
    for (const digit of String(n)) {
        const keys = await page.locator("#gate .keys button").allTextContents();
        await page.locator(`#gate .keys button >> nth=${keys.indexOf(digit)}`).tap();
    }
    return n;
}

// Types both numbers: the request waiting at the gate goes.
export async function passGate(page) {
    await typeGateNumber(page);
    await typeGateNumber(page);
}

// A finger held down at one place for a while, then lifted.
export async function touchHold(page, at, ms) {
    const cdp = await page.context().newCDPSession(page);
    const point = [{x: at.x, y: at.y, id: 2, radiusX: 4, radiusY: 4, force: 1}];
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point});
    await page.waitForTimeout(ms);
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
    await cdp.detach();
}

// The centre of a page element in CSS pixels.
export async function centreOf(page, selector) {
    const b = await page.locator(selector).boundingBox();
    return {x: b.x + b.width / 2, y: b.y + b.height / 2};
}

// Notes the game frame at the next lift of a finger or button on the canvas; the promise
// returned by the second call tells it.
export async function markRelease(page) {
    await page.evaluate(() => {
        window.__released = null;
        document.getElementById("game").addEventListener(
            "pointerup", () => (window.__released = window.tindlebox.frame()), {once: true});
    });
    return () => page.evaluate(() => window.__released);
}

// The phone and the tablet of the slow-network and at-rest measurements, held sideways (touch).
export const SIZES = {
    phone: {viewport: {width: 915, height: 412}, hasTouch: true, isMobile: true, deviceScaleFactor: 2.625},
    tablet: {viewport: {width: 1366, height: 1024}, hasTouch: true, isMobile: true, deviceScaleFactor: 2},
};

// A slow mobile link for the page and for the game's service worker (whose own requests the
// page's setting does not reach): `kbit` kilobits a second each way, `latency` ms per round trip.
export async function slowLink(browser, page, {kbit = 400, latency = 400} = {}) {
    const conditions = {offline: false, latency, downloadThroughput: (kbit * 1000) / 8,
                        uploadThroughput: (kbit * 1000) / 8};
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", conditions);
    const b = await browser.newBrowserCDPSession();
    let id = 1;
    const slow = async (targetId) => {
        const {sessionId} = await b.send("Target.attachToTarget", {targetId, flatten: false});
        for (const [method, params] of [["Network.enable", {}], ["Network.emulateNetworkConditions", conditions]])
            await b.send("Target.sendMessageToTarget", {sessionId, message: JSON.stringify({id: id++, method, params})});
    };
    const seen = new Set();
    const watch = (info) => {
        if (info.type !== "service_worker" || seen.has(info.targetId)) return;
        seen.add(info.targetId);
        slow(info.targetId).catch(() => {});
    };
    b.on("Target.targetCreated", (e) => watch(e.targetInfo));
    await b.send("Target.setDiscoverTargets", {discover: true});
    for (const info of (await b.send("Target.getTargets")).targetInfos) watch(info);
    return async () => {
        await cdp.detach().catch(() => {});
        await b.detach().catch(() => {});
    };
}

// How busy the page's main thread is over `ms` milliseconds: the fraction of the time spent in
// tasks, from Chrome's own performance counters.
export async function busyFraction(page, ms) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Performance.enable");
    const read = async () => {
        const {metrics} = await cdp.send("Performance.getMetrics");
        const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
        return {task: m.TaskDuration, at: m.Timestamp};
    };
    const a = await read();
    await page.waitForTimeout(ms);
    const b = await read();
    await cdp.detach();
    return (b.task - a.task) / (b.at - a.at);
}

// Waits until the service worker holds every file of the game; returns its answer. (A
// waitForFunction would not wait: the question is asynchronous, and a promise counts as true.)
export async function untilCached(page, timeout = 60000) {
    const until = Date.now() + timeout;
    for (;;) {
        const c = await page.evaluate(() => window.tindlebox.cached());
        if (c && c.held === c.files) return c;
        if (Date.now() > until) throw new Error(`the offline copy holds ${c && c.held} of ${c && c.files} files`);
        await page.waitForTimeout(500);
    }
}
