// The web page around the game: loads the module, the content, the first pictures and voices
// behind the loading bar; hands each frame the game packs to the drawing (drawing.js), the
// pictures and the sounds to theirs (pictures.js, sounds.js); turns Pointer Events into the
// game's primary pointer; shows the parental gate before anything leaves the game; pauses the
// game on a phone held upright (upright.js); and keeps the game offline through the service
// worker, taking a new build in at the title screen (offline.js). Every fetch after the start
// waits in one line (fetcher.js). The game itself runs in the module (main.cpp).
"use strict";

(() => {
    const canvas = document.getElementById("game");
    const loadingScreen = document.getElementById("loading");
    const loadingFill = loadingScreen.querySelector(".fill");

    // ----- Loading

    // Fetches a file whole, telling how many of its bytes have come so far.
    async function fetchBytes(url, onProgress) {
        const response = await fetch(url, PAGE_FETCH);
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
        // Only the game's own surfaces hold the finger still: the corner scrolls by touch.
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
                draw: (...args) => TindleboxDrawing.drawFrame(page, ...args),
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
        page.gate.attach(m);
        TindleboxDrawing.useLayout(JSON.parse(m.UTF8ToString(m._tb_layout())).item);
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
        page.pictures = new TindleboxPictures(assets.pictures, page.fetcher, () => m._tb_redraw());
        // A canvas the browser took away and gave back is blank: the next frame is drawn whole, as
        // one drawn in part would leave the rest of it blank.
        canvas.addEventListener("contextrestored", () => m._tb_redraw());
        page.sounds = new TindleboxSounds(assets.sounds, page.fetcher);
        // The card's state is the ad SDK's, asked as each sound starts: the page shows the card
        // only after the frame.
        page.sounds.covered = () => page.gate.up || page.module._tb_interstitial_showing() !== 0;
        page.sounds.gains.set(...page.volumes);
        page.corner = new TindleboxParents.Corner(m);
        page.parentsButton = TindleboxParentsButton.create(page);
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
            // The files of a room's pictures, as the page fetches them.
            roomPictures: (room) => (page.rooms[room] || []).map((i) => page.pictures.url(i)),
            // Bitmaps made and held, and frames the page has drawn (`partial` of them only
            // where they changed).
            drawing: () => ({made: page.pictures.made, held: page.pictures.rasters.size,
                             bytes: page.pictures.rasterBytes, drawn: page.drawn, partial: page.partial}),
            // The frame on the canvas drawn again whole, at once: a test holds what drawing in
            // part left on the canvas to it.
            drawWhole: () => {
                if (page.shown) TindleboxDrawing.drawFrame(page, page.shown, ...page.shownFrame, true);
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
