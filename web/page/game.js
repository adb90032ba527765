// The game's program as the page sees it: Emscripten's Module object (the
// loader fills in its files), and the start of main once the program is
// loaded and the player has asked to play with a click, a key or a tap, as
// only then does the browser let the sound play. The program's end (Escape,
// or a fatal error) comes back through Module.onExit.

import { fail, setCoverText, showGame, showPanel } from "./panels.js";

const canvas = document.getElementById("canvas");

// Where the game is; the other scripts read it and leave it alone.
export const game = {
  ready: false, // the program and its data are loaded
  wanted: false, // the player has clicked, pressed a key or tapped
  started: false,
  ended: false, // the program has exited: nothing more can reach it
};

let lastError = ""; // the program's last error line, told if it exits with a failure

function start() {
  if (game.started || !game.ready || !game.wanted) return;
  game.started = true;
  showGame();
  // The page hears the game's keys wherever the focus is; on the picture it
  // is where a player with the keyboard alone looks for it. No outline: the
  // player did not move it there.
  canvas.focus({ focusVisible: false });
  try {
    Module.callMain([]);
  } catch (error) {
    // The program's own end comes through onExit; anything else is a fault.
    if (!(error && error.name === "ExitStatus") && error !== "unwind") fail(String(error));
  }
}

// The player asks to play: the game starts now, or as soon as it is loaded.
export function wantToPlay(event) {
  if (event) event.preventDefault();
  game.wanted = true;
  if (!game.ready) setCoverText("Loading...");
  start();
}

// Gives the keyboard back to the game, once it plays: the focus leaves the
// page's button that took it.
export function focusGame() {
  if (game.started) canvas.focus();
}

// Holds or lets go of the key that the KeyboardEvent.code names, as the
// on-screen controls do; the program looks it up in the keyboard's own table.
export function touchKey(code, down) {
  if (game.started && !game.ended) Module.ccall("touchKey", null, ["string", "number"], [code, down ? 1 : 0]);
}

// Makes the Module object that drenchwick.js finds when it runs, and returns it.
export function setUpModule() {
  window.Module = {
    canvas,
    noInitialRun: true,
    print: (line) => {
      console.log(line);
      if (line.indexOf(".error: ") >= 0) lastError = line;
    },
    printErr: (line) => console.warn(line),
    onRuntimeInitialized: () => {
      game.ready = true;
      start();
    },
    onExit: (status) => {
      game.ended = true;
      if (status === 0) showPanel("ended");
      else fail(lastError || `The game ended with code ${status}.`);
    },
    onAbort: (what) => {
      game.ended = true;
      fail(`The game was aborted: ${what}`);
    },
  };
  return window.Module;
}
