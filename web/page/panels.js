// The panels over the picture: the cover before the game, the ended panel
// after it, and the error panel, which tells the first error's line with what
// a player (or the site's owner) can do about it. The page's own failures (a
// script that throws, a promise rejected with nobody to catch it) come here
// too, so that nothing fails silently behind the cover.

// What a player (or the site's owner) can do about each error line.
const remedies = [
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

// Shows the panel of that id ("cover", "ended" or "failed") and hides the
// others; null hides them all. The ended and the error panels are dialogs:
// the focus goes to their button, so Enter or Space presses it.
export function showPanel(id) {
  for (const panel of ["cover", "ended", "failed"])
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

// The buttons of the ended and the error panels start the page afresh.
export function setUpPanelButtons() {
  for (const id of ["again", "reload"])
    document.getElementById(id).addEventListener("click", () => location.reload());
}
