"use strict";
// A lost WebGL context, as the browser may take it away (a driver reset, too
// many contexts): the game stands still, its music too, and the page says
// that the picture is lost; given back, the game goes on where it stood,
// drawn again. Never given back, after 5 s the error panel says so and
// offers a reload. The loss is the WEBGL_lose_context extension's, on the
// context the program draws with (a canvas has one WebGL context).
//
// Usage: node context.test.js [SITE] [SCREENSHOTS]   (as smoke.test.js)

const test = require("node:test");
const assert = require("node:assert");
const path = require("path");
const {
  screenshots, timeout, serveSiteForCases, withBrowser, openPage, canvasPicture, countPixels, lit,
  differingPixels, waitForPicture, afterTicks, isDesktopTitle, expectHeld,
} = require("./site.js");

// The site served for these cases, its list of files checked first.
const served = serveSiteForCases();

// Opens the page, clicks its cover and waits for the title screen (kept as
// shot), which only the title passes, however long the test takes to look.
// The page's uncaught errors gather in pageErrors (a context lost for good
// is told as a console error on purpose).
async function openTitle(browser, shot) {
  const { page, problems } = await openPage(browser);
  await page.goto(served.address);
  await page.click("#cover");
  const title = await waitForPicture(page, shot, isDesktopTitle(), "the title screen");
  return { page, pageErrors: problems.pageErrors, title };
}

// Takes the program's context away, noting when.
function loseContext(page) {
  return page.evaluate(() => {
    window.loseContext = document.getElementById("canvas").getContext("webgl")
      .getExtension("WEBGL_lose_context");
    window.lostAt = performance.now();
    window.loseContext.loseContext();
  });
}

// The ticks played over count animation frames.
const ticksOverFrames = (page, count) => page.evaluate((n) => new Promise((resolve) => {
  const first = Module._ticksPlayed();
  const frame = () => (--n > 0 ? requestAnimationFrame(frame) : resolve(Module._ticksPlayed() - first));
  requestAnimationFrame(frame);
}), count);

const position = (page) => page.evaluate(() => [Module._playerX(), Module._playerY()]);
const musicState = "Module.AL.currentCtx.audioCtx.state";

test("a lost context stops the game and its music and says so; given back, the game goes on where it stood", () => withBrowser(async (browser) => {
  const { page, pageErrors, title } = await openTitle(browser, "context-title.png");
  await page.waitForFunction(`${musicState} === "running"`, null, { timeout });
  await page.keyboard.down("Space");
  await expectHeld(page, ["Space"], "SPACE held", 1);
  await page.keyboard.up("Space");
  await waitForPicture(page, "context-street.png", (p) => differingPixels(p, title) > 10000,
    "the street after SPACE");
  await page.keyboard.down("ArrowRight");
  await afterTicks(page, 20);
  await page.keyboard.up("ArrowRight");
  await afterTicks(page, 2);
  const before = await canvasPicture(page, "context-before-loss.png");

  await loseContext(page);
  await page.locator("#lost").waitFor({ state: "visible", timeout });
  assert.match(await page.locator("#lost").innerText(), /The picture is lost\.[\s\S]*waits for the browser/);
  await page.waitForFunction(`${musicState} === "suspended"`, null, { timeout });
  const standing = await position(page);
  assert.strictEqual(await ticksOverFrames(page, 30), 0, "ticks ran while the picture was lost");
  assert.deepStrictEqual(await position(page), standing, "the fireman moved while the picture was lost");
  assert.ok(await page.locator("#failed").isHidden(), "the error panel is up at once");
  await page.screenshot({ path: path.join(screenshots, "context-lost.png") });

  await page.evaluate(() => window.loseContext.restoreContext());
  await page.locator("#lost").waitFor({ state: "hidden", timeout });
  await afterTicks(page, 10);
  await page.waitForFunction(`${musicState} === "running"`, null, { timeout });
  assert.deepStrictEqual(await position(page), standing, "the game did not go on where it stood");
  // The street drawn again where it was, not a black canvas: the zombies
  // and the read-out move, the street and the fireman do not.
  const after = await waitForPicture(page, "context-back.png",
    (p) => countPixels(p, lit) > 0.5 * countPixels(before, lit) &&
      differingPixels(p, before) < 0.1 * 640 * 480, "the street drawn again");
  assert.ok(differingPixels(after, title) > 10000, "the title came back instead of the street");
  await page.screenshot({ path: path.join(screenshots, "context-back-page.png") });

  // The keys reach the game as before: judged by the game's snapshot, which
  // no zombie that came meanwhile can change.
  await page.keyboard.down("ArrowRight");
  await expectHeld(page, ["ArrowRight"], "ArrowRight after the loss", 20);
  await page.keyboard.up("ArrowRight");
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), "canvas");
  assert.deepStrictEqual(pageErrors, []);
}));

test("a context lost for good: after 5 s the error panel says so and offers a reload", () => withBrowser(async (browser) => {
  const { page, pageErrors } = await openTitle(browser, "context-gone-title.png");
  // When the error panel shows, in the page's own time.
  await page.evaluate(() => {
    const failed = document.getElementById("failed");
    new MutationObserver(() => {
      if (!failed.hidden && !window.failedAt) window.failedAt = performance.now();
    }).observe(failed, { attributes: true });
  });
  await loseContext(page);
  await page.locator("#lost").waitFor({ state: "visible", timeout });
  await page.locator("#failed").waitFor({ state: "visible", timeout });
  assert.strictEqual(await page.locator("#failure").innerText(),
    "GE.error: The WebGL context was lost and has not come back.");
  assert.match(await page.locator("#advice").innerText(), /has not given it back.*reload the page/);
  assert.ok(await page.locator("#lost").isHidden(), "the notice stays over the error panel");
  const waited = await page.evaluate(() => window.failedAt - window.lostAt);
  assert.ok(waited >= 5000, `the page gave up after ${waited} ms`);
  await page.screenshot({ path: path.join(screenshots, "context-gone.png") });

  const reload = page.getByRole("button", { name: "Reload" });
  assert.ok(await reload.isVisible(), "no Reload button");
  await Promise.all([page.waitForEvent("load", { timeout }), reload.click()]);
  await page.locator("#cover").waitFor({ state: "visible", timeout });
  assert.match(await page.locator("#cover").innerText(), /Click or press a key to play/);
  assert.deepStrictEqual(pageErrors, []);
}));
