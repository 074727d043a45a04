// The strip an ad banner stands in, as a real game fills it: the room keeps above or below the
// strip, and the strip's ends beside the banner carry the room's background on (its bottom or top
// row, its corner pixels beyond the room's sides), never the blank page. Used by the chromium
// tests (screens.test.mjs) and the other engines' (engines.test.mjs).
import assert from "node:assert/strict";

import {distance} from "./support.mjs";

const WHITE = [255, 255, 255];

// `shot` is a screenshot (support.mjs's picture) of a page `viewport` CSS pixels large, `banner`
// the banner's box in CSS pixels. Each end of the strip beside the banner, sampled along its
// middle and near its edges, is not the page's white fill (the menus' cream is 37 levels from it)
// and is the colour of the room's side of the strip just beyond it (the background carried on
// is one colour down a column of the strip).
export function checkBesideBanner(shot, banner, viewport, where) {
    const k = shot.width / viewport.width;
    const top = banner.y < 1;
    const strip = top ? [0, banner.height] : [banner.y, viewport.height];
    const beyond = top ? banner.height + 3 : banner.y - 3;
    const ends = [[0, banner.x], [banner.x + banner.width, viewport.width]];
    const seen = [];
    for (const [left, right] of ends) {
        if (right - left < 8) continue;
        for (const x of [left + 4, (left + right) / 2, right - 4]) {
            for (const y of [strip[0] + 3, (strip[0] + strip[1]) / 2, strip[1] - 3]) {
                const here = shot.at(x * k, y * k);
                const room = shot.at(x * k, beyond * k);
                seen.push(here);
                assert.ok(distance(here, WHITE) > 12,
                          `${where}: the strip beside the banner is blank at ${x},${y}: ${here}`);
                assert.ok(distance(here, room) < 40,
                          `${where}: at ${x},${y} the strip is ${here}, the room's side ${room} at ${x},${beyond}`);
            }
        }
    }
    assert.ok(seen.length > 0, `${where}: the banner ${JSON.stringify(banner)} leaves no strip beside it`);
}
