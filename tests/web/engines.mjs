// The two engines besides chromium that phones and tablets use, from Debian's packages, behind
// one small interface for tests/web/engines.test.mjs: Firefox ESR (Gecko) driven by
// puppeteer-core over WebDriver BiDi, and WebKitGTK's MiniBrowser (the engine of Safari) driven
// by selenium-webdriver through WebKitWebDriver. Each starts what it needs and stops it again: a
// PulseAudio daemon of its own with a null sink (with no sound device, Firefox's AudioContext never
// leaves "suspended"), and for MiniBrowser, which has no headless mode, an X server (Xvfb).
//
// A tab: eval(fn, arg) runs fn(arg) in the page; waitFor(fn, arg, ms); tap(x, y) presses and lifts
// a pointer at a CSS pixel (a touch in Firefox, the mouse in WebKit, which has no touch);
// size(width, height) sets the page's viewport in CSS pixels; shot(name) keeps a screenshot
// under build/web-test-artifacts/ and decodes it; problems() lists the errors the page met.
import {spawn} from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";

import {Builder} from "selenium-webdriver";
import puppeteer from "puppeteer-core";

import * as s from "./support.mjs";

const FIREFOX = process.env.FIREFOX || "/usr/bin/firefox-esr";
const MINIBROWSER = process.env.MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Errors the page meets are noted by a script of the page's own, as WebKitWebDriver has no log
// to read: console errors, uncaught exceptions and rejections.
const WATCH = `(() => {
    if (window.__problems) return;
    window.__problems = [];
    const error = console.error.bind(console);
    console.error = (...a) => { window.__problems.push("console: " + a.join(" ")); error(...a); };
    addEventListener("error", (e) => window.__problems.push("page error: " + e.message));
    addEventListener("unhandledrejection", (e) => window.__problems.push("rejection: " + e.reason));
})()`;

// A process of the test's own, ended with the test.
function start(command, args, env = {}) {
    const log = [];
    const child = spawn(command, args, {env: {...process.env, ...env}, stdio: ["ignore", "pipe", "pipe"]});
    child.stdout.on("data", (d) => log.push(String(d)));
    child.stderr.on("data", (d) => log.push(String(d)));
    child.log = log;
    return child;
}

async function stop(child) {
    if (!child || child.exitCode !== null) return;
    const gone = new Promise((r) => child.once("exit", r));
    child.kill("SIGTERM");
    await Promise.race([gone, sleep(3000)]);
    if (child.exitCode === null) child.kill("SIGKILL");
}

async function until(what, check, ms = 10000) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
        if (await check()) return;
        await sleep(50);
    }
    throw new Error(`${what} did not come within ${ms} ms`);
}

function freePort() {
    return new Promise((resolve) => {
        const server = net.createServer().listen(0, "127.0.0.1", () => {
            const {port} = server.address();
            server.close(() => resolve(port));
        });
    });
}

// A PulseAudio daemon with a null sink, heard by the browsers started with its environment.
async function soundServer(dir) {
    const socket = path.join(dir, "pulse-native");
    const env = {HOME: dir, XDG_RUNTIME_DIR: dir, XDG_CONFIG_HOME: dir};
    const child = start("pulseaudio", ["-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                                       "--use-pid-file=no", "--log-target=stderr",
                                       "-L", "module-null-sink sink_name=tindlebox_test",
                                       "-L", `module-native-protocol-unix socket=${socket} auth-anonymous=1`], env);
    await until("PulseAudio", () => fs.existsSync(socket));
    return {child, env: {PULSE_SERVER: `unix:${socket}`}};
}

// The decoded PNG of a screenshot, kept as a test artifact.
function keep(name, bytes) {
    const file = path.join(s.artifacts, `${name}.png`);
    fs.writeFileSync(file, bytes);
    return s.picture(file, bytes);
}

export async function firefox() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tb-firefox-"));
    const sound = await soundServer(dir);
    const browser = await puppeteer.launch({
        browser: "firefox", executablePath: FIREFOX, headless: true,
        env: {...process.env, ...sound.env},
        extraPrefsFirefox: {"media.autoplay.default": 0},
    });
    return {
        name: "firefox",
        async open(url, {width, height}) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.setViewport({width, height, deviceScaleFactor: 1});
            await page.evaluateOnNewDocument(WATCH);
            await page.goto(url);
            return {
                eval: (fn, arg) => page.evaluate(fn, arg),
                waitFor: (fn, arg, ms = 30000) => page.waitForFunction(fn, {timeout: ms, polling: 50}, arg),
                tap: (x, y) => page.touchscreen.tap(x, y),
                // A finger down at the first point, a move a frame through the rest, then up.
                drag: async (points) => {
                    const touch = await page.touchscreen.touchStart(points[0].x, points[0].y);
                    for (const p of points.slice(1)) {
                        await touch.move(p.x, p.y);
                        await sleep(16);
                    }
                    await touch.end();
                },
                size: (w, h) => page.setViewport({width: w, height: h, deviceScaleFactor: 1}),
                reload: () => page.reload(),
                shot: async (name) => keep(name, await page.screenshot()),
                problems: () => page.evaluate(() => window.__problems || []),
                close: () => context.close(),
            };
        },
        async close() {
            await browser.close();
            await stop(sound.child);
            fs.rmSync(dir, {recursive: true, force: true});
        },
    };
}

export async function webkit() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tb-webkit-"));
    const sound = await soundServer(dir);
    // An X server of its own, on the first display free.
    let display = 90;
    while (fs.existsSync(`/tmp/.X11-unix/X${display}`) || fs.existsSync(`/tmp/.X${display}-lock`)) display++;
    const x = start("Xvfb", [`:${display}`, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"]);
    await until("Xvfb", () => fs.existsSync(`/tmp/.X11-unix/X${display}`));
    // A GTK style that lets the window's header bar shrink, so that the window can be as narrow
    // as a phone held upright.
    fs.mkdirSync(path.join(dir, "gtk-3.0"), {recursive: true});
    fs.writeFileSync(path.join(dir, "gtk-3.0", "gtk.css"),
                     "headerbar, headerbar * { min-width: 0; min-height: 0; padding: 0; margin: 0; }\n");
    const port = await freePort();
    const env = {DISPLAY: `:${display}`, ...sound.env, XDG_CONFIG_HOME: dir, HOME: dir};
    const driverProcess = start("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], env);
    await until("WebKitWebDriver", () => fetch(`http://127.0.0.1:${port}/status`).then((r) => r.ok, () => false));
    const sessions = [];
    return {
        name: "webkit",
        async open(url, {width, height}) {
            const driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
                browserName: "MiniBrowser",
                "webkitgtk:browserOptions": {binary: MINIBROWSER, args: ["--automation"]},
            }).build();
            sessions.push(driver);
            await driver.manage().setTimeouts({script: 120000});
            // The window is the page's viewport and the header bar above it.
            const size = async (w, h) => {
                for (let i = 0; i < 3; i++) {
                    const rect = await driver.manage().window().getRect();
                    const inner = await driver.executeScript("return [innerWidth, innerHeight]");
                    if (inner[0] === w && inner[1] === h) return;
                    await driver.manage().window().setRect({width: rect.width + w - inner[0],
                                                            height: rect.height + h - inner[1]});
                    await sleep(200);
                }
            };
            await driver.get("about:blank");
            await size(width, height);
            await driver.get(url);
            await driver.executeScript(WATCH);
            const run = (fn, arg) => driver.executeAsyncScript(
                `const done = arguments[arguments.length - 1];
                 Promise.resolve((${fn.toString()})(arguments[0])).then(done, (e) => done({__error: String(e)}));`,
                arg === undefined ? null : arg).then((r) => {
                if (r && r.__error) throw new Error(r.__error);
                return r;
            });
            return {
                eval: run,
                waitFor: (fn, arg, ms = 30000) => until("the page", async () => {
                    try {
                        return !!(await run(fn, arg));
                    } catch {
                        return false;  // (the page between two documents)
                    }
                }, ms),
                tap: (px, py) => driver.actions({async: true}).move({x: Math.round(px), y: Math.round(py)})
                                     .press().release().perform(),
                // No touch here: the mouse, pressed at the first point and moved through the
                // rest a frame apart, then let go.
                drag: async (points) => {
                    const at = (p) => ({x: Math.round(p.x), y: Math.round(p.y)});
                    let chain = driver.actions({async: true}).move(at(points[0])).press();
                    for (const p of points.slice(1)) chain = chain.move({...at(p), duration: 16});
                    await chain.release().perform();
                },
                size,
                reload: async () => {
                    await driver.navigate().refresh();
                    await driver.executeScript(WATCH);
                },
                shot: async (name) => keep(name, Buffer.from(await driver.takeScreenshot(), "base64")),
                problems: () => driver.executeScript("return window.__problems || []"),
                close: async () => {
                    sessions.splice(sessions.indexOf(driver), 1);
                    await driver.quit();
                },
            };
        },
        async close() {
            for (const d of sessions.splice(0)) await d.quit().catch(() => {});
            await stop(driverProcess);
            await stop(x);
            await stop(sound.child);
            fs.rmSync(dir, {recursive: true, force: true});
        },
    };
}
