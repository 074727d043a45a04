// The web page around the game: loads the module, the content, the pictures and the voices;
// draws each frame the game packs; turns Pointer Events into the game's primary pointer; plays
// the sounds through WebAudio; shows the parental gate before anything leaves the game; pauses
// the game on a phone held upright (upright.js); and keeps the game offline through the service
// worker, taking a new build in at the title screen (offline.js). Every fetch after the start
// waits in one line (fetcher.js). The game itself runs in the module (main.cpp).
"use strict";

(() => {
    // The flat shadow colour of silhouettes, the same as the desktop's: the outline plum at 40%
    // of each pixel's own coverage.
    const SHADOW = "rgba(59, 42, 74, 0.4)";
    const NO_BACKGROUND = "#ffffff";
    const CHANNELS = 16;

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

    // ----- Pictures

    // Pictures are loaded when a room needs them: the title's behind the loading bar, each room's
    // as it opens (before anything else), the next room's and those of the things the game
    // creates (the celebration) soon after. At most HELD pictures are kept; those not drawn for a
    // while are let go first.
    const HELD = 160;
    const KEEP_MS = 10000;
    // Bitmaps are made per picture, look and size in pixels, sizes taken up a ladder of
    // SIZE_STEP (a bitmap at most that much larger than drawn is drawn a little smaller), so that
    // a picture shown at several sizes has one bitmap for each and a room at rest makes none.
    // They are let go least recently drawn first once RASTER_BYTES are held.
    const SIZE_STEP = 1.06;
    const RASTER_BYTES = 48 * 1024 * 1024;

    const stepUp = (n) => Math.max(1, Math.ceil(SIZE_STEP ** Math.ceil(Math.log(n) / Math.log(SIZE_STEP)) - 1e-9));

    class Pictures {
        constructor(paths, fetcher, onArrival) {
            this.paths = paths;
            this.fetcher = fetcher;
            this.onArrival = onArrival;
            this.images = new Array(paths.length).fill(null);
            this.used = new Float64Array(paths.length);  // when each was last drawn
            this.loads = new Map();    // index -> promise settled when it is in (or cannot be)
            this.rasters = new Map();  // "index/look/width/height" -> {canvas, bytes}, oldest first
            this.rasterBytes = 0;
            this.made = 0;             // bitmaps made since the start
            this.held = 0;
        }
        url(i) { return "content/" + this.paths[i]; }
        // Loads a picture once, at that place in the line; the promise settles when the picture
        // is in (or cannot be had).
        load(i, place) {
            if (this.images[i]) return Promise.resolve();
            const known = this.loads.get(i);
            if (known) {
                this.fetcher.get(this.url(i), place);  // moves it up if it still waits
                return known;
            }
            const p = this.fetcher.get(this.url(i), place).then(async (blob) => {
                if (!blob) return;
                const image = new Image();
                image.decoding = "async";
                const address = URL.createObjectURL(blob);
                image.src = address;
                try {
                    await image.decode();
                    this.images[i] = image;
                    this.used[i] = performance.now();
                    this.held++;
                    this.onArrival();
                } catch (e) {
                    console.warn(`${this.url(i)}: cannot be drawn`);
                } finally {
                    URL.revokeObjectURL(address);
                    this.loads.delete(i);
                }
            });
            this.loads.set(i, p);
            return p;
        }
        // A bitmap of the picture at about w x h canvas pixels, or null while it is not in.
        raster(i, look, w, h, now) {
            const image = this.images[i];
            if (!image) return null;
            this.used[i] = now;
            const width = stepUp(w), height = stepUp(h);
            const key = `${i}/${look}/${width}/${height}`;
            let r = this.rasters.get(key);
            if (r) {
                // The most recently drawn go last.
                this.rasters.delete(key);
                this.rasters.set(key, r);
                return r;
            }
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
            r = {canvas: c, bytes: width * height * 4};
            this.made++;
            this.rasters.set(key, r);
            this.rasterBytes += r.bytes;
            for (const [k, old] of this.rasters) {
                if (this.rasterBytes <= RASTER_BYTES || old === r) break;
                this.rasters.delete(k);
                this.rasterBytes -= old.bytes;
            }
            return r;
        }
        // Lets go of the pictures longest undrawn when more than HELD are in, with their bitmaps.
        trim(now) {
            if (this.held <= HELD) return;
            const old = [];
            for (let i = 0; i < this.images.length; i++)
                if (this.images[i] && now - this.used[i] > KEEP_MS) old.push(i);
            old.sort((a, b) => this.used[a] - this.used[b]);
            const gone = new Set(old.slice(0, this.held - HELD));
            for (const i of gone) {
                this.images[i] = null;
                this.held--;
            }
            for (const [key, r] of this.rasters) {
                if (!gone.has(Number(key.split("/")[0]))) continue;
                this.rasters.delete(key);
                this.rasterBytes -= r.bytes;
            }
        }
    }

    // ----- Sounds

    // The recordings are fetched once and kept compressed; each is decoded when it is first
    // played and kept decoded while it is among the DECODED most recently played, so that the
    // voices take little memory on a phone. A sound asked for while it is still coming or being
    // decoded holds its channel and starts as soon as it is ready, if that is within LATE_MS.
    const DECODED = 48;
    const LATE_MS = 2500;

    class Sounds {
        constructor(list, fetcher) {
            this.list = list;  // by sound number: {name, file}
            this.fetcher = fetcher;
            this.context = new (window.AudioContext || window.webkitAudioContext)();
            this.bytes = new Array(list.length).fill(null);
            this.decoded = new Map();   // sound -> AudioBuffer, oldest first
            this.decoding = new Map();  // sound -> promise of its AudioBuffer
            this.fetching = new Map();  // sound -> promise settled when its bytes are in
            // Per channel: null, or {sound, source} (source null while the sound is made ready).
            this.channels = new Array(CHANNELS).fill(null);
            this.unlocked = false;
            // Why sound is off for now ("hidden", "upright"): it plays when there is no reason.
            this.quiet = new Set(document.visibilityState === "hidden" ? ["hidden"] : []);
            this.played = [];  // names of the sounds started, for the debug hook
            this.covered = () => false;  // whether something covers the game; the page sets it
            this.wasCovered = false;
            this.done = 0;
            this.total = list.filter((s) => s.file).length;
            this.byFile = new Map(list.map((s, i) => [s.file, i]));
            // The parents' two volumes: voices and effects each through a gain of their own.
            this.gains = TindleboxParents.volumeGains(this.context);
        }
        url(i) { return "sounds/" + this.list[i].file; }
        // The click and the "no" (the module's `early`), fetched and decoded before the title
        // shows: the first tap is heard.
        loadFirst(early) {
            return Promise.all(early.map((i) => this.fetch(i, NOW)
                .then(() => this.bytes[i] && this.decode(i)).catch(() => {})));
        }
        fetch(i, place) {
            if (!this.list[i] || !this.list[i].file) return Promise.resolve();
            const known = this.fetching.get(i);
            if (known) {
                if (!this.bytes[i]) this.fetcher.get(this.url(i), place);
                return known;
            }
            const p = this.fetcher.get(this.url(i), place).then(async (blob) => {
                if (!blob) {
                    this.fetching.delete(i);
                    return;
                }
                this.bytes[i] = await blob.arrayBuffer();
                this.done++;
            });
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
                    console.warn(`${this.url(i)}: cannot be played (${e && e.message ? e.message : e})`);
                    throw e;
                });
            this.decoding.set(i, p);
            return p;
        }
        // The first tap lets sound start (browsers keep it off until the page is touched).
        unlock() {
            if (this.quiet.size) return;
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
            if (!this.list[sound] || !this.list[sound].file || this.hushed()) return false;
            this.stop(channel);
            const slot = {sound, source: null};
            this.channels[channel] = slot;
            const asked = performance.now();
            const ready = this.bytes[sound] ? Promise.resolve() : this.fetch(sound, NOW);
            ready.then(() => {
                if (!this.bytes[sound]) throw new Error("not had");
                return this.decode(sound);
            }).then((buffer) => {
                if (this.channels[channel] !== slot) return;  // stopped or replaced meanwhile
                // A prompt that comes too late to belong to what is on screen is let go.
                if (performance.now() - asked > LATE_MS) {
                    this.channels[channel] = null;
                    return;
                }
                const source = this.context.createBufferSource();
                source.buffer = buffer;
                source.connect(this.gains.of(this.list[sound]));
                source.onended = () => {
                    if (this.channels[channel] === slot) this.channels[channel] = null;
                };
                slot.source = source;
                source.start(0);
                this.played.push(this.list[sound].name);
                if (this.played.length > 200) this.played.splice(0, 100);
            }).catch(() => {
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
        // Sound pauses while there is a reason (the page hidden, a phone held upright) and goes
        // on when the last one is gone.
        hush(reason, on) {
            if (on) this.quiet.add(reason);
            else this.quiet.delete(reason);
            if (this.quiet.size) this.context.suspend().catch(() => {});
            else if (this.unlocked) this.context.resume().catch(() => {});
        }
        visible(shown) { this.hush("hidden", !shown); }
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

    // A frame that differs from the last one drawn only in its draw list (the module says so:
    // the same room, the same letterbox, nothing spoilt since) is drawn again only where it
    // differs: over the boxes that the items which changed had and have, each in canvas pixels
    // rounded outwards with a pixel more for the soft edge of a picture drawn at a fraction of a
    // pixel. Boxes that meet are joined; beyond MAX_AREAS they all become one. Inside them
    // everything that reaches them is drawn again in order (the fill, the side bars, the
    // background and the items), clipped to them, so that the canvas ends as a whole drawing would
    // leave it. A change over more than WHOLE_SHARE of the canvas is drawn whole, as is every other
    // frame. The sleeper's breath on the title is a few small boxes of a large canvas.
    const MAX_AREAS = 4;
    const WHOLE_SHARE = 0.5;

    // The canvas pixels a picture drawn at (ax, ay), aw by ah, may touch.
    const boxOf = (ax, ay, aw, ah) => ({left: Math.floor(ax) - 1, top: Math.floor(ay) - 1,
                                       right: Math.ceil(ax + aw) + 1, bottom: Math.ceil(ay + ah) + 1});

    // The same for an item of a draw list, or null when it draws nothing.
    function itemBox(items, i, x, y, scale) {
        const aw = items[i + 4] * scale, ah = items[i + 5] * scale;
        if (aw < 0.5 || ah < 0.5) return null;
        return boxOf(x + items[i + 2] * scale, y + items[i + 3] * scale, aw, ah);
    }

    const meets = (a, b) => a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
    const join = (a, b) => ({left: Math.min(a.left, b.left), top: Math.min(a.top, b.top),
                             right: Math.max(a.right, b.right), bottom: Math.max(a.bottom, b.bottom)});

    // Where the draw list `items` differs from `shown`, the one on the canvas, item by item: a
    // few rectangles inside the room's pixels, [] when the pictures are the same, or null when
    // the change is too large to draw in part.
    function changedAreas(shown, items, x, y, w, h, scale) {
        const room = {left: Math.floor(x), top: Math.floor(y),
                      right: Math.ceil(x + w), bottom: Math.ceil(y + h)};
        let areas = [];
        const add = (box) => {
            if (!box) return;
            box = {left: Math.max(box.left, room.left, 0), top: Math.max(box.top, room.top, 0),
                   right: Math.min(box.right, room.right, canvas.width),
                   bottom: Math.min(box.bottom, room.bottom, canvas.height)};
            if (box.left >= box.right || box.top >= box.bottom) return;
            // A box that meets others takes them in, until it meets none.
            for (let k = 0; k < areas.length;) {
                if (meets(areas[k], box)) {
                    box = join(box, areas[k]);
                    areas.splice(k, 1);
                    k = 0;
                } else {
                    k++;
                }
            }
            areas.push(box);
            if (areas.length > MAX_AREAS) areas = [areas.reduce(join)];
        };
        for (let i = 0; i + 8 <= Math.max(shown.length, items.length); i += 8) {
            if (i + 8 <= shown.length && i + 8 <= items.length) {
                let same = true;
                for (let k = 0; k < 8 && same; k++) same = Object.is(shown[i + k], items[i + k]);
                if (same) continue;
            }
            if (i + 8 <= shown.length) add(itemBox(shown, i, x, y, scale));
            if (i + 8 <= items.length) add(itemBox(items, i, x, y, scale));
        }
        let area = 0;
        for (const a of areas) area += (a.right - a.left) * (a.bottom - a.top);
        return area > WHOLE_SHARE * canvas.width * canvas.height ? null : areas;
    }

    // The room is drawn as large as the canvas allows; the bars beside it (or above and below)
    // carry its background on: the picture's outermost pixels drawn out to the edge, or its
    // colour. `whole` is false when only the draw list changed since the last frame drawn.
    function drawFrame(page, items, x, y, scale, roomWidth, roomHeight, background, colour, whole) {
        const now = performance.now();
        if (page.sounds) page.sounds.hushed();
        const g = draw2d;
        const w = roomWidth * scale, h = roomHeight * scale;
        const areas = whole || !page.shown ? null : changedAreas(page.shown, items, x, y, w, h, scale);
        if (page.shown && page.shown.length === items.length) page.shown.set(items);
        else page.shown = Float64Array.from(items);
        page.shownFrame = [x, y, scale, roomWidth, roomHeight, background, colour];
        page.letterbox = {x, y, scale};
        // Items the module told apart that pack to the same numbers: the canvas shows them already.
        if (areas && !areas.length) return;
        page.drawn++;
        if (areas) page.partial++;
        g.setTransform(1, 0, 0, 1, 0, 0);
        g.globalAlpha = 1;
        g.save();
        if (areas) {
            g.beginPath();
            for (const a of areas) g.rect(a.left, a.top, a.right - a.left, a.bottom - a.top);
            g.clip();
        }
        g.fillStyle = background >= 0 ? NO_BACKGROUND : "#" + colour.toString(16).padStart(6, "0");
        if (areas) for (const a of areas) g.fillRect(a.left, a.top, a.right - a.left, a.bottom - a.top);
        else g.fillRect(0, 0, canvas.width, canvas.height);
        if (background >= 0) {
            const r = page.pictures.raster(background, 0, w, h, now);
            if (r) {
                drawBars(g, r.canvas, x, y, w, h);
                g.drawImage(r.canvas, x, y, w, h);
            } else {
                page.pictures.load(background, NOW);
            }
        }
        g.save();
        g.beginPath();
        g.rect(x, y, w, h);
        g.clip();
        for (let i = 0; i + 8 <= items.length; i += 8) {
            const picture = items[i], look = items[i + 1], flip = items[i + 6];
            const ax = x + items[i + 2] * scale, ay = y + items[i + 3] * scale;
            const aw = items[i + 4] * scale, ah = items[i + 5] * scale;
            if (aw < 0.5 || ah < 0.5) continue;
            if (areas) {
                const box = boxOf(ax, ay, aw, ah);
                if (!areas.some((a) => meets(a, box))) {
                    // Still on screen: not let go as undrawn.
                    if (picture >= 0 && page.pictures.images[picture]) page.pictures.used[picture] = now;
                    continue;
                }
            }
            const r = picture >= 0 ? page.pictures.raster(picture, look, aw, ah, now) : null;
            if (!r) {
                if (picture >= 0) page.pictures.load(picture, NOW);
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
        g.restore();
        if (now - page.lastTrim > 2000) {
            page.lastTrim = now;
            page.pictures.trim(now);
        }
    }

    // The background's edge columns stretched over the side bars, its edge rows over the bars
    // above and below; the corners keep the fill.
    function drawBars(g, picture, x, y, w, h) {
        const pw = picture.width, ph = picture.height;
        const right = canvas.width - (x + w), below = canvas.height - (y + h);
        if (x > 0) g.drawImage(picture, 0, 0, 1, ph, 0, y, x + 1, h);
        if (right > 0) g.drawImage(picture, pw - 1, 0, 1, ph, x + w - 1, y, right + 1, h);
        if (y > 0) g.drawImage(picture, 0, 0, pw, 1, x, 0, w, y + 1);
        if (below > 0) g.drawImage(picture, 0, ph - 1, pw, 1, x, y + h - 1, w, below + 1);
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
        // No scrolling, zooming, text selection or long-press menus on the game. A touch that
        // starts on the game gives no mouse events or clicks; one on the gate's buttons must.
        // The parents' corner scrolls by touch where it must: only the game's own surfaces
        // (and the child's overlays on it) hold the finger still.
        canvas.addEventListener("touchstart", (e) => e.preventDefault(), {passive: false});
        for (const surface of [canvas, document.getElementById("turn"), document.getElementById("banner"),
                               document.getElementById("interstitial"), document.getElementById("gate")])
            for (const type of ["touchmove", "gesturestart", "dblclick", "contextmenu", "selectstart"])
                surface.addEventListener(type, (e) => e.preventDefault(), {passive: false});
    }

    // ----- Start

    // What each room needs when it is entered: its pictures and opening sounds before anything
    // else, then the next room's. The times are kept for the debug hook: when each room was
    // entered and when all its pictures were in.
    function roomEntered(page, room) {
        page.room = room;
        const pictures = page.rooms[room] || [];
        const entry = {room, entered: performance.now(), ready: null, pictures: pictures.length};
        page.entries.push(entry);
        if (page.entries.length > 400) page.entries.splice(0, 200);
        Promise.all(pictures.map((i) => page.pictures.load(i, NOW)))
            .then(() => (entry.ready = performance.now()));
        for (const s of openingSounds(page, room)) page.sounds.fetch(s, NOW);
        for (const i of page.rooms[room + 1] || []) page.pictures.load(i, SOON);
        for (const s of openingSounds(page, room + 1)) page.sounds.fetch(s, SOON);
        if (room === 0) page.takeOver();
        if (page.parentsButton) page.parentsButton.place();
    }

    function openingSounds(page, room) {
        if (room < 0 || room >= page.rooms.length) return [];
        if (!page.opening.has(room))
            page.opening.set(room, JSON.parse(page.module.UTF8ToString(page.module._tb_opening_sounds(room))));
        return page.opening.get(room);
    }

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
            lastTrim: 0, rooms: [], ready: false, worker: false, fetcher: new Fetcher(),
            room: -1, entries: [], opening: new Map(), drawn: 0, partial: 0, shown: null,
            shownFrame: null, upright: false,
            registration: null, restart: false, volumes: [100, 100],
        };
        page.takeOver = () => takeOver(page);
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
                // Also before the sounds are set up (the kept settings are read at the load).
                volumes: (voice, effects) => {
                    page.volumes = [voice, effects];
                    if (page.sounds) page.sounds.gains.set(voice, effects);
                },
                roomEntered: (room) => roomEntered(page, room),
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
        page.pictures = new Pictures(assets.pictures, page.fetcher, () => m._tb_redraw());
        // A canvas the browser took away and gave back is blank: the next frame is drawn whole, as
        // one drawn in part would leave the rest of it blank.
        canvas.addEventListener("contextrestored", () => m._tb_redraw());
        page.sounds = new Sounds(assets.sounds, page.fetcher);
        // The card's state is the ad SDK's, asked as each sound starts: the page shows the card
        // only after the frame.
        page.sounds.covered = () => page.gate.up || page.module._tb_interstitial_showing() !== 0;
        page.sounds.gains.set(...page.volumes);
        page.corner = new TindleboxParents.Corner(m);
        page.parentsButton = TindleboxParentsButton.create(page);
        // The corner, once closed, gives the focus back where the gate took it from.
        page.gate.onParentsCorner = (returnTo) => page.corner.open(returnTo);
        page.gate.parentsButton = page.corner.parentsButton = page.parentsButton;
        page.gate.corner = () => page.corner.up;

        // The title room's pictures and the click first, behind the loading bar.
        let first = 0;
        await Promise.all([
            ...assets.pictures.slice(0, assets.first).map((_, i) =>
                page.pictures.load(i, NOW).then(() => titleDone(++first / (assets.first + 1)))),
            page.sounds.loadFirst(assets.early),
        ]);
        titleDone(1);

        listen(page);
        m._tb_start();
        loadingScreen.hidden = true;
        page.firstFiles = performance.getEntriesByType("resource").map((e) => e.name);
        page.ready = true;
        publish(page);
        watchUpright(page);

        // Then the tab's icon, the pictures of what the game creates, and the offline copy of
        // it all.
        const icon = document.getElementById("tab-icon");
        icon.type = "image/png";
        icon.href = "icons/icon-192.png";
        for (const i of assets.created) page.pictures.load(i, SOON);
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
            corner: () => page.corner.describe(),
            volumes: () => page.sounds.gains.levels(),
            worker: () => page.worker,
            // The files the page had fetched when the title screen showed.
            firstFiles: () => page.firstFiles.slice(),
            cached: askCached,
            // Each room entered: when, and when all its pictures were in (performance.now()).
            entries: () => page.entries.map((e) => ({...e})),
            // Bitmaps made and held, and frames the page has drawn (`partial` of them only
            // where they changed).
            drawing: () => ({made: page.pictures.made, held: page.pictures.rasters.size,
                             bytes: page.pictures.rasterBytes, drawn: page.drawn, partial: page.partial}),
            // The frame on the canvas drawn again whole, at once: a test holds what drawing in
            // part left on the canvas to it.
            drawWhole: () => {
                if (page.shown) drawFrame(page, page.shown, ...page.shownFrame, true);
            },
            upright: () => page.upright,
        });
    }

    function tellProblem(text) {
        loadingScreen.innerHTML = "";
        const p = document.createElement("div");
        p.className = "problem";
        p.textContent = text;
        loadingScreen.appendChild(p);
    }

    // The module throws and catches with WebAssembly's own exceptions. A browser without them
    // (Chrome before 95, Firefox before 100, Safari before 15.2) cannot run it, and a reload would
    // not help: it is told so before the game is started. The few bytes are a module holding one
    // exception tag, which only a browser with them finds valid.
    const EXCEPTION_TAG_MODULE = new Uint8Array(
        [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 13, 3, 1, 0, 0]);
    function browserCanRun() {
        try {
            return typeof WebAssembly === "object" && WebAssembly.validate(EXCEPTION_TAG_MODULE);
        } catch (e) {
            return false;
        }
    }

    if (!browserCanRun()) {
        console.error("Tindlebox cannot start: this browser has no WebAssembly exceptions");
        tellProblem("This browser is too old for the game. It plays in Chrome or Edge 95, " +
                    "Firefox 100, Safari 15.2 (on iPhone and iPad, iOS 15.2) and newer.");
        return;
    }

    boot().catch((e) => {
        console.error(`Tindlebox cannot start: ${e && e.message ? e.message : e}`);
        tellProblem("The game cannot start. Please reload the page.");
    });
})();
