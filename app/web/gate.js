// The parental gate in the page: before the store page opens, the share link goes out or the
// parents' corner opens, a grown-up types the two numbers the gate shows in words on its keypad.
// The gate's logic is the module's (the same as the desktop's): this side draws it in the page,
// as a modal dialog a screen reader announces and a keyboard can work, and hands on what
// fingers and keys do. The game keeps running underneath; the gate's lock is counted in its
// frames. A key counts when one finger goes down and comes up on it.
"use strict";

(() => {
    const GATE_CLOSE = 10, GATE_NOWHERE = -1;
    const NOTE_MS = 2000;
    // What waits behind the gate, as the module numbers them.
    const OPEN_URL = 0, SHARE = 1, PARENTS_CORNER = 2;

    class TindleboxGate {
        constructor() {
            this.root = document.getElementById("gate");
            this.card = this.root.querySelector(".card");
            this.title = this.root.querySelector(".title");
            this.prompt = this.root.querySelector(".prompt");
            this.say = this.root.querySelector(".say");
            this.typed = [...this.root.querySelectorAll(".typed span")];
            this.keys = [...this.root.querySelectorAll(".keys button")];
            this.closeButton = this.root.querySelector(".close");
            this.note = document.getElementById("note");
            this.module = null;
            this.state = {up: false, stage: "closed"};
            this.said = "";
            this.returnFocus = null;
            this.timer = 0;
            // What opens the parents' corner once a grown-up got through.
            this.onParentsCorner = null;
            // The page's one gate, for whatever else asks for it (the parents' corner).
            TindleboxGate.page = this;

            const keyOf = (element) => {
                const button = element && element.closest ? element.closest("#gate button") : null;
                if (!button) return GATE_NOWHERE;
                return button === this.closeButton ? GATE_CLOSE : this.keys.indexOf(button);
            };
            // Every finger on the gate counts, on a key or not: a second finger spoils a touch.
            this.root.addEventListener("pointerdown", (e) => {
                e.preventDefault();
                this.module._tb_gate_press(e.pointerId, keyOf(e.target));
                this.render();
            });
            this.root.addEventListener("pointerup", (e) => {
                const under = document.elementFromPoint(e.clientX, e.clientY);
                this.module._tb_gate_release(e.pointerId, keyOf(under));
                this.render();
            });
            this.root.addEventListener("pointercancel", (e) => {
                this.module._tb_gate_cancel(e.pointerId);
                this.render();
            });
            this.root.addEventListener("contextmenu", (e) => e.preventDefault());
            // Enter or Space on a focused key (a click with no pointer behind it).
            const all = [...this.keys, this.closeButton];
            all.forEach((button) => button.addEventListener("click", (e) => {
                if (e.detail !== 0) return;
                this.module._tb_gate_key(keyOf(button));
                this.render();
            }));
            document.addEventListener("keydown", (e) => {
                if (!this.state.up) return;
                // A key held down counts once, when it goes down: its repeats type nothing, nor
                // choose a focused key again (a child leaning on a digit would otherwise give
                // wrong answer after wrong answer and lock the gate).
                if (e.repeat && e.key !== "Tab") {
                    e.preventDefault();
                    return;
                }
                if (e.key === "Escape") {
                    e.preventDefault();
                    this.module._tb_gate_close();
                    this.render();
                } else if (/^[0-9]$/.test(e.key)) {
                    e.preventDefault();
                    this.module._tb_gate_digit(Number(e.key));
                    this.render();
                } else if (e.key === "Tab") {
                    // Focus stays in the dialog: Tab goes round its buttons.
                    const order = [this.closeButton, ...this.keys].filter((b) => !b.closest("[hidden]"));
                    const i = order.indexOf(document.activeElement);
                    e.preventDefault();
                    const next = i < 0 ? 0 : (i + (e.shiftKey ? order.length - 1 : 1)) % order.length;
                    order[next].focus();
                }
            });
        }
        get up() { return this.state.up; }
        // Gate, then do this: puts the gate up for the store page (OPEN_URL and its address),
        // the share link (SHARE and its text) or the parents' corner (PARENTS_CORNER); what it
        // asks is done once a grown-up gets through.
        ask(action, text = "") {
            const m = this.module;
            const size = m.lengthBytesUTF8(text) + 1;
            const at = m._malloc(size);
            m.stringToUTF8(text, at, size);
            m._tb_gate_open(action, at);
            m._free(at);
            this.render();
        }
        // Draws what the module's gate says; carries out a request a grown-up let through.
        render() {
            const was = this.state;
            const s = JSON.parse(this.module.UTF8ToString(this.module._tb_gate_state()));
            this.state = s;
            if (s.passed) this.carryOut(s.passed);
            if (!s.up) {
                clearInterval(this.timer);
                this.timer = 0;
                this.said = "";
                if (was.up) {
                    // The browser moves the focus off a hidden key only at its next frame: let
                    // go of it now, so that no key of a closed gate holds it even for a moment.
                    if (this.root.contains(document.activeElement)) document.activeElement.blur();
                    this.root.hidden = true;
                    const back = this.returnFocus;
                    this.returnFocus = null;
                    if (back && back.focus && back !== document.body) back.focus();
                }
                return;
            }
            this.title.textContent = s.title;
            // What a screen reader announces, through the live region: each new number, "Not
            // quite" and the lock; not the seconds of the lock counting down, which the prompt
            // shows.
            this.prompt.textContent = s.prompt;
            const countingDown = s.stage === "locked" && was.up && was.stage === "locked";
            if (s.prompt !== this.said && !countingDown) {
                this.say.textContent = s.prompt;
                this.said = s.prompt;
            }
            const locked = s.stage === "locked";
            this.root.querySelector(".typed").hidden = locked;
            this.root.querySelector(".keys").hidden = locked;
            this.typed.forEach((box, i) => (box.textContent = s.typed[i] || ""));
            this.keys.forEach((button, i) => {
                button.textContent = String(s.keys[i]);
                button.classList.toggle("down", s.pressed === i);
            });
            if (!was.up) {
                this.returnFocus = document.activeElement;
                this.root.hidden = false;
                (locked ? this.closeButton : this.keys[0]).focus({preventScroll: true});
            }
            // While locked, the seconds count down and the numbers come back when they are up.
            if (locked && !this.timer) this.timer = setInterval(() => this.render(), 1000);
            if (!locked && this.timer) {
                clearInterval(this.timer);
                this.timer = 0;
                if (document.activeElement === this.closeButton) this.keys[0].focus({preventScroll: true});
            }
        }
        // Inside the grown-up's tap or key, so that the browser lets the window open.
        carryOut(request) {
            if (request.action === PARENTS_CORNER) {
                if (this.onParentsCorner) this.onParentsCorner();
                return;
            }
            if (request.action === OPEN_URL) {
                window.open(request.text, "_blank", "noopener");
                return;
            }
            if (request.action !== SHARE) return;
            if (navigator.share) {
                navigator.share({text: request.text}).catch(() => {});
                return;
            }
            copyText(request.text).then(() => this.showNote("Link copied"), () => {});
        }
        showNote(text) {
            this.note.textContent = text;
            this.note.hidden = false;
            clearTimeout(this.noteTimer);
            this.noteTimer = setTimeout(() => (this.note.hidden = true), NOTE_MS);
        }
    }

    // The clipboard, or where it is not offered (a page not served securely) a hidden text box.
    function copyText(text) {
        if (navigator.clipboard && window.isSecureContext) return navigator.clipboard.writeText(text);
        return new Promise((resolve, reject) => {
            const box = document.createElement("textarea");
            box.value = text;
            box.setAttribute("readonly", "");
            box.style.position = "fixed";
            box.style.opacity = "0";
            document.body.appendChild(box);
            box.select();
            const ok = document.execCommand("copy");
            box.remove();
            ok ? resolve() : reject(new Error("copy refused"));
        });
    }

    TindleboxGate.OPEN_URL = OPEN_URL;
    TindleboxGate.SHARE = SHARE;
    TindleboxGate.PARENTS_CORNER = PARENTS_CORNER;
    window.TindleboxGate = TindleboxGate;
})();
