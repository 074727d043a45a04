// The web page around the game: loads the module, the content, the pictures and the voices;
// draws each frame the game packs; turns Pointer Events into the game's primary pointer; plays
// the sounds through WebAudio; shows the parental gate before anything leaves the game; and keeps
// the game offline through the service worker. The game itself runs in the module (main.cpp).
"use strict";

(() => {
    // The flat shadow colour of silhouettes, the same as the desktop's: the outline plum at 40%
    // of each pixel's own coverage.
    const SHADOW = "rgba(59, 42, 74, 0.4)";
    const BARS = "#000000";
    const NO_BACKGROUND = "#ffffff";
    const CHANNELS = 16;
    // A raster within this factor above the size asked for is used as it is; a new raster is
    // made a little larger, so that a picture that grows a little (a wiggle) keeps using it.
    const REUSE = 1.10;
    const HEADROOM = 1.04;
    const KEEP_MS = 10000;
    const LOADERS = 6;  // pictures or sounds fetched at once

    const canvas = document.getElementById("game");
    const draw2d = canvas.getContext("2d", {alpha: false});
    const loadingScreen = document.getElementById("loading");
    const loadingFill = loadingScreen.querySelector(".fill");

    // ----- Loading

    // Fetches a file whole, telling how many of its bytes have come so far.
    async function fetchBytes(url, onProgress) {
        const response = await fetch(url);
        if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
        // A compressed file's length does not tell how many bytes it unpacks to.
        const packed = response.headers.get("Content-Encoding");
        const total = packed ? 0 : Number(response.headers.get("Content-Length")) || 0;
        if (!response.body || !total) {
            const bytes = new Uint8Array(await response.arrayBuffer());
            onProgress(1);
            return bytes;
        }
        const reader = response.body.getReader();
        const parts = [];
        let got = 0;
        for (;;) {
            const {done, value} = await reader.read();
            if (done) break;
            parts.push(value);
            got += value.length;
            onProgress(Math.min(1, got / total));
        }
        const bytes = new Uint8Array(got);
        let at = 0;
        for (const p of parts) {
            bytes.set(p, at);
            at += p.length;
        }
        onProgress(1);
        return bytes;
    }

    // The loading bar: each part has a weight and a fraction done.
    class Progress {
        constructor() { this.parts = []; }
        part(weight) {
            const p = {weight, done: 0};
            this.parts.push(p);
            return (fraction) => {
                p.done = fraction;
                this.show();
            };
        }
        show() {
            let weight = 0, done = 0;
            for (const p of this.parts) {
                weight += p.weight;
                done += p.weight * p.done;
            }
            loadingFill.style.width = `${weight ? (100 * done) / weight : 0}%`;
        }
    }

    // Runs jobs a few at a time, those added `first` before the others.
    class Queue {
        constructor(run) {
            this.run = run;
            this.waiting = [];
            this.busy = 0;
        }
        add(job, first) {
            if (first) this.waiting.unshift(job);
            else this.waiting.push(job);
            this.next();
        }
        next() {
            while (this.busy < LOADERS && this.waiting.length) {
                const job = this.waiting.shift();
                this.busy++;
                Promise.resolve(this.run(job)).finally(() => {
                    this.busy--;
                    this.next();
                });
            }
        }
    }

    // ----- Pictures

    // Pictures are loaded when a room needs them: the title's behind the loading bar, each room's
    // as it opens, the next room's and those of the things the game creates (the celebration)
    // a few at a time while the page is idle. At most HELD pictures are kept; those not drawn for
    // a while are let go first.
    const HELD = 160;

    class Pictures {
        constructor(paths) {
            this.paths = paths;
            this.images = new Array(paths.length).fill(null);
            this.used = new Float64Array(paths.length);  // when each was last drawn
            this.loads = new Map();   // index -> {started, promise, resolve}
            this.rasters = new Map(); // "index/look" -> {canvas, width, height, used}
            this.held = 0;
            this.queue = new Queue((i) => this.fetch(i));
            this.later = [];          // loaded while the page is idle
            this.idle = 0;
        }
        fetch(i) {
            const entry = this.loads.get(i);
            entry.started = true;
            const image = new Image();
            image.decoding = "async";
            image.src = "content/" + this.paths[i];
            return image.decode().then(() => {
                this.images[i] = image;
                this.used[i] = performance.now();
                this.held++;
            }, () => {
                console.warn(`content/${this.paths[i]}: cannot be drawn`);
            }).finally(entry.resolve);
        }
        // Loads a picture once; `first` puts it before the ones still waiting. The promise
        // settles when the picture is in (or cannot be had).
        load(i, first) {
            let entry = this.loads.get(i);
            if (!entry) {
                entry = {started: false};
                entry.promise = new Promise((resolve) => (entry.resolve = resolve));
                this.loads.set(i, entry);
                this.queue.add(i, first);
            } else if (first && !entry.started) {
                const at = this.queue.waiting.indexOf(i);
                if (at > 0) {
                    this.queue.waiting.splice(at, 1);
                    this.queue.waiting.unshift(i);
                }
            }
            return entry.promise;
        }
        // Pictures to load one by one while the page has nothing else to do.
        whenIdle(list) {
            this.later.push(...list.filter((i) => !this.loads.has(i)));
            if (this.idle) return;
            const idle = window.requestIdleCallback || ((f) => setTimeout(f, 50));
            const step = () => {
                this.idle = 0;
                while (this.later.length && this.loads.has(this.later[0])) this.later.shift();
                if (!this.later.length) return;
                if (this.queue.busy === 0) this.load(this.later.shift(), false);
                this.idle = idle(step);
            };
            this.idle = idle(step);
        }
        // A bitmap of the picture at about w x h canvas pixels, or null while it is not in.
        raster(i, look, w, h, now) {
            const image = this.images[i];
            if (!image) return null;
            this.used[i] = now;
            const key = `${i}/${look}`;
            let r = this.rasters.get(key);
            if (!r || r.width < w || r.height < h || r.width > w * REUSE + 1 || r.height > h * REUSE + 1) {
                const width = Math.max(1, Math.ceil(w * HEADROOM));
                const height = Math.max(1, Math.ceil(h * HEADROOM));
                const c = document.createElement("canvas");
                c.width = width;
                c.height = height;
                const g = c.getContext("2d");
                g.drawImage(image, 0, 0, width, height);
                if (look === 1) {
                    // Every drawn pixel in the one flat shadow colour.
                    g.globalCompositeOperation = "source-in";
                    g.fillStyle = SHADOW;
                    g.fillRect(0, 0, width, height);
                }
                r = {canvas: c, width, height, used: now};
                this.rasters.set(key, r);
            }
            r.used = now;
            return r;
        }
        // Lets go of bitmaps not drawn for a while, and of the pictures longest undrawn when
        // more than HELD are in.
        trim(now) {
            for (const [key, r] of this.rasters)
                if (now - r.used > KEEP_MS) this.rasters.delete(key);
            if (this.held <= HELD) return;
            const old = [];
            for (let i = 0; i < this.images.length; i++)
                if (this.images[i] && now - this.used[i] > KEEP_MS) old.push(i);
            old.sort((a, b) => this.used[a] - this.used[b]);
            for (const i of old.slice(0, this.held - HELD)) {
                this.images[i] = null;
                this.loads.delete(i);
                this.rasters.delete(`${i}/0`);
                this.rasters.delete(`${i}/1`);
                this.held--;
            }
        }
    }

    // ----- Sounds

    // The recordings are fetched once and kept compressed; each is decoded when it is first
    // played and kept decoded while it is among the DECODED most recently played, so that the
    // voices take little memory on a phone. A sound asked for while it is being decoded holds
    // its channel and starts as soon as it is ready.
    const DECODED = 48;
    const EARLY = ["snd_button", "snd_no"];  // decoded as soon as they are in

    class Sounds {
        constructor(list) {
            this.list = list;  // by sound number: {name, file}
            this.context = new (window.AudioContext || window.webkitAudioContext)();
            this.bytes = new Array(list.length).fill(null);
            this.decoded = new Map();   // sound -> AudioBuffer, oldest first
            this.decoding = new Map();  // sound -> promise of its AudioBuffer
            this.fetching = new Map();  // sound -> promise of its bytes
            // Per channel: null, or {sound, source} (source null while the sound is decoded).
            this.channels = new Array(CHANNELS).fill(null);
            this.unlocked = false;
            this.hidden = document.visibilityState === "hidden";
            this.played = [];  // names of the sounds started, for the debug hook
            this.covered = () => false;  // whether something covers the game; the page sets it
            this.wasCovered = false;
            this.done = 0;
            this.total = list.filter((s) => s.file).length;
            this.queue = new Queue((i) => this.fetch(i));
        }
        // The click and the "no", fetched and decoded before the title shows: the first tap
        // is heard.
        loadFirst() {
            return Promise.all(this.list.map((s, i) => (EARLY.includes(s.name) && s.file
                ? this.fetch(i).then(() => this.bytes[i] && this.decode(i)).catch(() => {})
                : null)));
        }
        loadAll() {
            this.list.forEach((s, i) => {
                if (s.file && !this.fetching.has(i)) this.queue.add(i, false);
            });
        }
        fetch(i) {
            if (this.fetching.has(i)) return this.fetching.get(i);
            const url = "sounds/" + this.list[i].file;
            const p = fetch(url)
                .then((r) => {
                    if (!r.ok) throw new Error(`${url}: ${r.status}`);
                    return r.arrayBuffer();
                })
                .then((bytes) => {
                    this.bytes[i] = bytes;
                    this.done++;
                }, (e) => console.warn(`${url}: cannot be had (${e.message})`));
            this.fetching.set(i, p);
            return p;
        }
        decode(i) {
            const ready = this.decoded.get(i);
            if (ready) {
                this.decoded.delete(i);
                this.decoded.set(i, ready);
                return Promise.resolve(ready);
            }
            let p = this.decoding.get(i);
            if (p) return p;
            // decodeAudioData takes the bytes over; it is given a copy.
            p = new Promise((resolve, reject) =>
                this.context.decodeAudioData(this.bytes[i].slice(0), resolve, reject))
                .then((buffer) => {
                    this.decoding.delete(i);
                    this.decoded.set(i, buffer);
                    while (this.decoded.size > DECODED) this.decoded.delete(this.decoded.keys().next().value);
                    return buffer;
                }, (e) => {
                    this.decoding.delete(i);
                    console.warn(`sounds/${this.list[i].file}: cannot be played (${e && e.message ? e.message : e})`);
                    throw e;
                });
            this.decoding.set(i, p);
            return p;
        }
        // The first tap lets sound start (browsers keep it off until the page is touched).
        unlock() {
            if (this.hidden) return;
            if (this.context.state !== "running") this.context.resume().catch(() => {});
            if (!this.unlocked) {
                this.unlocked = true;
                // A silent sound started inside the tap opens sound on the browsers that need it.
                const s = this.context.createBufferSource();
                s.buffer = this.context.createBuffer(1, 1, 22050);
                s.connect(this.context.destination);
                s.start(0);
            }
        }
        playingMask() {
            let mask = 0;
            for (let c = 0; c < CHANNELS; c++)
                if (this.channels[c]) mask |= 1 << c;
            return mask;
        }
        // While something covers the game (a full-screen ad, the parental gate) it is not
        // heard: what plays when the cover comes is stopped, and nothing starts until it goes.
        // The game runs on underneath and asks for its sounds as before.
        hushed() {
            const now = this.covered();
            if (now && !this.wasCovered) for (let c = 0; c < CHANNELS; c++) this.stop(c);
            this.wasCovered = now;
            return now;
        }
        play(channel, sound) {
            if (!this.bytes[sound] || this.hushed()) return false;
            this.stop(channel);
            const slot = {sound, source: null};
            this.channels[channel] = slot;
            this.decode(sound).then((buffer) => {
                if (this.channels[channel] !== slot) return;  // stopped or replaced meanwhile
                const source = this.context.createBufferSource();
                source.buffer = buffer;
                source.connect(this.context.destination);
                source.onended = () => {
                    if (this.channels[channel] === slot) this.channels[channel] = null;
                };
                slot.source = source;
                source.start(0);
                this.played.push(this.list[sound].name);
                if (this.played.length > 200) this.played.splice(0, 100);
            }, () => {
                if (this.channels[channel] === slot) this.channels[channel] = null;
            });
            return true;
        }
        stop(channel) {
            const slot = this.channels[channel];
            if (!slot) return;
            this.channels[channel] = null;
            if (!slot.source) return;
            try {
                slot.source.stop();
            } catch (e) {
                // Already stopped.
            }
        }
        // Sound pauses while the page is hidden and goes on when it comes back.
        visible(shown) {
            this.hidden = !shown;
            if (!shown) this.context.suspend().catch(() => {});
            else if (this.unlocked) this.context.resume().catch(() => {});
        }
    }

    // ----- House ads

    // The placeholders the local ad SDK shows when it fills (?ads=house), where the game puts
    // them. The card covers the game until its close control is tapped (down and up on it).
    function houseAds(page) {
        const banner = document.getElementById("banner");
        const cover = document.getElementById("interstitial");
        const card = cover.querySelector(".card");
        const close = cover.querySelector(".close");
        let pressed = false;
        cover.addEventListener("pointerdown", (e) => (pressed = e.target === close));
        close.addEventListener("pointerup", () => {
            if (pressed) page.module._tb_close_interstitial();
            pressed = false;
        });
        const place = (el, [x, y, w, h]) => {
            Object.assign(el.style, {left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px`});
        };
        return (showBanner, bannerBox, showCard, cardBox, closeBox) => {
            banner.hidden = !showBanner;
            place(banner, bannerBox);
            banner.style.fontSize = `${bannerBox[3] * 0.4}px`;
            cover.hidden = !showCard;
            place(card, cardBox);
            place(close, closeBox);
            close.style.fontSize = `${closeBox[3] * 0.5}px`;
        };
    }

    // ----- Drawing

    function drawFrame(page, items, x, y, scale, roomWidth, roomHeight, background, colour) {
        const now = performance.now();
        if (page.sounds) page.sounds.hushed();
        const g = draw2d;
        g.setTransform(1, 0, 0, 1, 0, 0);
        g.globalAlpha = 1;
        g.fillStyle = BARS;
        g.fillRect(0, 0, canvas.width, canvas.height);
        const w = roomWidth * scale, h = roomHeight * scale;
        g.save();
        g.beginPath();
        g.rect(x, y, w, h);
        g.clip();
        g.fillStyle = background >= 0 ? NO_BACKGROUND : "#" + colour.toString(16).padStart(6, "0");
        g.fillRect(x, y, w, h);
        if (background >= 0) {
            const r = page.pictures.raster(background, 0, w, h, now);
            if (r) g.drawImage(r.canvas, x, y, w, h);
            else page.pictures.load(background, true);
        }
        for (let i = 0; i + 8 <= items.length; i += 8) {
            const picture = items[i], look = items[i + 1], flip = items[i + 6];
            const ax = x + items[i + 2] * scale, ay = y + items[i + 3] * scale;
            const aw = items[i + 4] * scale, ah = items[i + 5] * scale;
            if (aw < 0.5 || ah < 0.5) continue;
            const r = picture >= 0 ? page.pictures.raster(picture, look, aw, ah, now) : null;
            if (!r) {
                if (picture >= 0) page.pictures.load(picture, true);
                // A soft placeholder where the picture will be, so that the thing can be found.
                g.fillStyle = "rgba(255, 255, 255, 0.43)";
                roundRect(g, ax, ay, aw, ah, Math.min(aw, ah) * 0.2);
                continue;
            }
            if (flip) {
                g.save();
                g.translate(ax + (flip & 1 ? aw : 0), ay + (flip & 2 ? ah : 0));
                g.scale(flip & 1 ? -1 : 1, flip & 2 ? -1 : 1);
                g.drawImage(r.canvas, 0, 0, aw, ah);
                g.restore();
            } else {
                g.drawImage(r.canvas, ax, ay, aw, ah);
            }
        }
        g.restore();
        if (now - page.lastTrim > 2000) {
            page.lastTrim = now;
            page.pictures.trim(now);
        }
        page.letterbox = {x, y, scale};
    }

    function roundRect(g, x, y, w, h, r) {
        g.beginPath();
        g.moveTo(x + r, y);
        g.arcTo(x + w, y, x + w, y + h, r);
        g.arcTo(x + w, y + h, x, y + h, r);
        g.arcTo(x, y + h, x, y, r);
        g.arcTo(x, y, x + w, y, r);
        g.closePath();
        g.fill();
    }

    // ----- The pointer

    // Pointer Events only (a touch also sends touch and mouse events, which would count twice).
    // The first pointer down is the game's primary pointer until it goes up; other fingers are
    // not seen. A mouse moving with no button down moves the pointer too.
    function listen(page) {
        let primary = null;
        let last = {x: 0, y: 0};  // where the pointer was last seen
        const send = (action, e) => {
            const b = canvas.getBoundingClientRect();
            last = {x: e.clientX - b.left, y: e.clientY - b.top};
            page.module._tb_pointer(action, last.x, last.y);
        };
        canvas.addEventListener("pointerdown", (e) => {
            e.preventDefault();
            page.sounds.unlock();
            if (primary !== null) return;
            primary = e.pointerId;
            try {
                canvas.setPointerCapture(e.pointerId);
            } catch (err) {
                // The pointer is already gone.
            }
            send(1, e);
        });
        canvas.addEventListener("pointermove", (e) => {
            if (primary === null ? e.pointerType === "mouse" : e.pointerId === primary) send(0, e);
        });
        canvas.addEventListener("pointerup", (e) => {
            if (e.pointerId !== primary) return;
            page.sounds.unlock();
            primary = null;
            send(2, e);
        });
        // A pointer the browser takes away is let go where it was last seen.
        canvas.addEventListener("pointercancel", (e) => {
            if (e.pointerId !== primary) return;
            primary = null;
            page.module._tb_pointer(2, last.x, last.y);
        });
        // No scrolling, zooming, text selection or long-press menus while playing. A touch that
        // starts on the game gives no mouse events or clicks; one on the gate's buttons must.
        canvas.addEventListener("touchstart", (e) => e.preventDefault(), {passive: false});
        for (const type of ["touchmove", "gesturestart", "dblclick", "contextmenu", "selectstart"])
            document.addEventListener(type, (e) => e.preventDefault(), {passive: false});
    }

    // ----- Offline

    function registerWorker(page) {
        if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
        // The browser looks for a new build of the worker as pages load; a new build is kept for
        // the next start.
        navigator.serviceWorker.register("sw.js").then(() => {
            page.worker = true;
        }, (e) => console.warn(`the game cannot be kept offline: ${e.message}`));
    }

    // Whether the whole game is in the service worker's cache.
    function askCached() {
        if (!("serviceWorker" in navigator)) return Promise.resolve(null);
        return navigator.serviceWorker.ready.then((registration) => new Promise((resolve) => {
            const worker = registration.active;
            if (!worker) return resolve(null);
            const answer = (e) => {
                if (!e.data || e.data.type !== "cached") return;
                navigator.serviceWorker.removeEventListener("message", answer);
                resolve(e.data);
            };
            navigator.serviceWorker.addEventListener("message", answer);
            worker.postMessage({type: "cached?"});
        }));
    }

    // ----- Start

    async function boot() {
        const progress = new Progress();
        // The module, the content and then the title's pictures and first sounds.
        const moduleDone = progress.part(4), contentDone = progress.part(2);
        const titleDone = progress.part(6);
        const [wasm, contentBytes] = await Promise.all([
            fetchBytes("tindlebox.wasm", moduleDone),
            fetchBytes("content/game.json", contentDone),
        ]);
        const page = {
            pictures: null, sounds: null, gate: new TindleboxGate(), letterbox: {x: 0, y: 0, scale: 1},
            lastTrim: 0, rooms: [], ready: false, worker: false,
        };
        page.module = await createTindlebox({
            wasmBinary: wasm,
            page: {
                draw: (...args) => drawFrame(page, ...args),
                soundsPlaying: () => page.sounds.playingMask(),
                playSound: (channel, sound) => page.sounds.play(channel, sound),
                stopSound: (channel) => page.sounds.stop(channel),
                gateChanged: () => page.gate.render(),
                log: (line) => console.debug(line),
                visible: (shown) => page.sounds.visible(shown),
                houseAds: (...args) => page.showHouseAds(...args),
                roomEntered: (room) => {
                    for (const i of page.rooms[room] || []) page.pictures.load(i, true);
                    page.pictures.whenIdle(page.rooms[room + 1] || []);
                },
            },
        });
        const m = page.module;
        page.gate.module = m;
        page.showHouseAds = houseAds(page);
        const text = new TextDecoder().decode(contentBytes);
        const size = m.lengthBytesUTF8(text) + 1;
        const at = m._malloc(size);
        m.stringToUTF8(text, at, size);
        const house = new URLSearchParams(location.search).get("ads") === "house";
        const loaded = m._tb_load(at, house ? 1 : 0);
        m._free(at);
        if (!loaded) throw new Error(m.UTF8ToString(m._tb_text()));
        const assets = JSON.parse(m.UTF8ToString(m._tb_assets()));
        page.rooms = assets.rooms;
        page.pictures = new Pictures(assets.pictures);
        page.sounds = new Sounds(assets.sounds);
        // The card's state is the ad SDK's, asked as each sound starts: the page shows the card
        // only after the frame.
        page.sounds.covered = () => page.gate.up || page.module._tb_interstitial_showing() !== 0;

        // The title room's pictures and the click first, behind the loading bar.
        let first = 0;
        await Promise.all([
            ...assets.pictures.slice(0, assets.first).map((_, i) =>
                page.pictures.load(i, false).then(() => titleDone(++first / (assets.first + 1)))),
            page.sounds.loadFirst(),
        ]);
        titleDone(1);

        listen(page);
        m._tb_start();
        loadingScreen.hidden = true;
        page.firstFiles = performance.getEntriesByType("resource").map((e) => e.name);
        page.ready = true;
        publish(page);

        // Then the voices, the pictures of what the game creates, and the offline copy of it all.
        page.sounds.loadAll();
        page.pictures.whenIdle(assets.created);
        registerWorker(page);
    }

    // The read-only debug hook, for tests and for looking at a running game.
    function publish(page) {
        const describe = () => JSON.parse(page.module.UTF8ToString(page.module._tb_describe()));
        window.tindlebox = Object.freeze({
            ready: () => page.ready,
            room: () => describe().room,
            frame: () => describe().frame,
            describe,
            // A room point in CSS pixels of the page.
            toPage: (x, y) => {
                const b = describe().letterbox;
                return {x: b.x + x * b.scale, y: b.y + y * b.scale};
            },
            loaded: () => ({
                pictures: [page.pictures.held, page.pictures.paths.length],
                sounds: [page.sounds.done, page.sounds.total],
            }),
            audio: () => page.sounds.context.state,
            played: () => page.sounds.played.slice(),
            gate: () => ({...page.gate.state}),
            worker: () => page.worker,
            // The files the page had fetched when the title screen showed.
            firstFiles: () => page.firstFiles.slice(),
            cached: askCached,
        });
    }

    boot().catch((e) => {
        console.error(`Tindlebox cannot start: ${e && e.message ? e.message : e}`);
        loadingScreen.innerHTML = "";
        const p = document.createElement("div");
        p.className = "problem";
        p.textContent = "The game cannot start. Please reload the page.";
        loadingScreen.appendChild(p);
    });
})();
