"use strict";
// The game played with the keyboard: SPACE starts it, the arrows walk the
// fireman to the first hydrant, and A (the hose's mount) and S (its water)
// reach the game, each held and let go (walkMountFire in site.js). The game
// keeps the arrows and space from the browser, so a page taller than the
// window does not scroll with them.
//
// Usage: node keys.test.js [SITE] [SCREENSHOTS]   (as smoke.test.js)

const test = require("node:test");
const assert = require("node:assert");
const { serveSiteForCases, withBrowser, openGame, startGame, keyboard, walkMountFire } =
  require("./site.js");

const served = serveSiteForCases();

test("the keys start the game, walk to the hydrant, reach it with A and S, and scroll nothing", () => withBrowser(async (browser) => {
  const { page, problems, title } = await openGame(browser, served.address, { shot: "keys-title.png" });
  // A page taller than the window (below the footer, so that the stage and
  // the picture stay as they are) scrolls with the arrows and space, unless
  // the game keeps them.
  await page.evaluate(() => { document.body.style.paddingBottom = "3000px"; });
  assert.ok(await page.evaluate(() => document.documentElement.scrollHeight > innerHeight + 2000));
  await startGame(page, title, "keys-street.png");
  await walkMountFire(page, keyboard(page));
  assert.strictEqual(await page.evaluate(() => window.scrollY), 0, "the keys scrolled the page");
  problems.assertNone();
}));
