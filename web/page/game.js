// The game's program as the page sees it: an instance of the program, which
// the factory that drenchwick.js defines makes around Emscripten's Module
// object from the files the loader fetched, and the start of main once the
// instance is ready and the player has asked to play with a click, a key or a
// tap, as only then does the browser let the sound play. The program's end
// (Escape, or a fatal error) comes back through Module.onExit; "Play again"
// makes a fresh instance on the same page from the same files. A lost WebGL
// context is told through Module.onContextLost and onContextRestored.

import { fail, hideLoading, setCoverText, showGame, showPanel } from "./panels.js";

const canvas = document.getElementById("canvas");
// The factory drenchwick.js defines (-sEXPORT_NAME in web/CMakeLists.txt).
const factoryName = "Drenchwick";

// Where the game is; the other scripts read it and leave it alone.
export const game = {
  ready: false, // the instance and its data are loaded
  wanted: false, // the player has clicked, pressed a key or tapped
  started: false,
  ended: false, // the instance has exited: nothing more can reach it
};

let program = null; // the fetched files: { dataPackage, wasm, scripts (their text) }
let compiled = null; // the WebAssembly compiled, once for every instance (a promise)
let instance = null; // the Module object of the instance that plays
let lastError = ""; // the instance's last error line, told if it exits with a failure

function start() {
  if (game.started || !game.ready || !game.wanted) return;
  game.started = true;
  showGame();
  // The page hears the game's keys wherever the focus is; on the picture it
  // is where a player with the keyboard alone looks for it. No outline: the
  // player did not move it there.
  canvas.focus({ focusVisible: false });
  try {
    instance.callMain([]);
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
  if (game.started && !game.ended) instance.ccall("touchKey", null, ["string", "number"], [code, down ? 1 : 0]);
}

// The Module object of a new instance: how it finds its files, and what the
// page does at its news.
function makeModule() {
  return {
    canvas,
    // The data package's script hands the package to the instance's file system.
    getPreloadedPackage: () => program.dataPackage,
    // Every instance runs the same WebAssembly, compiled once.
    instantiateWasm: (imports, receiveInstance) => {
      compiled = compiled || WebAssembly.compile(program.wasm);
      compiled.then((wasmModule) => WebAssembly.instantiate(wasmModule, imports)
        .then((made) => receiveInstance(made, wasmModule)))
        .catch((error) => {
          game.ended = true;
          fail(`The game was aborted: ${error}`);
        });
      return {};
    },
    print: (line) => {
      console.log(line);
      if (line.indexOf(".error: ") >= 0) lastError = line;
    },
    printErr: (line) => console.warn(line),
    onRuntimeInitialized: () => {
      game.ready = true;
      hideLoading();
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
    // The picture is gone until the browser gives the context back; the
    // program waits, and gives up with an error if it never comes.
    onContextLost: () => showPanel("lost"),
    onContextRestored: () => showGame(),
  };
}

function runScript(text) {
  const script = document.createElement("script");
  script.textContent = text;
  document.body.appendChild(script);
  script.remove();
}

// The global Module is the Module object of the instance to come, or of the
// one that plays: the data package's script hands its files to it, and the
// page's other scripts (and the tests) find the program there.
function setModule() {
  lastError = "";
  instance = makeModule();
  window.Module = instance;
}

// Puts up the first instance's Module object before the program arrives.
export function setUpModule() {
  setModule();
}

// Makes the instance of the Module object set up last from the fetched files,
// with its own memory, file system and engines.
function makeInstance() {
  program.scripts.forEach(runScript);
  // An instance that fails to start says so through onAbort.
  window[factoryName](instance).catch(() => {});
}

// The loader's end: the program's files, fetched whole, made into the first
// instance, which starts once the player asks to play.
export function instantiateProgram({ dataPackage, wasm, scripts }) {
  const decoder = new TextDecoder();
  program = { dataPackage, wasm, scripts: scripts.map((bytes) => decoder.decode(bytes)) };
  makeInstance();
}

// Plays again on the same page, after the program has ended: a fresh
// instance, started as soon as it is ready, as the click on "Play again"
// already lets the sound play.
export function playAgain() {
  if (!program || !game.ended) return;
  Object.assign(game, { ready: false, wanted: true, started: false, ended: false });
  setCoverText("Loading...");
  showPanel("cover");
  setModule();
  makeInstance();
}
