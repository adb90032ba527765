// The keyboard and the mouse on the page, beside the game's own keys, which
// the program reads on the canvas: a click on the cover or the first key
// starts the game (the browser lets the sound play after such a gesture), and
// a press on the picture gives the game the keyboard back.

import { game, wantToPlay } from "./game.js";

export function setUpKeys() {
  const canvas = document.getElementById("canvas");
  const cover = document.getElementById("cover");
  cover.addEventListener("click", wantToPlay);
  window.addEventListener("keydown", function onFirstKey(event) {
    if (game.started || cover.hidden) return;
    window.removeEventListener("keydown", onFirstKey);
    wantToPlay(event);
  });
  canvas.addEventListener("mousedown", () => canvas.focus());
}
