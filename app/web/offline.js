// The offline copy and new builds, through the service worker (sw.js): registered past the
// browser's cache, filled behind what the rooms need (fetcher.js), a new build taken in at the
// title screen.
"use strict";

// The service worker keeps the game for offline play. Its script is always asked of the
// server, past the browser's cache, so that a new build is found on every start; a build
// found while the game runs takes over at the next title screen (the page then starts
// again on it), or on the next start, never in the middle of a room.
function registerWorker(page) {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) {
        // No offline copy: the voices still come, behind the rooms' needs.
        page.sounds.list.forEach((s, i) => page.sounds.fetch(i, FILL));
        return;
    }
    const container = navigator.serviceWorker;
    const hadController = !!container.controller;
    container.register("sw.js", {updateViaCache: "none"}).then((registration) => {
        page.worker = true;
        page.registration = registration;
        const found = () => {
            const w = registration.installing;
            if (w) w.addEventListener("statechange", () => w.state === "installed" && page.takeOver());
        };
        registration.addEventListener("updatefound", found);
        found();
        page.takeOver();
    }, (e) => console.warn(`the game cannot be kept offline: ${e.message}`));
    // The new build has taken over: the game starts again on it, at its title.
    container.addEventListener("controllerchange", () => {
        if (!hadController) {
            fillOffline(page);
            return;
        }
        page.restart = true;
        page.takeOver();
    });
    if (hadController) fillOffline(page);
}

// Called when the title screen shows and when a new build has come.
function takeOver(page) {
    if (page.room !== 0 || !page.registration) return;
    if (page.restart) {
        page.restart = false;
        location.reload();
        return;
    }
    const waiting = page.registration.waiting;
    if (waiting) waiting.postMessage({type: "take-over"});
}

// The files the offline copy still lacks, fetched behind everything else; the worker keeps
// each on its way. A file that was already coming when the worker took the page over came
// past it: once a round is done the worker is asked again, and what it still lacks is taken
// from the browser's own cache (the Fetcher knows what has come), never sent again.
const FILL_ROUNDS = 4;

async function fillOffline(page) {
    for (let round = 0; round < FILL_ROUNDS; round++) {
        const state = await askCached();
        if (!state || !state.missing || !state.missing.length) return;
        await Promise.all(state.missing.map((rel) => {
            const sound = rel.startsWith("sounds/") ? page.sounds.byFile.get(rel.slice(7)) : undefined;
            // A voice not yet had is kept for playing too.
            if (sound !== undefined && !page.sounds.bytes[sound]) return page.sounds.fetch(sound, FILL);
            return page.fetcher.get(rel, FILL);
        }));
    }
}

// Whether the whole game is in the service worker's cache, and what it still lacks.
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
