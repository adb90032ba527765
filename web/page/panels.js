// The panels over the picture: the cover before the game, the notice of a
// lost picture, the ended panel after the game, and the error panel, which tells the first error's line with what
// a player (or the site's owner) can do about it. The page's own failures (a
// script that throws, a promise rejected with nobody to catch it) come here
// too, so that nothing fails silently behind the cover.

// What a player (or the site's owner) can do about each error line.
const remedies = [
  [/^GE\.error: The WebGL context was lost/,
    "The browser took the game's picture away (its graphics driver was reset, or too many " +
    "pages draw with WebGL) and has not given it back. Close other tabs that draw in 3D, then " +
    "reload the page; if this comes again, restart the browser."],
  [/^GE\.error: Cannot (create a WebGL context|compile a shader|link the shaders|draw into)/,
    "The browser draws no WebGL here: switch on hardware acceleration (or WebGL) in its " +
    "settings, or play in another browser."],
  [/^GE\.error: /, "A picture of the game is missing or damaged in this site's data. " +
    "Reloading will not mend it: the site's owner makes the site again (tools/make-web.sh) " +
    "and uploads the whole folder."],
  [/^SE\.error: (Cannot open device|Cannot create context|Failed during init)/,
    "The browser gives this page no sound: allow sound for the site in the browser's " +
    "settings, or connect a sound device, then reload the page."],
  [/^SE\.error: /, "The game's music is missing or damaged in this site's data. " +
    "Reloading will not mend it: the site's owner makes the site again (tools/make-web.sh) " +
    "and uploads the whole folder."],
  [/^Site\.error: /, "A file of the site did not arrive whole. Reload the page; if this " +
    "comes again, the upload is broken and the site's owner uploads the whole folder again."],
];

function remedyFor(line) {
  const found = remedies.find(([pattern]) => pattern.test(line));
  return found ? found[1] : "Reloading the page starts the game again.";
}

let gameShown = false; // an error from now on stopped the game rather than its start
let failed = false; // the error panel is up: the first error is the one to tell

// The button that each panel's dialog puts the focus on.
const panelButtons = { ended: "again", failed: "reload" };

// Shows the panel of that id ("cover", "lost", "ended" or "failed") and hides
// the others; null hides them all. The ended and the error panels are
// dialogs: the focus goes to their button, so Enter or Space presses it.
export function showPanel(id) {
  for (const panel of ["cover", "lost", "ended", "failed"])
    document.getElementById(panel).hidden = panel !== id;
  if (id in panelButtons) document.getElementById(panelButtons[id]).focus();
}

// Takes every panel away from the game, which has started.
export function showGame() {
  gameShown = true;
  showPanel(null);
}

export function setCoverText(text) {
  document.getElementById("cover-text").textContent = text;
}

// The cover's help tells of the on-screen controls instead of the keys.
export function showTouchHelp() {
  document.getElementById("keys-help").hidden = true;
  document.getElementById("touch-help").hidden = false;
}

// Puts up the error panel with the line (also written to the console) and
// what to do about it; only the first error is told, as the rest follow from it.
export function fail(line) {
  if (failed) return;
  failed = true;
  console.error(line);
  document.getElementById("failure").textContent = line;
  document.getElementById("advice").textContent = remedyFor(line);
  if (!gameShown) document.getElementById("failed-heading").textContent = "The game cannot start.";
  showPanel("failed");
}

// Errors of the page's scripts, and of the program's where it throws them
// out of a callback, end in the error panel.
export function catchPageErrors() {
  window.addEventListener("error", (event) => fail(event.message || "A script failed."));
  window.addEventListener("unhandledrejection", (event) => fail(String(event.reason)));
}

// The ended panel's button plays again on the same page (playAgain); the
// error panel's starts the page afresh.
export function setUpPanelButtons(playAgain) {
  document.getElementById("again").addEventListener("click", playAgain);
  document.getElementById("reload").addEventListener("click", () => location.reload());
}

// The cover's bar and line of how far the download of the program and its
// data has come, in bytes; shown until the program is ready.
export function showLoading(read, total) {
  const bar = document.getElementById("loading-bar");
  bar.max = Math.max(total, 1);
  bar.value = read;
  const percent = total ? Math.floor((100 * read) / total) : 0;
  const kilobytes = (bytes) => Math.round(bytes / 1000);
  document.getElementById("loading-text").textContent =
    `Loading: ${percent} % (${kilobytes(read)} of ${kilobytes(total)} kB)`;
}

// The program is loaded: the cover's bar goes.
export function hideLoading() {
  document.getElementById("loading").hidden = true;
}
