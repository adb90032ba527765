"use strict";
// What the page shows of the game: the canvas by whole multiples of 640 x 480
// on whole pixels where the window has room, the stage in full screen with
// the picture crisp, and the picture back after the browser took the WebGL
// context away and gave it back.
//
// Usage: node display.test.js [SITE] [SCREENSHOTS]   (as smoke.test.js)

const test = require("node:test");
const assert = require("node:assert");
const path = require("path");
const {
  screenshots, timeout, serveSiteForCases, withBrowser, openGame, desktopTitle, waitForPicture,
  canvasPicture, differingPixels,
} = require("./site.js");

const served = serveSiteForCases();

// Where the largest whole multiple of 640 x 480 that fits leaves no more than
// a fifth of the room unused, the canvas is that multiple, on whole pixels;
// elsewhere it takes the room, drawn at the next whole multiple and shrunk
// smoothly (the heading and the footer take 79 rows of the window).
test("the canvas takes whole multiples where they fill the room, else the room at the next multiple", () => withBrowser(async (browser) => {
  const sizes = [
    { window: [900, 600], canvas: [640, 480], buffer: [640, 480] },
    { window: [900, 700], canvas: [828, 621], buffer: [1280, 960] },
    { window: [1400, 1100], canvas: [1280, 960], buffer: [1280, 960] },
    { window: [2100, 1600], canvas: [1920, 1440], buffer: [1920, 1440] },
  ];
  for (const size of sizes) {
    const page = await browser.newPage({
      viewport: { width: size.window[0], height: size.window[1] },
    });
    await page.goto(served.address);
    const box = await page.locator("#canvas").boundingBox();
    assert.deepStrictEqual([box.width, box.height], size.canvas, `window ${size.window}`);
    assert.ok(Number.isInteger(box.x) && Number.isInteger(box.y), `canvas at ${box.x}, ${box.y}`);
    assert.deepStrictEqual(await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      return [canvas.width, canvas.height];
    }), size.buffer, `drawing buffer in window ${size.window}`);
    await page.close();
  }
}));

// In full screen the stage alone fills the screen, so the picture takes the
// largest whole multiple of 640 x 480 that fits it, and the keys still go to
// the game. The window is one where the heading and the footer leave too
// little height for twice the picture.
test("the full-screen button puts the stage in full screen, the picture by whole multiples and crisp", () => withBrowser(async (browser) => {
  const { page, problems } = await openGame(browser, served.address,
    { options: { viewport: { width: 1300, height: 1000 } }, shot: "fullscreen-title.png" });
  // In the page the stage is 921 rows: once the picture would leave over a
  // fifth of them, so it takes them all, drawn at twice its size.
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
  problems.assertNone();
}));

// The browser may take the WebGL context away and give it back: the textures
// are loaded again and the game shows as before.
test("a lost WebGL context comes back with the game's pictures", () => withBrowser(async (browser) => {
  const { page, problems } = await openGame(browser, served.address, { shot: "context-before.png" });
  const isTitle = (p) => differingPixels(p, desktopTitle(), 24) === 0;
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
  problems.assertNone();
}));
