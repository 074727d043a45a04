// The page's one line of fetches (tindlebox-web.js): what the room on screen needs first, what
// it needs next, and the offline copy behind both; each file fetched once.
"use strict";

// Every file the page fetches after the start waits in one line with three places: what the
// room on screen needs (NOW: its pictures and the sounds it opens with), what it will likely
// need next (SOON: the next room, the celebration), and the offline copy of the rest (FILL).
// At most LOADERS files come at once (what a browser opens to one server); the offline copy
// takes at most FILLERS of them, and only while nothing more urgent waits, so that a room's
// needs always find a free line at once and never queue behind it.
// A file is fetched once: asked for again while it comes, the same answer is shared, and a
// more urgent ask moves it up the line.
const NOW = 0, SOON = 1, FILL = 2;

// How the page fetches its own files, the module and the content included: as a preload hint with
// no crossorigin asks (index.html, make-site), so that each browser hands the fetch what the hint
// fetched. A hint and a fetch that differ in mode or credentials are fetched twice: WebKit uses no
// hint with crossorigin for a fetch of the page's own site, chromium none without it for a fetch
// in the default cors mode. The files are the page's own, so "no-cors" loses nothing.
const PAGE_FETCH = Object.freeze({mode: "no-cors", credentials: "include"});
const LOADERS = 6;
const FILLERS = 4;

class Fetcher {
    constructor() {
        this.waiting = [[], [], []];
        this.jobs = new Map();  // url -> {url, place, started, promise, resolve, options}
        this.busy = 0;
        this.filling = 0;
        this.fetched = new Set(this.alreadyFetched());
    }
    // What the page fetched before this line existed (the module, the content, the title):
    // those are asked of the browser's own cache when the offline copy wants them.
    alreadyFetched() {
        return ["navigation", "resource"].flatMap((type) =>
            performance.getEntriesByType(type).map((e) => e.name.split(/[?#]/)[0]));
    }
    // The file's bytes as a Blob (null when it cannot be had).
    get(url, place) {
        let job = this.jobs.get(url);
        if (job) {
            if (!job.started && place < job.place) {
                this.unqueue(job);
                job.place = place;
                this.queue(job);
            } else if (!job.started && place === NOW) {
                // The room just entered goes before the one left.
                this.unqueue(job);
                this.queue(job);
            }
            this.next();
            return job.promise;
        }
        job = {url, place, started: false};
        job.promise = new Promise((resolve) => (job.resolve = resolve));
        this.jobs.set(url, job);
        this.queue(job);
        this.next();
        return job.promise;
    }
    queue(job) {
        if (job.place === NOW) this.waiting[NOW].unshift(job);
        else this.waiting[job.place].push(job);
    }
    unqueue(job) {
        const line = this.waiting[job.place];
        const at = line.indexOf(job);
        if (at >= 0) line.splice(at, 1);
    }
    urgent() { return this.busy - this.filling + this.waiting[NOW].length + this.waiting[SOON].length; }
    next() {
        while (this.busy < LOADERS) {
            let job = this.waiting[NOW].shift() || this.waiting[SOON].shift();
            if (!job && this.urgent() === 0 && this.filling < FILLERS) job = this.waiting[FILL].shift();
            if (!job) return;
            this.start(job);
        }
    }
    start(job) {
        job.started = true;
        this.busy++;
        const fill = job.place === FILL;
        if (fill) this.filling++;
        const absolute = new URL(job.url, location.href).href;
        const options = this.fetched.has(absolute) ? {...PAGE_FETCH, cache: "force-cache"} : PAGE_FETCH;
        fetch(job.url, options)
            .then((r) => {
                if (!r.ok) throw new Error(`${r.status} ${r.statusText}`);
                return r.blob();
            })
            .then((blob) => {
                this.fetched.add(absolute);
                return blob;
            }, (e) => {
                console.warn(`${job.url}: cannot be had (${e.message})`);
                return null;
            })
            .then((blob) => {
                // Done: a later ask fetches again (from the offline copy by then).
                this.jobs.delete(job.url);
                this.busy--;
                if (fill) this.filling--;
                job.resolve(blob);
                this.next();
            });
    }
}
