// The main menu's parents' button for the keyboard, over the game's own: Enter taps that one.
"use strict";

const TindleboxParentsButton = (() => {
    function create(page) {
        const button = document.createElement("button");
        button.id = "parents-key";
        button.setAttribute("aria-label", "Parents' corner");
        button.hidden = true;
        document.getElementById("stage").appendChild(button);
        let centre = null;
        const place = () => {
            const d = JSON.parse(page.module.UTF8ToString(page.module._tb_describe()));
            const found = (d.instances || []).find((i) => i.object === "obj_parents_btn" && i.box);
            button.hidden = !found;
            centre = null;
            if (!found) return;
            const {x, y, scale} = d.letterbox, [l, t, r, b] = found.box;
            centre = {x: x + ((l + r) / 2) * scale, y: y + ((t + b) / 2) * scale};
            Object.assign(button.style, {left: `${x + l * scale}px`, top: `${y + t * scale}px`,
                                         width: `${(r - l) * scale}px`, height: `${(b - t) * scale}px`});
        };
        button.addEventListener("focus", place);
        button.addEventListener("click", () => {
            if (!centre) return;
            const m = page.module, {x, y} = centre;
            m._tb_pointer(0, x, y);
            m._tb_pointer(1, x, y);
            setTimeout(() => m._tb_pointer(2, x, y), 50);
        });
        addEventListener("resize", () => requestAnimationFrame(place));
        return {place, focus() {
            place();
            if (!button.hidden) button.focus({preventScroll: true});
        }};
    }
    return {create};
})();
