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
const { serveSite, quietBrowser, softwareWebGL, launch } = require("./site.js");

const root = path.resolve(__dirname, "../..");
const site = path.resolve(process.argv[2] || path.join(root, "build-web/site"));
const screenshots = path.resolve(process.argv[3] || path.join(root, "build-web/screenshots"));

// Generous: SwiftShader draws on a shared, busy processor.
const timeout = 60000;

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

let server;
let address;

test.before(async () => {
  for (const file of ["index.html", "drenchwick.js", "drenchwick.wasm", "drenchwick.data"])
    assert.ok(fs.existsSync(path.join(site, file)), `${file} is missing in ${site}: run tools/make-web.sh`);
  fs.mkdirSync(screenshots, { recursive: true });
  server = await serveSite(site);
  address = `http://127.0.0.1:${server.address().port}/`;
});

test.after(() => server && server.close());

test("the page plays: title, music, walk, hose, water and Escape, with no error", async () => {
  const browser = await launch([...softwareWebGL, ...quietBrowser]);
  try {
    const page = await browser.newPage({ viewport: { width: 900, height: 700 } });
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

    // A tab in the background stops the game and the music; back in front,
    // both go on, without a burst of ticks for the time away. Headless
    // Chromium is never in the background, so the page is told it is.
    const setHidden = (hidden) => page.evaluate((hide) => {
      Object.defineProperty(document, "hidden", { value: hide, configurable: true });
      Object.defineProperty(document, "visibilityState",
        { value: hide ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    const afterFrames = (count) => page.evaluate((n) => new Promise((resolve) => {
      const frame = () => (--n > 0 ? requestAnimationFrame(frame)
        : resolve({ ticks: Module._ticksPlayed() }));
      requestAnimationFrame(frame);
    }), count);
    await setHidden(true);
    const stopped = await ticksPlayed();
    assert.strictEqual((await afterFrames(30)).ticks, stopped, "ticks ran in the background");
    assert.strictEqual(await page.evaluate(() => AL.currentCtx.audioCtx.state), "suspended");
    const shown = await page.evaluate(() => performance.now());
    await setHidden(false);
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
      const until = (await ticksPlayed()) + count;
      await page.waitForFunction((n) => Module._ticksPlayed() >= n, until,
        { polling: "raf", timeout });
      for (const key of keys) await page.keyboard.up(key);
    }

    // A page taller than the window scrolls with the arrows and space, unless
    // the game keeps them: make it so, and see that it stays where it is.
    await page.evaluate(() => {
      document.documentElement.style.height = "3000px";
      document.body.style.height = "3000px";
    });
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
  } finally {
    await browser.close();
  }
});

// A game pad of the standard layout plays as the desktop's pads do: Start is
// SPACE, the left stick walks. A pad of another layout is left alone. The
// page's Gamepad API is given one pad whose buttons and axes the test sets.
furtherCase("a game pad starts the game and walks; a pad of unknown layout does nothing", async () => {
  const browser = await launch([...softwareWebGL, ...quietBrowser]);
  try {
    const page = await browser.newPage({ viewport: { width: 900, height: 700 } });
    const pageErrors = [];
    page.on("pageerror", (error) => pageErrors.push(error.message));
    await page.addInitScript(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
      window.testPad = { mapping: "", buttons, axes: [0, 0, 0, 0] };
      navigator.getGamepads = () => [{
        id: "test pad", index: 0, connected: true, timestamp: performance.now(),
        mapping: window.testPad.mapping, buttons: window.testPad.buttons, axes: window.testPad.axes,
      }];
    });
    await page.goto(address);
    await page.click("#cover");
    const title = await waitForPicture(page, "pad-title.png", (p) => countPixels(p, lit) > 2000,
      "the title screen");
    const playTicks = (count) => page.evaluate((n) => new Promise((resolve) => {
      const until = Module._ticksPlayed() + n;
      const frame = () => (Module._ticksPlayed() >= until ? resolve() : requestAnimationFrame(frame));
      requestAnimationFrame(frame);
    }), count);
    const pressStart = (pressed) => page.evaluate((down) => {
      window.testPad.buttons[9] = { pressed: down, value: down ? 1 : 0 };
    }, pressed);

    // An unknown layout's button 9 could be anything: the title stays.
    await pressStart(true);
    await playTicks(20);
    await pressStart(false);
    await playTicks(5);
    assert.strictEqual(differingPixels(await canvasPicture(page, "pad-unknown.png"), title, 24), 0,
      "a pad of unknown layout started the game");

    await page.evaluate(() => { window.testPad.mapping = "standard"; });
    await pressStart(true);
    await playTicks(5);
    await pressStart(false);
    const street = await waitForPicture(page, "pad-street.png",
      (p) => differingPixels(p, title) > 10000, "the street after Start");
    await page.evaluate(() => { window.testPad.axes[0] = -1; });
    await playTicks(30);
    await page.evaluate(() => { window.testPad.axes[0] = 0; });
    assert.ok(differingPixels(await canvasPicture(page, "pad-walked.png"), street, 24) > 50,
      "the stick moved nothing");
    assert.deepStrictEqual(pageErrors, []);
  } finally {
    await browser.close();
  }
});

// The browser may take the WebGL context away and give it back: the textures
// are loaded again and the game shows as before.
furtherCase("a lost WebGL context comes back with the game's pictures", async () => {
  const browser = await launch([...softwareWebGL, ...quietBrowser]);
  try {
    const page = await browser.newPage({ viewport: { width: 900, height: 700 } });
    const pageErrors = [];
    page.on("pageerror", (error) => pageErrors.push(error.message));
    await page.goto(address);
    await page.click("#cover");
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
  } finally {
    await browser.close();
  }
});

// A fatal error does not leave a frozen or blank page: the panel shows the
// log line. A browser without WebGL is the error every player can meet.
furtherCase("without WebGL the error panel shows the fatal line", async () => {
  const browser = await launch(["--disable-webgl", ...quietBrowser]);
  try {
    const page = await browser.newPage({ viewport: { width: 900, height: 700 } });
    const pageErrors = [];
    page.on("pageerror", (error) => pageErrors.push(error.message));
    await page.goto(address);
    await page.click("#cover");
    await page.locator("#failed").waitFor({ state: "visible", timeout });
    assert.match(await page.locator("#failure").innerText(),
      /^GE\.error: Cannot create a WebGL context/);
    await page.screenshot({ path: path.join(screenshots, "error.png") });
    assert.deepStrictEqual(pageErrors, []);
  } finally {
    await browser.close();
  }
});

furtherCase("the canvas grows by whole multiples, on whole pixels, where the window has room", async () => {
  const browser = await launch([...softwareWebGL, ...quietBrowser]);
  try {
    const sizes = [
      { window: [900, 700], canvas: [640, 480] },
      { window: [1400, 1100], canvas: [1280, 960] },
      { window: [2100, 1600], canvas: [1920, 1440] },
    ];
    for (const size of sizes) {
      const page = await browser.newPage({
        viewport: { width: size.window[0], height: size.window[1] },
      });
      await page.goto(address);
      const box = await page.locator("#canvas").boundingBox();
      assert.deepStrictEqual([box.width, box.height], size.canvas, `window ${size.window}`);
      assert.ok(Number.isInteger(box.x) && Number.isInteger(box.y), `canvas at ${box.x}, ${box.y}`);
      await page.close();
    }
  } finally {
    await browser.close();
  }
});

// In full screen the stage alone fills the screen, so the picture takes the
// largest whole multiple of 640 x 480 that fits it, and the keys still go to
// the game. The window is one where the heading and the footer leave too
// little height for twice the picture.
furtherCase("the full-screen button puts the stage in full screen, the picture by whole multiples", async () => {
  const browser = await launch([...softwareWebGL, ...quietBrowser]);
  try {
    const page = await browser.newPage({ viewport: { width: 1300, height: 1000 } });
    const pageErrors = [];
    page.on("pageerror", (error) => pageErrors.push(error.message));
    await page.goto(address);
    await page.click("#cover");
    await waitForPicture(page, "fullscreen-title.png", (p) => countPixels(p, lit) > 2000,
      "the title screen");
    const before = await page.locator("#canvas").boundingBox();
    assert.deepStrictEqual([before.width, before.height], [640, 480]);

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
    assert.deepStrictEqual(pageErrors, []);
  } finally {
    await browser.close();
  }
});

// A phone held sideways: the on-screen controls beside the picture, all in
// view without scrolling. Touches come as the touch screen sends them (the
// browser's own touch input, not made-up events), on the middle of each
// control. A tap on Start, quicker than a tick, still starts the game; a
// finger held on Left walks to the first hydrant and slides up the pad to
// Up, then A held mounts the hose and S fires water.
furtherCase("on a phone the touch controls start the game, walk, slide and work the hose", async () => {
  const browser = await launch([...softwareWebGL, ...quietBrowser]);
  try {
    const context = await browser.newContext({
      viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    const pageErrors = [];
    page.on("pageerror", (error) => pageErrors.push(error.message));
    await page.goto(address);
    await page.tap("#cover");
    const title = await waitForPicture(page, "touch-title.png", (p) => countPixels(p, lit) > 1000,
      "the title screen");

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
    const afterTicks = async (count) => {
      const until = (await page.evaluate(() => Module._ticksPlayed())) + count;
      await page.waitForFunction((n) => Module._ticksPlayed() >= n, until,
        { polling: "raf", timeout });
    };
    const held = () => page.evaluate(() =>
      Array.from(document.querySelectorAll(".touch-controls .held"), (c) => c.getAttribute("aria-label")));

    // Sent together, so both usually land between the same two ticks.
    await Promise.all([touchStart("Start"), touchEnd()]);
    const street = await waitForPicture(page, "touch-street.png",
      (p) => differingPixels(p, title) > 5000, "the street after a tap on Start");

    // As with the arrow keys in the first case: 56 ticks left, 24 up.
    await touchStart("Left");
    await afterTicks(56);
    await touchMove("Up");
    assert.deepStrictEqual(await held(), ["Up"], "sliding to Up kept Left or lost Up");
    await afterTicks(24);
    await touchEnd();
    assert.deepStrictEqual(await held(), []);
    const walked = await canvasPicture(page, "touch-walked.png");
    assert.ok(differingPixels(walked, street) > 30, "the direction pad moved nothing");

    await touchStart("A");
    await afterTicks(115);
    await touchEnd();
    const before = countPixels(await canvasPicture(page, "touch-mounted.png"), water);
    await touchStart("S");
    await waitForPicture(page, "touch-water.png", (p) => countPixels(p, water) > before + 20,
      "water jets after S");
    await touchEnd();
    assert.deepStrictEqual(pageErrors, []);
  } finally {
    await browser.close();
  }
});
