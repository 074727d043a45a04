// The page's drawing: each frame the game packs drawn on the canvas, the room as large as it
// allows with its background carried over the bars beside it, and a frame that changed only in
// part drawn again only where it changed (tindlebox-web.js hands it the module's frames).
"use strict";

const TindleboxDrawing = (() => {
    const NO_BACKGROUND = "#ffffff";

    const canvas = document.getElementById("game");
    const draw2d = canvas.getContext("2d", {alpha: false});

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

    // Where each number of a drawn item stands in the module's draw list: the module says
    // (useLayout, its tb_layout's "item"), the page keeps no copy. N numbers an item.
    let N = 0, PICTURE = 0, LOOK = 0, X = 0, Y = 0, W = 0, H = 0, FLIP = 0;
    function useLayout(item) {
        ({numbers: N, picture: PICTURE, look: LOOK, x: X, y: Y, w: W, h: H, flip: FLIP} = item);
    }

    // The canvas pixels a picture drawn at (ax, ay), aw by ah, may touch.
    const boxOf = (ax, ay, aw, ah) => ({left: Math.floor(ax) - 1, top: Math.floor(ay) - 1,
                                       right: Math.ceil(ax + aw) + 1, bottom: Math.ceil(ay + ah) + 1});

    // The same for an item of a draw list, or null when it draws nothing.
    function itemBox(items, i, x, y, scale) {
        const aw = items[i + W] * scale, ah = items[i + H] * scale;
        if (aw < 0.5 || ah < 0.5) return null;
        return boxOf(x + items[i + X] * scale, y + items[i + Y] * scale, aw, ah);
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
        for (let i = 0; i + N <= Math.max(shown.length, items.length); i += N) {
            if (i + N <= shown.length && i + N <= items.length) {
                let same = true;
                for (let k = 0; k < N && same; k++) same = Object.is(shown[i + k], items[i + k]);
                if (same) continue;
            }
            if (i + N <= shown.length) add(itemBox(shown, i, x, y, scale));
            if (i + N <= items.length) add(itemBox(items, i, x, y, scale));
        }
        let area = 0;
        for (const a of areas) area += (a.right - a.left) * (a.bottom - a.top);
        return area > WHOLE_SHARE * canvas.width * canvas.height ? null : areas;
    }

    // The room is drawn as large as the canvas allows; the bars beside it (or above and below)
    // carry its background on: the picture's outermost pixels drawn out to the edge, or its
    // colour. `whole` is false when only the draw list changed since the last frame drawn.
    function drawFrame(page, items, x, y, scale, roomWidth, roomHeight, background, colour, whole) {
        if (!N) throw new Error("TindleboxDrawing.useLayout was not given the module's layout");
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
        for (let i = 0; i + N <= items.length; i += N) {
            const picture = items[i + PICTURE], look = items[i + LOOK], flip = items[i + FLIP];
            const ax = x + items[i + X] * scale, ay = y + items[i + Y] * scale;
            const aw = items[i + W] * scale, ah = items[i + H] * scale;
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
    // above and below, and its corner pixels over the corners where both meet (beside an ad
    // banner, the room is laid out above or below its strip: the strip's ends are corners).
    function drawBars(g, picture, x, y, w, h) {
        const pw = picture.width, ph = picture.height;
        const right = canvas.width - (x + w), below = canvas.height - (y + h);
        if (x > 0) g.drawImage(picture, 0, 0, 1, ph, 0, y, x + 1, h);
        if (right > 0) g.drawImage(picture, pw - 1, 0, 1, ph, x + w - 1, y, right + 1, h);
        if (y > 0) g.drawImage(picture, 0, 0, pw, 1, x, 0, w, y + 1);
        if (below > 0) g.drawImage(picture, 0, ph - 1, pw, 1, x, y + h - 1, w, below + 1);
        if (x > 0 && y > 0) g.drawImage(picture, 0, 0, 1, 1, 0, 0, x + 1, y + 1);
        if (right > 0 && y > 0) g.drawImage(picture, pw - 1, 0, 1, 1, x + w - 1, 0, right + 1, y + 1);
        if (x > 0 && below > 0) g.drawImage(picture, 0, ph - 1, 1, 1, 0, y + h - 1, x + 1, below + 1);
        if (right > 0 && below > 0)
            g.drawImage(picture, pw - 1, ph - 1, 1, 1, x + w - 1, y + h - 1, right + 1, below + 1);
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

    return {drawFrame, useLayout};
})();
