// The service worker: keeps the whole game in one cache per build, so that after one visit it
// plays with no network. The build (make-site) writes in the version and the list of files, each
// with a digest of its bytes.
//
// The first visit's page fills the cache itself, file by file behind what the child is looking
// at (tindlebox-web.js): each file the page fetches through this worker is kept on its way. A
// new build's worker, found while an old build plays, fills its own cache at install: the files
// whose digest has not changed are taken from the old build's cache, only the others are
// fetched. It then waits, and takes over when the page says the game is at its title screen (or
// on the next start), never in the middle of a room.
"use strict";

const VERSION = "@VERSION@";
const FILES = ["@FILES@"];
// The site's own path is in the names, so that two copies of the game on one origin keep
// their own caches.
const PREFIX = "tindlebox:" + new URL(self.registration.scope).pathname + ":";
const CACHE = PREFIX + VERSION;
const LIST = "files.json";  // kept in each cache: the digests of the build it holds

const address = (rel) => new URL(rel, self.registration.scope).href;
const DIGESTS = new Map(FILES.map(([rel, digest]) => [address(rel), digest]));

async function oldCache() {
    for (const key of await caches.keys())
        if (key.startsWith(PREFIX) && key !== CACHE) return caches.open(key);
    return null;
}

// A new build over an old one: everything unchanged comes from the old cache.
async function takeOverFiles(cache, old) {
    const oldList = await old.match(LIST);
    const oldDigests = oldList ? new Map(await oldList.json()) : new Map();
    await Promise.all(FILES.map(async ([rel, digest]) => {
        const url = address(rel);
        const kept = oldDigests.get(url) === digest && (await old.match(url));
        if (kept) return cache.put(url, kept);
        const response = await fetch(new Request(url, {cache: "no-cache"}));
        if (!response.ok) throw new Error(`${rel}: ${response.status}`);
        return cache.put(url, response);
    }));
}

self.addEventListener("install", (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        await cache.put(LIST, new Response(JSON.stringify([...DIGESTS])));
        const old = await oldCache();
        if (old) {
            await takeOverFiles(cache, old);
            return;
        }
        // A first install has nothing to wait for: the page fills the cache as it plays. The
        // page itself has just come: it is taken from the browser's cache, not asked for again.
        await cache.add(new Request(address("./"), {cache: "force-cache"})).catch(() => {});
        await self.skipWaiting();
    })());
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches.keys()
            .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE)
                                            .map((k) => caches.delete(k))))
            .then(() => self.clients.claim()));
});

// A file of the game: from the cache, else from the network, and then kept.
async function answer(event) {
    const request = event.request;
    const url = new URL(request.url);
    url.search = "";
    // The page is kept under the site's own address.
    if (url.pathname.endsWith("/index.html")) url.pathname = url.pathname.slice(0, -"index.html".length);
    const cache = await caches.open(CACHE);
    const hit = await cache.match(url.href);
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && response.status === 200 && DIGESTS.has(url.href))
        event.waitUntil(cache.put(url.href, response.clone()).catch(() => {}));
    return response;
}

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
    // The worker's own script is always asked of the server, so that new builds are found.
    if (request.url === self.location.href) return;
    event.respondWith(answer(event));
});

self.addEventListener("message", (event) => {
    const type = event.data && event.data.type;
    // Whether the whole game is in the cache, and which files are still missing.
    if (type === "cached?") {
        event.waitUntil(caches.open(CACHE).then(async (cache) => {
            const held = new Set((await cache.keys()).map((r) => r.url));
            const missing = FILES.map(([rel]) => rel).filter((rel) => !held.has(address(rel)));
            event.source.postMessage({type: "cached", version: VERSION, cache: CACHE,
                                      files: FILES.length, held: FILES.length - missing.length,
                                      missing});
        }));
    }
    // The page is at its title screen: a waiting build may take over now.
    if (type === "take-over") self.skipWaiting();
});
