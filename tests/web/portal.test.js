"use strict";
// The keyboard on the page, where a games portal shows it: in a frame of
// another origin (a second server on another port), in a portal page taller
// than the window. Wherever the player clicks on the game's page (the
// picture, the heading, the stage's black border, the footer's text) the
// keys stay with the game; the arrows, Space and the page keys scroll
// neither the game's page nor the portal's; a click on the portal lets go of
// every key held. Then, on the page alone: modifier keys and Tab do not
// start the game from the cover; a key pressed and let go between two ticks
// (down and up in one task, as WebKit's driver sends them) is seen for a tick.
//
// Usage: node portal.test.js [SITE] [SCREENSHOTS]

const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const {
  site, screenshots, timeout, serveFolder, withBrowser, openPage, differingPixels,
  waitForPicture, waitForTitle, afterTicks, playerPosition, stride, expectHeld,
} = require("./site.js");

let gameServer;
let portalServer;
let gameAddress;
let portalAddress;

// A portal's page: a line of its own above the game's frame, and enough
// below it to scroll.
const portalPage = (game) => `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>A games portal</title>
<link rel="icon" href="data:,"></head>
<body style="margin: 0; background: #345; color: #eee; font: 16px sans-serif">
<p id="portal-line" style="margin: 0; padding: 16px">The portal's own page, around the game.</p>
<iframe src="${game}" width="900" height="600" allow="fullscreen; autoplay; gamepad"
  style="display: block; margin-left: 60px; border: 0"></iframe>
<div style="height: 3000px">More of the portal below.</div>
</body></html>`;

test.before(async () => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `the site is missing in ${site}: run tools/make-web.sh`);
  fs.mkdirSync(screenshots, { recursive: true });
  ({ server: gameServer, address: gameAddress } = await serveFolder(site));
  ({ server: portalServer, address: portalAddress } =
    await serveFolder(site, { "/": portalPage(gameAddress) }));
});

test.after(() => {
  if (gameServer) gameServer.close();
  if (portalServer) portalServer.close();
});

// Where the portal and the game's page have scrolled to.
async function scrolled(page, frame) {
  return [await page.evaluate(() => scrollY), await frame.evaluate(() => scrollY)];
}

test("in a portal's frame the keys stay with the game wherever the player clicks on its page, scroll nothing, and go with a click on the portal", () => withBrowser(async (browser) => {
  const { context, page, problems } =
    await openPage(browser, { options: { viewport: { width: 1100, height: 800 } } });
  await page.goto(portalAddress);
  assert.notStrictEqual(new URL(portalAddress).origin, new URL(gameAddress).origin);
  const frame = page.frames().find((f) => f.url() === gameAddress);
  assert.ok(frame, "the game's frame is missing");
  await frame.click("#cover");
  const title = await waitForTitle(frame, "portal-title.png");
  await page.keyboard.down("Space");
  await expectHeld(frame, ["Space"], "SPACE held", 1);
  await page.keyboard.up("Space");
  await waitForPicture(frame, "portal-street.png", (p) => differingPixels(p, title) > 5000,
    "the street after SPACE");
  await page.screenshot({ path: path.join(screenshots, "portal.png") });

  // Places on the game's page, clicked, each with an arrow held: the keys
  // reach the game from all of them. The first arrow walks him, right after
  // the street came; after that the keys the game's snapshot holds tell,
  // which no zombie in his way can change, however long the steps take.
  const footerText = await frame.evaluate(() => {
    const text = [...document.querySelector("footer").childNodes]
      .find((node) => node.nodeType === Node.TEXT_NODE && node.textContent.includes("decoded"));
    const range = document.createRange();
    range.selectNodeContents(text);
    const box = range.getBoundingClientRect();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  });
  const stageBox = await frame.locator("#stage").boundingBox();
  const canvasBox = await frame.locator("#canvas").boundingBox();
  const frameBox = await (await frame.frameElement()).boundingBox();
  const places = [
    { name: "the heading", click: () => frame.click("h1") },
    { name: "the border beside the picture", click: () => frame.click("#stage",
      { position: { x: (canvasBox.x - stageBox.x) / 2, y: stageBox.height / 2 } }) },
    { name: "the footer's text",
      click: () => page.mouse.click(frameBox.x + footerText.x, frameBox.y + footerText.y) },
    { name: "the picture", click: () => frame.click("#canvas") },
  ];
  let key = "ArrowLeft";
  for (const place of places) {
    await place.click();
    assert.notStrictEqual(await frame.evaluate(() => document.activeElement.localName), "a",
      `the click on ${place.name} landed on a link`);
    await page.keyboard.down(key);
    if (place === places[0]) {
      const [dx] = await stride(frame);
      assert.ok(dx <= -15, `after a click on ${place.name}, ${key} held walked ${dx}`);
    } else {
      await expectHeld(frame, [key], `after a click on ${place.name}, ${key} held`, 20);
    }
    await page.keyboard.up(key);
    key = key === "ArrowLeft" ? "ArrowRight" : "ArrowLeft";
  }

  // The keys that scroll a page, with the focus off the picture (on the
  // page's body, after a click on the heading): neither page moves.
  await frame.click("h1");
  await page.keyboard.down("ArrowDown");
  await afterTicks(frame, 5);
  await page.keyboard.up("ArrowDown");
  for (const scrollKey of ["Space", "PageDown", "End", "ArrowDown", "ArrowRight"])
    await page.keyboard.press(scrollKey);
  await afterTicks(frame, 10);
  assert.deepStrictEqual(await scrolled(page, frame), [0, 0], "the keys scrolled a page");

  // A click on the portal takes the keyboard away from the game's page: the
  // arrow held is let go. A click on the game's page gives it back.
  await page.keyboard.down("ArrowRight");
  await expectHeld(frame, ["ArrowRight"], "the arrow held", 20);
  await page.click("#portal-line");
  await expectHeld(frame, [], "after a click on the portal the arrow", 20);
  await page.keyboard.up("ArrowRight");
  await frame.click("h1");
  await page.keyboard.down("ArrowLeft");
  await expectHeld(frame, ["ArrowLeft"], "back on the game's page, the arrow held", 20);
  await page.keyboard.up("ArrowLeft");
  assert.deepStrictEqual(await scrolled(page, frame), [0, 0], "a page scrolled");
  await page.screenshot({ path: path.join(screenshots, "portal-after-keys.png") });
  problems.assertNone();
  await context.close();
}));

// Sends a key's down and up to the element with the focus in one task, so
// that no tick can fall between them.
function tapKey(page, code, key) {
  return page.evaluate(([code, key]) => {
    const target = document.activeElement || document.body;
    for (const type of ["keydown", "keyup"])
      target.dispatchEvent(new KeyboardEvent(type, { code, key, bubbles: true, cancelable: true }));
  }, [code, key]);
}

test("modifier keys and Tab leave the cover up; a key tapped between two ticks is seen for one", () => withBrowser(async (browser) => {
  const { context, page, problems } = await openPage(browser);
  const banner = page.waitForEvent("console", { predicate: (m) => m.text() === "Drenchwick", timeout });
  await page.goto(gameAddress);
  // The program is loaded: a key would start it at once.
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout });
  for (const modifier of ["Shift", "Control", "Alt", "Meta", "Tab"]) await page.keyboard.press(modifier);
  await page.evaluate(() => new Promise((resolve) => {
    let frames = 30;
    const frame = () => (--frames > 0 ? requestAnimationFrame(frame) : resolve());
    requestAnimationFrame(frame);
  }));
  assert.ok(await page.locator("#cover").isVisible(), "a modifier key took the cover away");
  assert.strictEqual(await page.evaluate(() => Module._ticksPlayed()), 0, "a modifier key started the game");
  await page.screenshot({ path: path.join(screenshots, "modifiers-cover.png") });

  // A key tapped on the cover starts it; SPACE tapped on the title, down
  // and up between two ticks, starts the game.
  await tapKey(page, "KeyX", "x");
  await banner;
  const title = await waitForTitle(page, "tap-title.png");
  await tapKey(page, "Space", " ");
  await waitForPicture(page, "tap-street.png", (p) => differingPixels(p, title) > 5000,
    "the street after SPACE tapped");

  // An arrow tapped so walks the fireman for one tick: a pixel.
  await afterTicks(page, 5);
  const [x, y] = await playerPosition(page);
  await tapKey(page, "ArrowLeft", "ArrowLeft");
  await afterTicks(page, 5);
  assert.deepStrictEqual(await playerPosition(page), [x - 1, y], "the tapped arrow walked otherwise");
  problems.assertNone();
  await context.close();
}));
