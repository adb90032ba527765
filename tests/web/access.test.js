"use strict";
// The page for a player with the keyboard alone, or a screen reader: the
// game's canvas has a name; Tab goes from the picture to the links and the
// button, each with an outline where the focus is; Enter on the picture
// starts the game; the ended panel and the error panel are dialogs named by
// their heading that take the focus on their button, so Enter presses it.
//
// Usage: node access.test.js [SITE] [SCREENSHOTS]

const test = require("node:test");
const assert = require("node:assert");
const path = require("path");
const {
  screenshots, timeout, serveSiteForCases, withBrowser, openPage, waitForTitle,
} = require("./site.js");

// The site served for these cases, its list of files checked first.
const served = serveSiteForCases();

// The element with the focus: its id or text, whether the browser shows the
// focus there (:focus-visible) and the outline it draws.
function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    const style = getComputedStyle(element);
    return {
      name: element.id || element.textContent.trim(),
      visible: element.matches(":focus-visible"),
      outline: style.outlineStyle === "none" ? 0 : parseFloat(style.outlineWidth),
    };
  });
}

test("the keyboard alone: a named picture, a visible focus on every stop, the ended panel a dialog with its button focused", () => withBrowser(async (browser) => {
  const { context, page, problems } = await openPage(browser);
  await page.goto(served.address);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout });
  const game = page.getByRole("application", { name: "Drenchwick, the game" });
  assert.strictEqual(await game.count(), 1, "the canvas has no name");

  // Tab, from the top: the picture, the two links, the button; Tab does not
  // start the game.
  const stops = [];
  for (const stop of ["canvas", "Licence", "LGPL 2.1", "fullscreen"]) {
    await page.keyboard.press("Tab");
    const now = await focused(page);
    stops.push(now.name);
    assert.ok(now.visible && now.outline >= 2, `the focus on ${stop} does not show: ${JSON.stringify(now)}`);
    if (stop === "fullscreen") await page.screenshot({ path: path.join(screenshots, "access-focus-button.png") });
  }
  assert.deepStrictEqual(stops, ["canvas", "Licence", "LGPL 2.1", "fullscreen"]);
  assert.ok(await page.locator("#cover").isVisible(), "Tab started the game");

  // Back to the picture; Enter there starts the game.
  for (let i = 0; i < 3; i++) await page.keyboard.press("Shift+Tab");
  assert.strictEqual((await focused(page)).name, "canvas");
  await page.screenshot({ path: path.join(screenshots, "access-focus-canvas.png") });
  await page.keyboard.press("Enter");
  await waitForTitle(page, "access-title.png");

  // Escape ends it: the ended panel is a dialog, named by its heading, with
  // the focus on "Play again".
  await page.keyboard.press("Escape");
  const ended = page.getByRole("dialog", { name: "The game has ended." });
  await ended.waitFor({ state: "visible", timeout });
  assert.strictEqual(await ended.getAttribute("aria-modal"), "true");
  const now = await focused(page);
  assert.deepStrictEqual([now.name, now.visible, now.outline >= 2], ["again", true, true],
    `the focus after the end: ${JSON.stringify(now)}`);
  await page.screenshot({ path: path.join(screenshots, "access-ended.png") });
  problems.assertNone();
  await context.close();
}));

test("the error panel is a dialog, named by its heading, with the focus on Reload", () => withBrowser(async (browser) => {
  // Its errors are the case: the 404 below is meant.
  const { context, page } = await openPage(browser);
  // The game's data does not arrive: the page cannot start it.
  await page.route(/\/drenchwick\.data(\.gz)?$/, (route) => route.fulfill({ status: 404, body: "" }));
  await page.goto(served.address);
  const failed = page.getByRole("dialog", { name: "The game cannot start." });
  await failed.waitFor({ state: "visible", timeout });
  assert.strictEqual(await failed.getAttribute("aria-modal"), "true");
  assert.match(await page.locator("#failure").innerText(), /drenchwick\.data/);
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), "reload");
  await page.screenshot({ path: path.join(screenshots, "access-failed.png") });
  await context.close();
}));
