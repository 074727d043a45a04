// The page's pictures (tindlebox-web.js makes one TindleboxPictures for the game's list): each
// fetched through the page's line of fetches (fetcher.js) when a room needs it, and bitmaps of it
// made at the sizes and looks it is drawn in, a bounded number of both kept.
"use strict";

const TindleboxPictures = (() => {
    // The flat shadow colour of silhouettes, the same as the desktop's: the outline plum at 40%
    // of each pixel's own coverage.
    const SHADOW = "rgba(59, 42, 74, 0.4)";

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

    return Pictures;
})();
