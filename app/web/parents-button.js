// The main menu's parents' button for the keyboard and for screen readers: a button of the page
// over the one the game draws, reached with Tab. Enter or Space on it taps the game's button at
// its centre, so the game does what a finger's tap does (its wiggle, then the gate). Fingers and
// the mouse go through it to the game. When the gate or the parents' corner closes, the focus
// comes back to it (tindlebox-web.js makes it once the game runs; gate.js and parents-corner.js
// give the focus back).
"use strict";

const TindleboxParentsButton = (() => {
    const OBJECT = "obj_parents_btn";

    function create(page) {
        const button = document.createElement("button");
        button.id = "parents-key";
        button.setAttribute("aria-label", "Parents' corner");
        button.hidden = true;
        document.getElementById("stage").appendChild(button);
        let centre = null;
        // Over the game's button, in CSS pixels of the page; hidden in rooms without it.
        const place = () => {
            const d = JSON.parse(page.module.UTF8ToString(page.module._tb_describe()));
            const found = (d.instances || []).find((i) => i.object === OBJECT && i.box);
            button.hidden = !found;
            if (!found) {
                centre = null;
                return;
            }
            const b = d.letterbox;
            const [l, t, r, bottom] = found.box;
            const box = {x: b.x + l * b.scale, y: b.y + t * b.scale,
                         width: (r - l) * b.scale, height: (bottom - t) * b.scale};
            centre = {x: box.x + box.width / 2, y: box.y + box.height / 2};
            Object.assign(button.style, {left: `${box.x}px`, top: `${box.y}px`,
                                         width: `${box.width}px`, height: `${box.height}px`});
        };
        button.addEventListener("focus", place);
        button.addEventListener("click", () => {
            if (!centre) return;
            const m = page.module;
            m._tb_pointer(0, centre.x, centre.y);
            m._tb_pointer(1, centre.x, centre.y);
            // The release a frame or so later, as a finger's comes.
            setTimeout(() => m._tb_pointer(2, centre.x, centre.y), 50);
        });
        addEventListener("resize", () => requestAnimationFrame(place));
        return {
            place,
            // Where the focus goes back to when a grown-up's screen closes over the main menu.
            focus() {
                place();
                if (!button.hidden) button.focus({preventScroll: true});
                return !button.hidden;
            },
        };
    }

    return {create};
})();
