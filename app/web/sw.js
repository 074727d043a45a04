// The service worker: keeps the whole game in one cache per build, so that after one visit it
// plays with no network. The build (make-site) writes in the version and the list of files.
"use strict";

const VERSION = "@VERSION@";
const FILES = ["@FILES@"];
const CACHE = "tindlebox-" + VERSION;

self.addEventListener("install", (event) => {
    // Each file is checked with the server, so that a new build never caches an old file, while
    // the files the page has just loaded are not fetched again.
    event.waitUntil(
        caches.open(CACHE)
            .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: "no-cache"})))));
});

// A new build's worker waits until no page of the old build is open, so that a running game
// never mixes the files of two builds; the next start plays the new one.

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches.keys()
            .then((keys) => Promise.all(keys.filter((k) => k.startsWith("tindlebox-") && k !== CACHE)
                                            .map((k) => caches.delete(k))))
            .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(
        caches.open(CACHE)
            .then((cache) => cache.match(request, {ignoreSearch: true}))
            .then((hit) => hit || fetch(request)));
});

// The page asks whether the whole game is in the cache.
self.addEventListener("message", (event) => {
    if (!event.data || event.data.type !== "cached?") return;
    event.waitUntil(
        caches.open(CACHE)
            .then((cache) => cache.keys())
            .then((keys) => event.source.postMessage(
                      {type: "cached", version: VERSION, files: FILES.length, held: keys.length})));
});
