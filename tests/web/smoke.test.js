"use strict";
// The browser version played as a person would, in Debian's Chromium: the
// page served on this machine, the cover clicked, the title screen, SPACE, a
// walk to the first hydrant, the hose mounted with A, water fired with S, and
// Escape, which ends the game with "goodbye" and the ended panel. No console
// error and no page error on the way. Every wait is for a condition (a console
// line, the canvas's pixels, the number of ticks played), with a time-out.
//
// Usage: node smoke.test.js [SITE] [SCREENSHOTS]
//   SITE         the folder tools/make-web.sh makes (build-web/site)
//   SCREENSHOTS  where the pictures of each step go (build-web/screenshots)
// With WEB_SMOKE_ONLY=1 only the first case runs: the fresh-machine check
// proves the install steps with it and leaves the others to the run outside.

const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const { decodePng } = require("./png.js");
const { root, site, screenshots, timeout, serveFolder, withBrowser } = require("./site.js");

// The cases after the first, skipped when only the smoke case is wanted.
const furtherCase = process.env.WEB_SMOKE_ONLY ? test.skip : test;

// The canvas as the page shows it, 640 x 480 at the test's window size.
async function canvasPicture(page, name) {
  const png = await page.locator("#canvas").screenshot();
  if (name) fs.writeFileSync(path.join(screenshots, name), png);
  return decodePng(png);
}

function countPixels(picture, matches) {
  let count = 0;
  const { rgba } = picture;
  for (let i = 0; i < rgba.length; i += 4) if (matches(rgba[i], rgba[i + 1], rgba[i + 2])) count++;
  return count;
}

const lit = (r, g, b) => r + g + b > 60;
function near(colour, tolerance) {
  return (r, g, b) =>
    Math.abs(r - colour[0]) <= tolerance && Math.abs(g - colour[1]) <= tolerance &&
    Math.abs(b - colour[2]) <= tolerance;
}
// The two blues of the water drops and splashes (tools/images/art/palette.txt).
const lightWater = near([132, 204, 255], 12);
const deepWater = near([52, 124, 234], 12);
const water = (r, g, b) => lightWater(r, g, b) || deepWater(r, g, b);

// Pixels that differ, in rows firstRow and below.
function differingPixels(a, b, firstRow = 0) {
  let count = 0;
  for (let i = firstRow * a.width * 4; i < a.rgba.length; i += 4)
    if (a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] || a.rgba[i + 2] !== b.rgba[i + 2])
      count++;
  return count;
}

// Takes pictures of the canvas until one passes the check; the last is saved.
async function waitForPicture(page, name, check, what) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const picture = await canvasPicture(page);
    if (check(picture)) {
      await canvasPicture(page, name);
      return picture;
    }
    if (Date.now() > deadline) {
      await canvasPicture(page, name);
      assert.fail(`timed out waiting for ${what} (see ${path.join(screenshots, name)})`);
    }
  }
}

// Waits until the game has played count more ticks.
async function afterTicks(page, count) {
  const until = (await page.evaluate(() => Module._ticksPlayed())) + count;
  await page.waitForFunction((n) => Module._ticksPlayed() >= n, until, { polling: "raf", timeout });
}

// How far the fireman walks in the given ticks, [x, y], counted from two
// ticks after the call, so that whatever the test changed just before has
// reached a snapshot.
async function stride(page, ticks = 20) {
  const position = () => page.evaluate(() => [Module._playerX(), Module._playerY()]);
  await afterTicks(page, 2);
  const from = await position();
  await afterTicks(page, ticks);
  const to = await position();
  return [to[0] - from[0], to[1] - from[1]];
}

// A tab put in the background or brought back. Playwright keeps every page
// shown and focused, so the page is sent what the browser sends it then: the
// window's blur and a hidden document, or the document shown and the
// window's focus.
function setHidden(page, hidden) {
  return page.evaluate((hide) => {
    if (hide) window.dispatchEvent(new FocusEvent("blur"));
    Object.defineProperty(document, "hidden", { value: hide, configurable: true });
    Object.defineProperty(document, "visibilityState",
      { value: hide ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
    if (!hide) window.dispatchEvent(new FocusEvent("focus"));
  }, hidden);
}

let server;
let address;

// A window where the picture is shown as drawn, 640 x 480 (the heading and
// the footer leave the stage 521 rows), so that it can be compared with the
// desktop's pixel for pixel.
const playWindow = { width: 900, height: 600 };

// Opens the page in a fresh context of the browser, clicks or taps its cover
// and waits for the title screen (saved as shot). The page's errors gather in
// pageErrors, which each case checks at its end.
async function openGame(browser, { options = { viewport: playWindow },
  initScript, tap = false, shot } = {}) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));
  if (initScript) await page.addInitScript(initScript);
  await page.goto(address);
  if (tap) await page.tap("#cover");
  else await page.click("#cover");
  const title = await waitForPicture(page, shot, (p) => countPixels(p, lit) > 1000,
    "the title screen");
  return { context, page, pageErrors, title };
}

// Holds SPACE over a few ticks, and waits for the street.
async function startGame(page, title, shot) {
  await page.keyboard.down("Space");
  await afterTicks(page, 3);
  await page.keyboard.up("Space");
  return waitForPicture(page, shot, (p) => differingPixels(p, title) > 5000, "the street");
}

test.before(async () => {
  for (const file of ["index.html", "drenchwick.js", "drenchwick.wasm", "drenchwick.data"])
    assert.ok(fs.existsSync(path.join(site, file)), `${file} is missing in ${site}: run tools/make-web.sh`);
  fs.mkdirSync(screenshots, { recursive: true });
  ({ server, address } = await serveFolder(site));
});

test.after(() => server && server.close());

test("the page plays: title, music, walk, hose, water and Escape, with no error", () => withBrowser(async (browser) => {
  const page = await browser.newPage({ viewport: playWindow });
  const problems = [];
  const lines = [];
  page.on("console", (message) => {
    lines.push(message.text());
    if (message.type() === "error") problems.push(`console error: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("response", (response) => {
    if (response.status() >= 400) problems.push(`${response.status()} for ${response.url()}`);
  });
  const waitForLine = (pattern) =>
    page.waitForEvent("console", { predicate: (m) => pattern.test(m.text()), timeout });

  await page.goto(address);
  await page.locator("#cover").waitFor({ state: "visible", timeout });
  assert.match(await page.locator("#cover").innerText(), /Click or press a key to play/);
  assert.ok(await page.locator("#touch-left").isHidden(), "a keyboard machine has touch controls");
  await page.screenshot({ path: path.join(screenshots, "cover.png") });

  const loaded = waitForLine(/Texture \.\.\/gfx\/gfx\.bmp is loaded\./);
  await page.click("#cover");
  await loaded;
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), "canvas");

  // The title screen: lines of text in several colours on black.
  const title = await waitForPicture(page, "title.png", (p) => countPixels(p, lit) > 2000,
    "the title screen");
  await page.screenshot({ path: path.join(screenshots, "title-page.png") });

  // WebGL draws what the desktop's OpenGL draws, pixel for pixel: the title
  // screen is the desktop's screenshot of it (tools/make-screenshots.sh),
  // but for the frame-rate read-out in the top 24 rows.
  const desktopTitle = decodePng(fs.readFileSync(path.join(root, "docs/title.png")));
  assert.strictEqual(`${title.width} x ${title.height}`, "640 x 480");
  assert.strictEqual(differingPixels(title, desktopTitle, 24), 0,
    "the title screen differs from the desktop's docs/title.png");

  const ticksPlayed = () => page.evaluate(() => Module._ticksPlayed());

  // The music: the samples that reach the output of Emscripten's OpenAL
  // (its master gain node) are not all silence. Chromium renders the audio
  // graph with --mute-audio too; an analyser on the side taps it.
  await page.evaluate(() => {
    const context = AL.currentCtx;
    window.musicTap = context.audioCtx.createAnalyser();
    context.gain.connect(window.musicTap);
  });
  await page.waitForFunction(() => {
    const samples = new Float32Array(window.musicTap.fftSize);
    window.musicTap.getFloatTimeDomainData(samples);
    return samples.some((sample) => Math.abs(sample) > 0.01);
  }, null, { polling: 100, timeout });
  // Then for 5 s: the level of the last 2048 samples (about 43 ms), every
  // 100 ms, in dB below full scale. A gap in the stream shows as silence.
  const levels = await page.evaluate(() => new Promise((resolve) => {
    const samples = new Float32Array(window.musicTap.fftSize);
    const found = [];
    const timer = setInterval(() => {
      window.musicTap.getFloatTimeDomainData(samples);
      const meanSquare = samples.reduce((sum, sample) => sum + sample * sample, 0) / samples.length;
      found.push(10 * Math.log10(meanSquare + 1e-12));
      if (found.length === 50) {
        clearInterval(timer);
        resolve(found);
      }
    }, 100);
  }));
  const sorted = [...levels].sort((a, b) => a - b);
  console.log(`music over 5 s: quietest ${sorted[0].toFixed(1)} dBFS, ` +
    `median ${sorted[25].toFixed(1)} dBFS, loudest ${sorted[49].toFixed(1)} dBFS`);
  // Loud enough, measured here about -23 dBFS, and never silent, which is
  // far below -50 (the music's quiet moments came to about -36).
  assert.ok(sorted[25] > -32, `the music's median level is ${sorted[25].toFixed(1)} dBFS`);
  assert.ok(sorted[0] > -50, `the music fell to ${sorted[0].toFixed(1)} dBFS`);

  // A tab in the background stops the game and the music; back in front,
  // both go on, without a burst of ticks for the time away. Headless
  // Chromium is never in the background, so the page is told it is.
  const afterFrames = (count) => page.evaluate((n) => new Promise((resolve) => {
    const frame = () => (--n > 0 ? requestAnimationFrame(frame)
      : resolve({ ticks: Module._ticksPlayed() }));
    requestAnimationFrame(frame);
  }), count);
  await setHidden(page, true);
  const stopped = await ticksPlayed();
  assert.strictEqual((await afterFrames(30)).ticks, stopped, "ticks ran in the background");
  assert.strictEqual(await page.evaluate(() => AL.currentCtx.audioCtx.state), "suspended");
  const shown = await page.evaluate(() => performance.now());
  await setHidden(page, false);
  const resumed = await afterFrames(3);
  const sinceShown = (await page.evaluate(() => performance.now())) - shown;
  assert.ok(resumed.ticks - stopped <= sinceShown / 17 + 1,
    `${resumed.ticks - stopped} ticks in the ${sinceShown} ms after coming back`);
  await page.waitForFunction(() => AL.currentCtx.audioCtx.state === "running", null, { timeout });

  // Holds the keys while the game plays count ticks: the snapshot of every
  // tick sees them, so the game walks as far as the count says. The count
  // starts once the page has the key downs; the ups come a round trip after
  // the count is reached, so a walk can run a few ticks long, never short.
  async function holdKeys(keys, count) {
    for (const key of keys) await page.keyboard.down(key);
    await afterTicks(page, count);
    for (const key of keys) await page.keyboard.up(key);
  }

  // A page taller than the window scrolls with the arrows and space, unless
  // the game keeps them: make it so (below the footer, so that the stage and
  // the picture stay as they are), and see that it stays where it is.
  await page.evaluate(() => { document.body.style.paddingBottom = "3000px"; });
  assert.ok(await page.evaluate(() => document.documentElement.scrollHeight > innerHeight + 2000));
  await holdKeys(["Space"], 3);
  const street = await waitForPicture(page, "street.png",
    (p) => differingPixels(p, title) > 10000, "the street after SPACE");

  // The first hydrant stands 60 pixels left of and 20 above the player,
  // who walks a pixel a tick and must come within 8 pixels of it each way.
  // 56 left leave him 4 right of its x (near enough with 12 ticks too
  // many); walking up, the hydrant stops him 5 below it, however long.
  await holdKeys(["ArrowLeft"], 56);
  await holdKeys(["ArrowUp"], 24);
  const walked = await canvasPicture(page, "walked.png");
  assert.ok(differingPixels(walked, street) > 50, "the arrows moved nothing");
  assert.strictEqual(await page.evaluate(() => window.scrollY), 0, "the keys scrolled the page");

  // A held for 100 ticks mounts the hose; S held fires water.
  await holdKeys(["KeyA"], 115);
  const before = countPixels(await canvasPicture(page, "mounted.png"), water);
  await page.keyboard.down("KeyS");
  await waitForPicture(page, "water.png", (p) => countPixels(p, water) > before + 30,
    "water jets after S");
  await page.keyboard.up("KeyS");

  const goodbye = waitForLine(/^goodbye$/);
  await page.keyboard.press("Escape");
  await goodbye;
  await page.locator("#ended").waitFor({ state: "visible", timeout });
  await page.screenshot({ path: path.join(screenshots, "ended.png") });

  assert.ok(lines.some((line) => line === "Drenchwick"), "no banner in the console");
  // The engines are released in the desktop's order before the last line.
  const ending = lines.slice(lines.indexOf("GE.message: Graphic Engine is destroyed."));
  assert.deepStrictEqual(ending.filter((line) => !line.startsWith("SE.message: Killing")),
    ["GE.message: Graphic Engine is destroyed.", "SE.message: Sound Engine is destroyed!",
      "goodbye"]);
  assert.deepStrictEqual(problems, []);
}));

// Game pads as the Gamepad API hands them over: a list of slots, any of which
// may be empty or hold a pad that is gone. The stand-in lets the test plug,
// unplug and press. The standard layout plays as the desktop's pads do
// (Start is SPACE, the left stick and the D-pad walk); a pad of another
// layout is left alone; pads are read only while the game has the focus.
function gamepadStandIn() {
  const pad = (index, mapping) => ({
    id: `test pad ${index}`, index, connected: true, mapping, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
  });
  window.testPads = [pad(0, ""), null, pad(2, "standard")];
  window.testPads[2].connected = false;
  window.pressPadButton = (slot, button, down) => {
    window.testPads[slot].buttons[button] = { pressed: down, value: down ? 1 : 0 };
  };
  navigator.getGamepads = () =>
    window.testPads.map((p) => p && { ...p, timestamp: performance.now() });
}

furtherCase("game pads walk, mount the hose and fire, let go when unplugged or out of focus, and two play side by side", () => withBrowser(async (browser) => {
  const { page, pageErrors, title } =
    await openGame(browser, { initScript: gamepadStandIn, shot: "pad-title.png" });
  const setAxis = (slot, axis, value) => page.evaluate(([s, a, v]) => {
    window.testPads[s].axes[a] = v;
  }, [slot, axis, value]);
  const setButton = (slot, button, down) =>
    page.evaluate(([s, b, d]) => window.pressPadButton(s, b, d), [slot, button, down]);
  const holdButton = async (slot, button, ticks) => {
    await setButton(slot, button, true);
    await afterTicks(page, ticks);
    await setButton(slot, button, false);
  };

  // An unknown layout's button 9 could be anything: the title stays.
  await holdButton(0, 9, 5);
  await afterTicks(page, 5);
  assert.strictEqual(differingPixels(await canvasPicture(page, "pad-unknown.png"), title, 24), 0,
    "a pad of unknown layout started the game");

  await page.evaluate(() => { window.testPads[0].mapping = "standard"; });
  await holdButton(0, 9, 5);
  await waitForPicture(page, "pad-street.png", (p) => differingPixels(p, title) > 10000,
    "the street after Start");

  // To the first hydrant as in the first case (56 ticks left, 24 up) with
  // the left stick; the south button held mounts the hose, the right
  // trigger fires water.
  await setAxis(0, 0, -1);
  let [dx] = await stride(page, 54);
  await setAxis(0, 0, 0);
  assert.ok(dx <= -40, `the stick held left walked ${dx}`);
  await setAxis(0, 1, -1);
  await afterTicks(page, 24);
  await setAxis(0, 1, 0);
  await holdButton(0, 0, 115);
  const before = countPixels(await canvasPicture(page, "pad-mounted.png"), water);
  await setButton(0, 7, true);
  await waitForPicture(page, "pad-water.png", (p) => countPixels(p, water) > before + 30,
    "water jets after the right trigger");
  await setButton(0, 7, false);

  // Unplugged with the stick still pushed: what it held is let go. (The
  // hose reaches further than these few steps.)
  await setAxis(0, 0, 1);
  [dx] = await stride(page);
  assert.ok(dx >= 15, `the stick held right walked ${dx}`);
  await page.evaluate(() => { window.testPads[0].connected = false; });
  [dx] = await stride(page);
  assert.strictEqual(dx, 0, "an unplugged pad still walks");

  // The first pad back, idle; a second one two slots on (past an empty
  // slot) walks with its D-pad.
  await setAxis(0, 0, 0);
  await page.evaluate(() => {
    window.testPads[0].connected = true;
    window.testPads[2].connected = true;
  });
  await setButton(2, 14, true);
  [dx] = await stride(page);
  assert.ok(dx <= -15, `the second pad's D-pad walked ${dx}`);

  // A click elsewhere on the page leaves the game the focus: the D-pad
  // walks on (back right, away from the street's edge). The focus away from
  // the page (the window's blur, as when another window is clicked): the
  // held D-pad is not read; the focus back, it walks again.
  await page.click("h1");
  await setButton(2, 14, false);
  await setButton(2, 15, true);
  [dx] = await stride(page);
  assert.ok(dx >= 15, `after a click on the heading, the pad walked ${dx}`);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
  [dx] = await stride(page);
  assert.strictEqual(dx, 0, "a pad walks while the page has no focus");
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
  [dx] = await stride(page);
  assert.ok(dx >= 15, `back in focus, the pad walked ${dx}`);
  assert.deepStrictEqual(pageErrors, []);
}));

// The game hears the keys wherever the focus is on the page, so a click on
// the heading leaves a held arrow walking. A key whose release happens
// outside the page never reaches the game: the page's loss of the focus
// (the window's blur, as when another window is clicked) lets go of every
// key, or the fireman would walk on by himself.
furtherCase("a click on the heading keeps a held arrow walking; a focus loss lets go of it: another window, another tab", () => withBrowser(async (browser) => {
  const { page, pageErrors, title } = await openGame(browser, { shot: "focus-title.png" });
  await startGame(page, title, "focus-street.png");

  await page.keyboard.down("ArrowRight");
  let [dx] = await stride(page);
  assert.ok(dx >= 15, `the held arrow walked ${dx}`);
  await page.click("h1");
  [dx] = await stride(page);
  assert.ok(dx >= 15, `after a click on the heading the held arrow walked ${dx}`);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
  [dx] = await stride(page);
  assert.strictEqual(dx, 0, "after the page lost the focus the arrow still walks");
  await page.keyboard.up("ArrowRight");

  await page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
  await page.keyboard.down("ArrowRight");
  [dx] = await stride(page);
  assert.ok(dx >= 15, `the held arrow walked ${dx}`);
  await setHidden(page, true);
  await setHidden(page, false);
  [dx] = await stride(page);
  assert.strictEqual(dx, 0, "after a visit to another tab the arrow still walks");
  await page.keyboard.up("ArrowRight");
  assert.deepStrictEqual(pageErrors, []);
}));

// The browser may take the WebGL context away and give it back: the textures
// are loaded again and the game shows as before.
furtherCase("a lost WebGL context comes back with the game's pictures", () => withBrowser(async (browser) => {
  const { page, pageErrors } = await openGame(browser, { shot: "context-before.png" });
  const desktopTitle = decodePng(fs.readFileSync(path.join(root, "docs/title.png")));
  const isTitle = (p) => differingPixels(p, desktopTitle, 24) === 0;
  await waitForPicture(page, "context-before.png", isTitle, "the title screen");

  const lost = page.waitForEvent("console",
    { predicate: (m) => m.text() === "GE.message: The WebGL context is lost.", timeout });
  await page.evaluate(() => {
    window.loseContext = document.getElementById("canvas").getContext("webgl")
      .getExtension("WEBGL_lose_context");
    window.loseContext.loseContext();
  });
  await lost;
  const reloaded = page.waitForEvent("console",
    { predicate: (m) => m.text() === "GE.message: Texture ../gfx/gfx.bmp is loaded.", timeout });
  await page.evaluate(() => window.loseContext.restoreContext());
  await reloaded;
  await waitForPicture(page, "context-restored.png", isTitle, "the title screen again");
  assert.deepStrictEqual(pageErrors, []);
}));

// A whole multiple where it takes at least four fifths of the largest size
// that fits (the stage below the heading is 44 rows down and the footer's
// height shorter than the window); elsewhere the largest size, shrunk
// smoothly from a drawing buffer of the next whole multiple.
furtherCase("the canvas grows by whole multiples, on whole pixels, where they fill the window, else to the largest size", () => withBrowser(async (browser) => {
  const sizes = [
    { window: [900, 600], canvas: [640, 480], buffer: [640, 480], rendering: "pixelated" },
    { window: [900, 700], canvas: [828, 621], buffer: [1280, 960], rendering: "auto" },
    { window: [1400, 1100], canvas: [1280, 960], buffer: [1280, 960], rendering: "pixelated" },
    { window: [2100, 1600], canvas: [1920, 1440], buffer: [1920, 1440], rendering: "pixelated" },
  ];
  for (const size of sizes) {
    const page = await browser.newPage({
      viewport: { width: size.window[0], height: size.window[1] },
    });
    await page.goto(address);
    const box = await page.locator("#canvas").boundingBox();
    assert.deepStrictEqual([box.width, box.height], size.canvas, `window ${size.window}`);
    assert.ok(Number.isInteger(box.x) && Number.isInteger(box.y), `canvas at ${box.x}, ${box.y}`);
    assert.deepStrictEqual(await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      return [[canvas.width, canvas.height], getComputedStyle(canvas).imageRendering];
    }), [size.buffer, size.rendering], `window ${size.window}`);
    await page.close();
  }
}));

// In full screen the stage alone fills the screen, so the picture takes the
// largest whole multiple of 640 x 480 that fits it, and the keys still go to
// the game. The window is one where the heading and the footer leave too
// little height for twice the picture: in the page it is shrunk smoothly
// from twice its size to the stage's 921 rows.
furtherCase("the full-screen button puts the stage in full screen, the picture by whole multiples and crisp", () => withBrowser(async (browser) => {
  const { page, pageErrors } = await openGame(browser,
    { options: { viewport: { width: 1300, height: 1000 } }, shot: "fullscreen-title.png" });
  const before = await page.locator("#canvas").boundingBox();
  assert.deepStrictEqual([before.width, before.height], [1228, 921]);

  await page.getByRole("button", { name: "Full screen" }).click();
  await page.waitForFunction(() => document.fullscreenElement === document.getElementById("stage"),
    null, { timeout });
  // Headless Chromium's screen is the window: the stage fills all of it,
  // and twice the picture (1280 x 960) is the largest that fits 1300 x 1000.
  await page.waitForFunction(() => document.getElementById("canvas").offsetWidth === 1280,
    null, { timeout });
  assert.deepStrictEqual(await page.evaluate(() => {
    const stage = document.getElementById("stage");
    return [stage.clientWidth, stage.clientHeight];
  }), [1300, 1000]);
  const box = await page.locator("#canvas").boundingBox();
  assert.deepStrictEqual([box.x, box.y, box.width, box.height], [10, 20, 1280, 960]);
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), "canvas");
  await page.screenshot({ path: path.join(screenshots, "fullscreen.png") });
  // Crisp: every pixel of the picture is a block of 2 x 2 of one colour,
  // not smoothed into its neighbours.
  const shown = await canvasPicture(page, "fullscreen-canvas.png");
  assert.deepStrictEqual([shown.width, shown.height], [1280, 960]);
  let blurred = 0;
  const at = (x, y) => shown.rgba.readUInt32BE((y * shown.width + x) * 4);
  for (let y = 0; y < shown.height; y += 2)
    for (let x = 0; x < shown.width; x += 2) {
      const colour = at(x, y);
      if (at(x + 1, y) !== colour || at(x, y + 1) !== colour || at(x + 1, y + 1) !== colour) blurred++;
    }
  assert.ok(blurred <= 640 * 480 / 1000, `${blurred} of the picture's pixels are smoothed`);
  assert.deepStrictEqual(pageErrors, []);
}));

// A phone held sideways: the on-screen controls beside the picture, all in
// view without scrolling. Touches come as the touch screen sends them (the
// browser's own touch input), on the middle of each control, but for the tap
// on Start: its touch start and end come in one task, between two ticks for
// sure, so no snapshot ever sees the finger down, and still the game starts.
// A finger held on Right walks right; one held on Left walks back to the
// first hydrant and slides up the pad to Up, then A held mounts the hose and
// S fires water.
furtherCase("on a phone the touch controls start the game, walk, slide and work the hose", () => withBrowser(async (browser) => {
  const { context, page, pageErrors, title } = await openGame(browser, {
    options: { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true },
    tap: true, shot: "touch-title.png",
  });

  const names = ["Up", "Down", "Left", "Right", "A", "S", "Start"];
  const centres = {};
  const canvasBox = await page.locator("#canvas").boundingBox();
  const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width &&
    a.y < b.y + b.height && b.y < a.y + a.height;
  for (const name of names) {
    const control = page.locator(`.touch-controls [aria-label="${name}"]`);
    assert.ok(await control.isVisible(), `${name} is not shown`);
    const box = await control.boundingBox();
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 844 && box.y + box.height <= 390,
      `${name} at ${JSON.stringify(box)} is outside the screen`);
    assert.ok(!overlaps(box, canvasBox), `${name} covers the picture`);
    centres[name] = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }
  assert.ok(canvasBox.y >= 0 && canvasBox.y + canvasBox.height <= 390, "the picture is cut");
  assert.deepStrictEqual(await page.evaluate(() => [
    document.documentElement.scrollWidth <= innerWidth,
    document.documentElement.scrollHeight <= innerHeight]), [true, true], "the page scrolls");
  await page.screenshot({ path: path.join(screenshots, "touch.png") });

  const cdp = await context.newCDPSession(page);
  const touchStart = (name) => cdp.send("Input.dispatchTouchEvent",
    { type: "touchStart", touchPoints: [centres[name]] });
  const touchMove = (name) => cdp.send("Input.dispatchTouchEvent",
    { type: "touchMove", touchPoints: [centres[name]] });
  const touchEnd = () => cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  const held = () => page.evaluate(() =>
    Array.from(document.querySelectorAll(".touch-controls .held"), (c) => c.getAttribute("aria-label")));

  await page.evaluate((at) => {
    const start = document.querySelector('.touch-controls [aria-label="Start"]');
    const finger = new Touch({ identifier: 1, target: start, clientX: at.x, clientY: at.y });
    const send = (type, touches) => start.dispatchEvent(new TouchEvent(type,
      { touches, changedTouches: [finger], bubbles: true, cancelable: true }));
    send("touchstart", [finger]);
    send("touchend", []);
  }, centres.Start);
  await waitForPicture(page, "touch-street.png",
    (p) => differingPixels(p, title) > 5000, "the street after a tap on Start");

  // A finger held on Right walks right, a pixel a tick; let go, he stops.
  const position = () => page.evaluate(() => [Module._playerX(), Module._playerY()]);
  const origin = await position();
  await touchStart("Right");
  const [dx, dy] = await stride(page);
  await touchEnd();
  assert.ok(dx >= 15 && dy === 0, `Right held for 20 ticks walked ${dx}, ${dy}`);
  await afterTicks(page, 2);
  const start = await position();
  assert.deepStrictEqual(await stride(page), [0, 0], "the fireman walks on after Right was let go");

  // As with the arrow keys in the first case: 56 ticks left of where he
  // began, 24 up.
  await touchStart("Left");
  await afterTicks(page, 56 + start[0] - origin[0]);
  const slid = await position();
  await touchMove("Up");
  assert.deepStrictEqual(await held(), ["Up"], "sliding to Up kept Left or lost Up");
  await afterTicks(page, 24);
  await touchEnd();
  assert.deepStrictEqual(await held(), []);
  const end = await position();
  assert.ok(slid[0] - start[0] <= -50 && slid[1] === start[1],
    `Left held for 56 ticks walked from ${start} to ${slid}`);
  // Left is held until the slide arrives, a few ticks after slid was read.
  assert.ok(end[1] <= slid[1] - 10 && end[0] >= slid[0] - 6, `Up walked from ${slid} to ${end}`);
  await canvasPicture(page, "touch-walked.png");

  await touchStart("A");
  await afterTicks(page, 115);
  await touchEnd();
  const before = countPixels(await canvasPicture(page, "touch-mounted.png"), water);
  await touchStart("S");
  await waitForPicture(page, "touch-water.png", (p) => countPixels(p, water) > before + 20,
    "water jets after S");
  await touchEnd();
  assert.deepStrictEqual(pageErrors, []);
}));
