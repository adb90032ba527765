// The keyboard and the mouse on the page. Before the game, a click on the
// cover or the first key starts it (the browser lets the sound play after
// such a gesture); a modifier or Tab alone, or a key meant for one of the
// page's buttons and links, does not.
//
// While the game runs, the program hears the keys on the window, so they
// reach it wherever the focus is on the page: the canvas, the border, the
// heading, the footer. Only the page's own buttons and links keep their key
// downs (Enter and Space press them); their key ups still reach the game,
// which would otherwise hold a key let go there for ever. No key scrolls the
// page, or the page around it when the game is in a frame: this listener
// comes first (it captures at the window) and prevents that for every key
// that scrolls.

import { game, wantToPlay } from "./game.js";

const pageControls = "a[href], button, input, select, textarea";
// By KeyboardEvent.code: the keys that scroll a page.
const scrollingKeys = new Set([
  "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Space", "PageUp", "PageDown", "Home", "End",
]);
// By KeyboardEvent.key: keys that a player presses with others, or to move
// through the page, rather than to play.
const notStartingKeys = new Set([
  "Tab", "Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "Super", "Hyper", "Fn", "FnLock",
  "CapsLock", "NumLock", "ScrollLock", "ContextMenu",
]);

function pageControlOf(event) {
  return event.target instanceof Element ? event.target.closest(pageControls) : null;
}

function keepPageKeys(event) {
  if (!game.started || game.ended) return;
  const control = pageControlOf(event);
  // Space presses a button; anywhere else it scrolls.
  const pressesControl = event.code === "Space" && control && control.localName === "button";
  if (scrollingKeys.has(event.code) && !pressesControl) event.preventDefault();
  if (control) event.stopPropagation();
}

export function setUpKeys() {
  const cover = document.getElementById("cover");
  cover.addEventListener("click", wantToPlay);
  window.addEventListener("keydown", keepPageKeys, true);
  window.addEventListener("keydown", function onFirstKey(event) {
    if (game.started || cover.hidden) return;
    if (notStartingKeys.has(event.key) || event.ctrlKey || event.altKey || event.metaKey) return;
    if (pageControlOf(event)) return;
    window.removeEventListener("keydown", onFirstKey);
    wantToPlay(event);
  });
}
