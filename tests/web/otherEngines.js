"use strict";
// The smoke case that firefox.test.js and webkit.test.js play, each through its
// own driver: the page loaded, the cover clicked, the title screen drawn, its
// sound running, SPACE, an arrow held until the fireman walks, Escape, and the
// ended panel. The drivers differ in everything but these steps, so each test
// hands over an engine of a few calls:
//   open(address)        loads the page
//   click(selector)      clicks the element's middle as a mouse would
//   evaluate(expression) the expression's value in the page
//   keyDown(key), keyUp(key)   "Space", "ArrowRight" or "Escape"
//   canvasPng(), pagePng()     PNG pictures of the canvas and of the window
// Every wait is for a condition with a generous time-out, also how long a key
// is held: until the game has seen it (WebKitWebDriver would otherwise send
// the down and the up within a millisecond, and a fixed time may pass on a
// busy machine before a tick does).

const assert = require("node:assert");
const { spawn } = require("child_process");
const fs = require("fs");
const net = require("net");
const path = require("path");
const { decodePng } = require("./png.js");
const { countPixels, lit, differingPixels, desktopTitle, readOutRows } = require("./pixels.js");
const { screenshots, timeout, scanCodes } = require("./site.js");

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls check() every 100 ms until it gives a truthy value, which it returns.
async function waitFor(check, what, limit = timeout) {
  const deadline = Date.now() + limit;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) assert.fail(`timed out after ${limit} ms waiting for ${what}`);
    await sleep(100);
  }
}

// Takes pictures of the canvas until one passes the check; the last one is
// saved as name either way. Each try first runs guard(), which throws when
// waiting on is pointless.
async function waitForPicture(engine, name, check, what, guard) {
  let png;
  try {
    return await waitFor(async () => {
      await guard();
      png = await engine.canvasPng();
      const picture = decodePng(png);
      return check(picture) && picture;
    }, what);
  } finally {
    if (png) fs.writeFileSync(path.join(screenshots, name), png);
  }
}

// Holds the key down until until() resolves; by default until the game's
// snapshot holds it.
async function holdKey(engine, key, until) {
  await engine.keyDown(key);
  try {
    await (until ? until() : waitFor(() => engine.evaluate(`Module._keyHeld(${scanCodes[key]})`),
      `the game to see ${key} held`));
  } finally {
    await engine.keyUp(key);
  }
}

// Plays the smoke case; prefix names its screenshots (prefix-title.png, ...).
async function playSmoke(engine, address, prefix) {
  fs.mkdirSync(screenshots, { recursive: true });
  const shownPanel = () => engine.evaluate(
    "['cover', 'ended', 'failed'].filter((id) => !document.getElementById(id).hidden).join()");
  const failure = () => engine.evaluate("document.getElementById('failure').textContent");
  // The error panel is up: the game will not go on.
  const notFailed = async () => {
    if ((await shownPanel()) === "failed") assert.fail(`the page failed: ${await failure()}`);
  };

  await engine.open(address);
  await waitFor(async () => (await shownPanel()) !== "", "the cover");
  await notFailed();
  await engine.click("#cover");
  // The cover stays up, its lines lit over the picture, until the program has
  // loaded and started: only a picture without it is the game's.
  await waitFor(async () => {
    await notFailed();
    return (await shownPanel()) === "";
  }, "the cover to go once the game starts");
  // The program's loading screen comes before its first tick draws the title.
  await waitFor(async () => {
    await notFailed();
    return engine.evaluate("Module._ticksPlayed() > 0");
  }, "the game's first tick");
  const title = await waitForPicture(engine, `${prefix}-title.png`,
    (p) => countPixels(p, lit) > 2000, "the title screen", notFailed);
  // Their WebGL draws what the desktop's OpenGL draws, pixel for pixel, as
  // Chromium's does: the desktop's screenshot of the title screen but for the
  // frame-rate read-out in the top 24 rows.
  assert.strictEqual(`${title.width} x ${title.height}`, "640 x 480");
  assert.strictEqual(differingPixels(title, desktopTitle(), readOutRows), 0,
    "the title screen differs from the desktop's docs/title.png");
  assert.strictEqual(await engine.evaluate("document.activeElement.id"), "canvas");
  // The music plays through the browser's AudioContext, which runs once the
  // click has let it (and, in Firefox, only with a sound server to play to).
  await waitFor(() => engine.evaluate("Module.AL.currentCtx.audioCtx.state === 'running'"),
    "the AudioContext to run");

  await holdKey(engine, "Space");
  await waitForPicture(engine, `${prefix}-street.png`,
    (p) => differingPixels(p, title) > 5000, "the street after SPACE", notFailed);

  // Right, held until he has taken a few steps: along the street, no higher
  // and no lower.
  const position = () => engine.evaluate("[Module._playerX(), Module._playerY()]");
  const from = await position();
  let to;
  await holdKey(engine, "ArrowRight", () => waitFor(async () => {
    await notFailed();
    to = await position();
    return to[0] >= from[0] + 3;
  }, "the fireman to walk right"));
  assert.strictEqual(to[1], from[1], `walking right took him from ${from} to ${to}`);
  fs.writeFileSync(path.join(screenshots, `${prefix}-walked.png`), await engine.canvasPng());

  // Escape ends the program at its next animation frame, which the page
  // tells with a panel.
  await holdKey(engine, "Escape", () =>
    waitFor(async () => (await shownPanel()) !== "", "a panel after Escape"));
  fs.writeFileSync(path.join(screenshots, `${prefix}-ended.png`), await engine.pagePng());
  assert.strictEqual(await shownPanel(), "ended", `the page failed: ${await failure()}`);
}

// A free TCP port of 127.0.0.1, for a server that takes its port as an option.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts a helper program (a sound server, a WebDriver), its output kept for
// the report of a failure; stop() ends it and waits until it has.
function startProgram(command, args, options = {}) {
  const child = spawn(command, args, { stdio: ["ignore", "pipe", "pipe"], ...options });
  let output = "";
  child.stdout.on("data", (data) => { output += data; });
  child.stderr.on("data", (data) => { output += data; });
  const ended = new Promise((resolve) => child.on("exit", resolve));
  return {
    child,
    output: () => output,
    stop: async () => {
      if (child.exitCode === null && child.signalCode === null) child.kill();
      await ended;
    },
  };
}

// Runs promise with a time-out: a browser that cannot start may hang rather
// than fail.
function within(promise, ms, what) {
  let timer;
  const expired = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} took more than ${ms} ms`)), ms);
  });
  return Promise.race([promise, expired]).finally(() => clearTimeout(timer));
}

module.exports = { playSmoke, waitFor, freePort, startProgram, within };
