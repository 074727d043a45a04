// The parents' corner of the web game, opened behind the parental gate: a modal dialog over the
// game with two tabs, Settings and Progress, each a picture and then its word. Settings: a row
// per setting (voice, sounds, say again, full-screen ads), its picture, its word and its choices
// as buttons, the chosen one pressed; a choice applies at once and is kept in the page's storage
// by the module. Progress: the totals, a bar per activity in the menus' order (docs/parents.md),
// the hardest rooms. When the page's storage cannot keep the settings, one line on Settings says
// so. What another tab of the game keeps (the page's `storage` event) is read again by the
// module and shown. Also the gains of the two volumes.
"use strict";

const TindleboxParents = (() => {
    // The pictures, in the game's palette and outline.
    const INK = "#3b2a4a";
    const svg = (body) =>
        `<svg viewBox="0 0 100 100" aria-hidden="true" focusable="false">${body}</svg>`;
    const ring = (fill) => `<circle cx="50" cy="50" r="45" fill="${fill}" stroke="${INK}" stroke-width="7"/>`;
    const PICTURES = {
        settings: svg(`<g stroke="${INK}" stroke-width="8" stroke-linecap="round"><line x1="12" y1="22" x2="88" y2="22"/>` +
            `<line x1="12" y1="50" x2="88" y2="50"/><line x1="12" y1="78" x2="88" y2="78"/></g>` +
            `<circle cx="30" cy="22" r="11" fill="#5cc15c" stroke="${INK}" stroke-width="4"/>` +
            `<circle cx="65" cy="50" r="11" fill="#5cc15c" stroke="${INK}" stroke-width="4"/>` +
            `<circle cx="45" cy="78" r="11" fill="#5cc15c" stroke="${INK}" stroke-width="4"/>`),
        progress: svg(`<rect x="14" y="50" width="18" height="38" rx="4" fill="#5cc15c" stroke="${INK}" stroke-width="4"/>` +
            `<rect x="41" y="15" width="18" height="73" rx="4" fill="#ffd23f" stroke="${INK}" stroke-width="4"/>` +
            `<rect x="68" y="35" width="18" height="53" rx="4" fill="#5cc15c" stroke="${INK}" stroke-width="4"/>` +
            `<line x1="8" y1="90" x2="92" y2="90" stroke="${INK}" stroke-width="6" stroke-linecap="round"/>`),
        0: svg(ring("#f6c89f") + `<circle cx="36" cy="40" r="6" fill="${INK}"/><circle cx="64" cy="40" r="6" fill="${INK}"/>` +
            `<ellipse cx="50" cy="66" rx="14" ry="10" fill="#e84a4a" stroke="${INK}" stroke-width="4"/>`),
        1: svg(ring("#5cc15c") + `<path d="M30 64 Q30 28 50 28 Q70 28 70 64 Z" fill="#ffd23f" stroke="${INK}" stroke-width="5"/>` +
            `<rect x="24" y="62" width="52" height="8" rx="4" fill="#ffd23f" stroke="${INK}" stroke-width="4"/>` +
            `<circle cx="50" cy="78" r="6" fill="${INK}"/>`),
        2: svg(ring("#fff4dc") + `<line x1="50" y1="50" x2="50" y2="24" stroke="${INK}" stroke-width="7" stroke-linecap="round"/>` +
            `<line x1="50" y1="50" x2="70" y2="50" stroke="${INK}" stroke-width="7" stroke-linecap="round"/>`),
        3: svg(ring("#fff4dc") + `<rect x="24" y="30" width="52" height="38" rx="5" fill="#3d8ee8" stroke="${INK}" stroke-width="4"/>` +
            `<line x1="18" y1="78" x2="82" y2="20" stroke="#e84a4a" stroke-width="9" stroke-linecap="round"/>`),
    };
    const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];
    const shortDay = (day) => {
        const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day || "");
        return m ? `${Number(m[3])} ${MONTHS[Number(m[2]) - 1]}` : "";
    };

    const STYLE = `
      #parents { position: fixed; inset: 0; display: flex; align-items: center; justify-content: center;
        background: rgba(20, 14, 30, 0.6); z-index: 9; touch-action: manipulation; }
      #parents .card { position: relative; box-sizing: border-box; width: min(96vw, 160vh); max-height: 96vh;
        overflow: auto; overscroll-behavior: contain; touch-action: pan-y; padding: 2vmin 3vmin 3vmin;
        border-radius: 3vmin; background: #fff4dc; color: #3b2a4a;
        border: 0.6vmin solid #3b2a4a; font-size: max(16px, 2.6vmin); }
      #parents button { font: inherit; color: #3b2a4a; background: #ded2be; border: 0.4vmin solid #3b2a4a;
        border-radius: 1.6vmin; cursor: pointer; min-height: 48px; min-width: 48px; }
      #parents button[aria-pressed=true], #parents [role=tab][aria-selected=true] { background: #2458a8; color: #fff; }
      #parents button:focus-visible { outline: 0.6vmin solid #3b2a4a; outline-offset: 0.4vmin; }
      #parents svg { width: 2.4em; height: 2.4em; vertical-align: middle; flex: none; }
      #parents .tabs { display: flex; flex-wrap: wrap; gap: max(8px, 2vmin); margin-right: max(64px, 9vmin); }
      #parents [role=tab] { display: flex; align-items: center; gap: 0.6em; padding: 0.3em 1em; font-size: 1.3em; }
      #parents .close { position: absolute; right: 2vmin; top: 2vmin; width: max(48px, 7vmin);
        height: max(48px, 7vmin); border-radius: 50%; background: #3b2a4a; color: #fff4dc; font-size: 1.4em; padding: 0; }
      #parents h2 { margin: 0.6em 0 0.3em; font-size: 1.1em; }
      #parents .row { display: flex; align-items: center; flex-wrap: wrap; gap: max(8px, 1em); margin: max(8px, 0.6em) 0; }
      #parents .row .word { width: 8.5em; font-weight: bold; font-size: 1.1em; }
      #parents .row .choices { display: flex; flex-wrap: wrap; gap: max(8px, 0.5em); }
      #parents .row .choices button { min-width: 4.5em; padding: 0.5em 0.6em; }
      #parents .totals { margin: 0.6em 0 0; font-weight: bold; }
      #parents .activities { display: grid; grid-template-columns: 1fr 1fr; column-gap: 4vmin; row-gap: 0.35em;
        list-style: none; margin: 0.6em 0 0; padding: 0; }
      #parents .activities li { display: grid; grid-template-columns: 11.5em 1fr max-content; align-items: center; gap: 0.5em; }
      #parents .track { position: relative; height: 0.9em; min-width: 3em; border-radius: 0.45em; background: #ded2be; overflow: hidden; }
      #parents .track .all { position: absolute; left: 0; top: 0; bottom: 0; background: #2458a8; border-radius: 0.45em; }
      #parents .track .first { position: absolute; left: 0; top: 0; bottom: 0; background: #2e7d32; border-radius: 0.45em; }
      #parents .legend { margin: 0.3em 0 0; }
      #parents .legend .swatch { display: inline-block; width: 0.9em; height: 0.9em; border-radius: 0.45em;
        vertical-align: middle; }
      #parents .legend .swatch.all { margin-left: 1.2em; }
      #parents .legend .swatch.first { background: #2e7d32; }
      #parents .legend .swatch.all { background: #2458a8; }
      #parents .figures { white-space: nowrap; }
      #parents .hardest { margin: 0.3em 0 0; padding-left: 1.4em; }
      #parents p.hardest { padding-left: 0.4em; }
      #parents .not-kept { margin: 0.4em 0 0; font-weight: bold; }
      @media (max-width: 760px), (orientation: portrait) { #parents .activities { grid-template-columns: 1fr; } }
    `;

    class Corner {
        constructor(module) {
            this.module = module;
            const style = document.createElement("style");
            style.textContent = STYLE;
            document.head.appendChild(style);
            this.root = document.createElement("div");
            this.root.id = "parents";
            this.root.hidden = true;
            this.root.innerHTML = `
              <div class="card" role="dialog" aria-modal="true" aria-labelledby="parents-title">
                <h1 id="parents-title" hidden>Parents' corner</h1>
                <div class="tabs" role="tablist" aria-labelledby="parents-title">
                  <button role="tab" data-page="settings" id="parents-tab-settings" aria-controls="parents-settings">${PICTURES.settings}<span>Settings</span></button>
                  <button role="tab" data-page="progress" id="parents-tab-progress" aria-controls="parents-progress">${PICTURES.progress}<span>Progress</span></button>
                </div>
                <button class="close" aria-label="Close">&#x2715;</button>
                <section id="parents-settings" role="tabpanel" aria-labelledby="parents-tab-settings"></section>
                <section id="parents-progress" role="tabpanel" aria-labelledby="parents-tab-progress" hidden></section>
              </div>`;
            document.body.appendChild(this.root);
            this.page = "settings";
            this.state = null;
            this.returnFocus = null;
            // Taps on the corner stay out of the game beneath.
            for (const type of ["pointerdown", "pointerup", "pointermove", "pointercancel"])
                this.root.addEventListener(type, (e) => e.stopPropagation());
            // A click counts only when its press began on the corner: the grown-up's last tap on
            // the gate, whose click the browser sends after the gate has given way to the
            // corner, chooses nothing. (Enter or Space on a focused button is a click with no
            // pointer behind it, and counts.)
            this.pressed = false;
            this.root.addEventListener("pointerdown", () => (this.pressed = true), true);
            this.root.addEventListener("click", (e) => {
                if (e.detail !== 0 && !this.pressed) {
                    e.stopPropagation();
                    e.preventDefault();
                }
                this.pressed = false;
            }, true);
            this.root.querySelector(".close").addEventListener("click", () => this.close());
            // Another tab kept a text anew (null: it cleared the storage): the module reads it again.
            window.addEventListener("storage", (e) => {
                if (e.key !== null && !e.key.startsWith("tindlebox/")) return;
                for (const name of e.key === null ? ["settings.json", "progress.json"] : [e.key.slice(10)]) {
                    const size = this.module.lengthBytesUTF8(name) + 1;
                    const at = this.module._malloc(size);
                    this.module.stringToUTF8(name, at, size);
                    this.module._tb_kept_changed(at);
                    this.module._free(at);
                }
                if (this.up) this.render();
            });
            const tabs = [...this.root.querySelectorAll("[role=tab]")];
            for (const tab of tabs) {
                tab.addEventListener("click", () => this.show(tab.dataset.page));
                // The ARIA tabs pattern: the arrows, Home and End choose a tab.
                tab.addEventListener("keydown", (e) => {
                    const i = tabs.indexOf(tab);
                    const to = {ArrowRight: i + 1, ArrowDown: i + 1, ArrowLeft: i - 1, ArrowUp: i - 1,
                                Home: 0, End: tabs.length - 1}[e.key];
                    if (to === undefined) return;
                    e.preventDefault();
                    const next = tabs[(to + tabs.length) % tabs.length];
                    this.show(next.dataset.page);
                    next.focus();
                });
            }
            this.root.addEventListener("keydown", (e) => {
                if (e.key === "Escape") {
                    e.preventDefault();
                    this.close();
                } else if (e.key === "Tab") {
                    const order = [...this.root.querySelectorAll("button")]
                        .filter((b) => !b.closest("[hidden]") && b.tabIndex >= 0);
                    const i = order.indexOf(document.activeElement);
                    e.preventDefault();
                    order[i < 0 ? 0 : (i + (e.shiftKey ? order.length - 1 : 1)) % order.length].focus();
                }
            });
        }
        get up() { return !this.root.hidden; }
        open(returnTo) {
            this.pressed = false;
            this.returnFocus = returnTo || document.activeElement;
            this.root.hidden = false;
            this.show("settings");
            this.root.querySelector("[role=tab]").focus({preventScroll: true});
        }
        close() {
            // Let go of the focus now rather than at the browser's next frame (see the gate).
            if (this.root.contains(document.activeElement)) document.activeElement.blur();
            this.root.hidden = true;
            const back = this.returnFocus;
            this.returnFocus = null;
            if (back && back.focus && back !== document.body && back.isConnected) back.focus();
            else if (this.parentsButton) this.parentsButton.focus();
        }
        show(page) {
            this.page = page;
            this.render();
        }
        read() {
            this.state = JSON.parse(this.module.UTF8ToString(this.module._tb_corner_state()));
            return this.state;
        }
        render() {
            const s = this.read();
            for (const tab of this.root.querySelectorAll("[role=tab]")) {
                tab.setAttribute("aria-selected", String(tab.dataset.page === this.page));
                tab.tabIndex = tab.dataset.page === this.page ? 0 : -1;
            }
            const settings = this.root.querySelector("#parents-settings");
            const progress = this.root.querySelector("#parents-progress");
            settings.hidden = this.page !== "settings";
            progress.hidden = this.page !== "progress";
            if (this.page === "settings") this.renderSettings(settings, s);
            else this.renderProgress(progress, s);
        }
        renderSettings(into, s) {
            const focused = document.activeElement && into.contains(document.activeElement)
                ? [document.activeElement.dataset.row, document.activeElement.dataset.choice] : null;
            into.replaceChildren();
            s.rows.forEach((row, r) => {
                const line = document.createElement("div");
                line.className = "row";
                line.setAttribute("role", "group");
                line.setAttribute("aria-label", row.word);
                line.insertAdjacentHTML("beforeend", PICTURES[row.control]);
                const word = document.createElement("span");
                word.className = "word";
                word.textContent = row.word;
                line.appendChild(word);
                const choices = document.createElement("div");
                choices.className = "choices";
                row.choices.forEach((text, c) => {
                    const b = document.createElement("button");
                    b.textContent = text;
                    b.dataset.row = String(r);
                    b.dataset.choice = String(c);
                    b.setAttribute("aria-pressed", String(c === row.chosen));
                    b.addEventListener("click", () => {
                        this.module._tb_corner_choose(r, c);
                        this.render();
                    });
                    choices.appendChild(b);
                });
                line.appendChild(choices);
                into.appendChild(line);
            });
            if (s.kept === false) {
                const note = document.createElement("p");
                note.className = "not-kept";
                note.setAttribute("role", "status");
                note.textContent = s.not_kept_line;
                into.appendChild(note);
            }
            if (focused) {
                const again = into.querySelector(`[data-row="${focused[0]}"][data-choice="${focused[1]}"]`);
                if (again) again.focus({preventScroll: true});
            }
        }
        renderProgress(into, s) {
            into.replaceChildren();
            const most = Math.max(1, ...s.activities.map((a) => a.finished));
            const list = document.createElement("ul");
            list.className = "activities";
            for (const a of s.activities) {
                const li = document.createElement("li");
                li.dataset.activity = a.name;
                const name = document.createElement("span");
                name.textContent = a.name;
                const track = document.createElement("span");
                track.className = "track";
                track.setAttribute("role", "img");
                track.setAttribute("aria-label", a.finished
                    ? `${a.finished} rooms finished, ${a.first_try} right at the first try` : "not played yet");
                const all = document.createElement("span");
                all.className = "all";
                all.style.width = `${(100 * a.finished) / most}%`;
                const first = document.createElement("span");
                first.className = "first";
                first.style.width = `${(100 * a.first_try) / most}%`;
                track.append(all, first);
                const figures = document.createElement("span");
                figures.className = "figures";
                // "3 of 50" (its rooms finished of the activity's rooms), never "3/50", which a
                // parent reads as a date beside the day.
                const day = shortDay(a.last_played);
                figures.textContent = `${a.rooms_finished} of ${a.rooms}` + (day ? ` \u00b7 ${day}` : "");
                li.append(name, track, figures);
                list.appendChild(li);
            }
            const totals = document.createElement("p");
            totals.className = "totals";
            totals.textContent = `${s.totals.finished} of ${s.totals.rooms} rooms finished, ` +
                `${s.totals.first_try} of them right at the first try`;
            // What the bars' two colours mean, between the totals and the bars.
            const legend = document.createElement("p");
            legend.className = "legend";
            for (const [kind, words] of [["first", "right at the first try"], ["all", "finished after a wrong answer"]]) {
                const swatch = document.createElement("span");
                swatch.className = `swatch ${kind}`;
                swatch.setAttribute("aria-hidden", "true");
                legend.append(swatch, ` ${words} `);
            }
            into.append(totals, legend, list);
            const title = document.createElement("h2");
            title.textContent = "Hardest rooms";
            into.appendChild(title);
            // The hardest rooms, hardest first; before any, one plain line says so.
            if (!s.hardest.length) {
                const none = document.createElement("p");
                none.className = "hardest";
                none.textContent = "none yet";
                into.appendChild(none);
                return;
            }
            const hard = document.createElement("ol");
            hard.className = "hardest";
            for (const h of s.hardest) {
                const li = document.createElement("li");
                li.textContent = `${h.name} (${h.wrong} wrong)`;
                hard.appendChild(li);
            }
            into.appendChild(hard);
        }
        describe() {
            return {up: this.up, page: this.page, state: this.state && JSON.parse(JSON.stringify(this.state))};
        }
    }

    // A gain for the voices and one for the effects, into the context's output.
    function volumeGains(context) {
        const voice = context.createGain(), effect = context.createGain();
        voice.connect(context.destination);
        effect.connect(context.destination);
        return {
            of: (sound) => (sound && sound.effect ? effect : voice),
            set(voicePercent, effectsPercent) {
                voice.gain.value = voicePercent / 100;
                effect.gain.value = effectsPercent / 100;
            },
            levels: () => [voice.gain.value, effect.gain.value],
        };
    }

    return {Corner, volumeGains};
})();
