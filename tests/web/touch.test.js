"use strict";
// A phone held sideways: the on-screen controls beside the picture, all in
// view without scrolling. Touches come as the touch screen sends them (the
// browser's own touch input), on the middle of each control, but for the tap
// on Start: its touch start and end come in one task, between two ticks for
// sure, so no snapshot ever sees the finger down, and still the game starts.
// A finger held on Right walks right, slid on to Left walks left, and lifted
// lets the fireman stop; then the walk to the first hydrant, and A and S
// held and let go, as the game's snapshot sees them.
//
// Usage: node touch.test.js [SITE] [SCREENSHOTS]   (as smoke.test.js)

const test = require("node:test");
const assert = require("node:assert");
const path = require("path");
const {
  screenshots, serveSiteForCases, withBrowser, openGame, walkMountFire, waitForPicture,
  differingPixels, afterTicks, stride, playerPosition,
} = require("./site.js");

const served = serveSiteForCases();

const width = 844;
const height = 390;
const controlOfAction = { left: "Left", right: "Right", up: "Up", mount: "A", fire: "S" };

test("on a phone the touch controls start the game, walk, slide and hold A and S", () => withBrowser(async (browser) => {
  const { context, page, problems, title } = await openGame(browser, served.address, {
    options: { viewport: { width, height }, hasTouch: true, isMobile: true },
    tap: true, shot: "touch-title.png",
  });

  const centres = {};
  const canvasBox = await page.locator("#canvas").boundingBox();
  const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width &&
    a.y < b.y + b.height && b.y < a.y + a.height;
  for (const name of ["Up", "Down", "Left", "Right", "A", "S", "Start"]) {
    const control = page.locator(`.touch-controls [aria-label="${name}"]`);
    assert.ok(await control.isVisible(), `${name} is not shown`);
    const box = await control.boundingBox();
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height,
      `${name} at ${JSON.stringify(box)} is outside the screen`);
    assert.ok(!overlaps(box, canvasBox), `${name} covers the picture`);
    centres[name] = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }
  assert.ok(canvasBox.y >= 0 && canvasBox.y + canvasBox.height <= height, "the picture is cut");
  assert.deepStrictEqual(await page.evaluate(() => [
    document.documentElement.scrollWidth <= innerWidth,
    document.documentElement.scrollHeight <= innerHeight]), [true, true], "the page scrolls");
  await page.screenshot({ path: path.join(screenshots, "touch.png") });

  const cdp = await context.newCDPSession(page);
  const touch = (type, name) => cdp.send("Input.dispatchTouchEvent",
    { type, touchPoints: name ? [centres[name]] : [] });
  const held = () => page.evaluate(() =>
    Array.from(document.querySelectorAll(".touch-controls .held"), (c) => c.getAttribute("aria-label")));
  const fingers = {
    name: "touch",
    hold: (action) => touch("touchStart", controlOfAction[action]),
    release: () => touch("touchEnd"),
  };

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

  // A finger held on Right walks right, a pixel a tick; slid on to Left it
  // lets go of Right and holds Left; lifted, it lets go and he stops.
  const origin = await playerPosition(page);
  await touch("touchStart", "Right");
  let [dx, dy] = await stride(page);
  assert.ok(dx >= 15 && dy === 0, `Right held for 20 ticks walked ${dx}, ${dy}`);
  await touch("touchMove", "Left");
  assert.deepStrictEqual(await held(), ["Left"], "sliding to Left kept Right or lost Left");
  [dx, dy] = await stride(page);
  assert.ok(dx <= -15 && dy === 0, `Left, slid to, walked ${dx}, ${dy} in 20 ticks`);
  await touch("touchEnd");
  assert.deepStrictEqual(await held(), []);
  await afterTicks(page, 2);
  assert.deepStrictEqual(await stride(page), [0, 0], "the fireman walks on after the finger was lifted");

  await walkMountFire(page, fingers, origin);
  problems.assertNone();
}));
