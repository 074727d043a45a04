// A phone held upright (tindlebox-web.js calls watchUpright once the game runs).
"use strict";

// A phone held upright (its short side under PHONE_SIDE CSS pixels) leaves the room a strip:
// the game pauses (no frames, no sound) and a picture asks for the phone to be turned, until
// it is. A tablet held upright plays on. Where the browser allows it (the game installed, or
// full screen) the screen is held in landscape.
const PHONE_SIDE = 600;

function watchUpright(page) {
    const turn = document.getElementById("turn");
    const upright = matchMedia(`(orientation: portrait) and (max-width: ${PHONE_SIDE - 0.02}px)`);
    const check = () => {
        const now = upright.matches;
        if (now === page.upright) return;
        page.upright = now;
        turn.hidden = !now;
        page.module._tb_pause(now ? 1 : 0);
        page.sounds.hush("upright", now);
    };
    upright.addEventListener("change", check);
    addEventListener("resize", check);
    check();
    const lock = () => {
        const installed = matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches;
        if (!(installed || document.fullscreenElement) || !screen.orientation || !screen.orientation.lock)
            return;
        screen.orientation.lock("landscape").catch(() => {});
    };
    document.addEventListener("fullscreenchange", lock);
    lock();
}
