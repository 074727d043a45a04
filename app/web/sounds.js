// The page's sounds (tindlebox-web.js makes one TindleboxSounds for the game's list): the
// recordings fetched through the page's line of fetches (fetcher.js), played through WebAudio on
// the game's channels at the parents' volumes (parents-corner.js), quiet while something covers
// the game or the page cannot be seen.
"use strict";

const TindleboxSounds = (() => {
    const CHANNELS = 16;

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

    return Sounds;
})();
