"use strict";
// The game and the page's focus: a key whose release happens elsewhere never
// reaches the game, so a focus loss lets go of every key, or the fireman
// would walk on by himself; and a tab in the background stops the game and
// its music, and goes on, without a burst of ticks, when it is back.
//
// Usage: node focus.test.js [SITE] [SCREENSHOTS]   (as smoke.test.js)

const test = require("node:test");
const assert = require("node:assert");
const {
  timeout, serveSiteForCases, withBrowser, openGame, startGame, stride, expectHeld,
} = require("./site.js");

const served = serveSiteForCases();

// A tab put in the background or brought back. Playwright keeps every page
// shown and focused, so the page is sent what the browser sends it then: the
// window's blur and a hidden document, or the document shown and the focus
// back on the game.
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

test("a click on the heading keeps a held arrow walking; a focus loss lets go of it: another window, another tab", () => withBrowser(async (browser) => {
  const { page, problems, title } = await openGame(browser, served.address, { shot: "focus-title.png" });
  await startGame(page, title, "focus-street.png");

  // The first arrow walks him, right after the street came; after that each
  // step is judged by the keys the game's snapshot holds, which no zombie in
  // his way can change, however long the steps take.
  await page.keyboard.down("ArrowRight");
  const [dx] = await stride(page);
  assert.ok(dx >= 15, `the held arrow walked ${dx}`);
  await page.click("h1");
  await expectHeld(page, ["ArrowRight"], "after a click on the heading the held arrow", 20);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
  await expectHeld(page, [], "after the page lost the focus the arrow", 20);
  await page.keyboard.up("ArrowRight");

  await page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
  await page.keyboard.down("ArrowRight");
  await expectHeld(page, ["ArrowRight"], "the arrow held again", 20);
  await setHidden(page, true);
  await setHidden(page, false);
  await expectHeld(page, [], "after a visit to another tab the arrow", 20);
  await page.keyboard.up("ArrowRight");
  problems.assertNone();
}));

// Headless Chromium is never in the background, so the page is told it is.
test("a tab in the background stops the game and the music; back in front both go on", () => withBrowser(async (browser) => {
  const { page, problems } = await openGame(browser, served.address, { shot: "background-title.png" });
  const ticksPlayed = () => page.evaluate(() => Module._ticksPlayed());
  const afterFrames = (count) => page.evaluate((n) => new Promise((resolve) => {
    const frame = () => (--n > 0 ? requestAnimationFrame(frame)
      : resolve({ ticks: Module._ticksPlayed() }));
    requestAnimationFrame(frame);
  }), count);
  await page.waitForFunction(() => Module.AL.currentCtx.audioCtx.state === "running", null, { timeout });

  await setHidden(page, true);
  const stopped = await ticksPlayed();
  assert.strictEqual((await afterFrames(30)).ticks, stopped, "ticks ran in the background");
  assert.strictEqual(await page.evaluate(() => Module.AL.currentCtx.audioCtx.state), "suspended");
  const shown = await page.evaluate(() => performance.now());
  await setHidden(page, false);
  const resumed = await afterFrames(3);
  const sinceShown = (await page.evaluate(() => performance.now())) - shown;
  assert.ok(resumed.ticks - stopped <= sinceShown / 17 + 1,
    `${resumed.ticks - stopped} ticks in the ${sinceShown} ms after coming back`);
  await page.waitForFunction(() => Module.AL.currentCtx.audioCtx.state === "running", null, { timeout });
  problems.assertNone();
}));
