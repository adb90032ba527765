"use strict";
// The picture on every kind of screen, measured in the display's own pixels
// (Chromium's device-pixel content box) and in the canvas's drawing buffer:
//
// - laptops' windows (1280 x 800, 1366 x 768) at 100 % and 125 % scaling, in
//   the page and in full screen: the picture takes most of the height. Where
//   the largest whole multiple k of 640 x 480 display pixels takes at least
//   four fifths of the largest size that fits, the canvas is exactly that,
//   on whole display pixels, and what the screen shows is the title screen
//   with each pixel a block of k x k; elsewhere it is the largest size that
//   fits, shrunk smoothly from a drawing buffer of the next whole multiple,
//   where each pixel is a block of one colour (sharp-bilinear).
// - a phone held upright: the picture across the width at the top, the
//   touch controls below it, nothing overlapping, nothing to scroll; turned
//   sideways mid-game, the controls go beside the picture at once, and back.
// - a phone held sideways from the start.
//
// The rule is worked out here again from the stage's size, so that a page
// that sizes the picture otherwise fails.
//
// Usage: node screens.test.js [SITE] [SCREENSHOTS]

const test = require("node:test");
const assert = require("node:assert");
const path = require("path");
const { decodePng } = require("./png.js");
const {
  screenshots, timeout, serveSiteForCases, withBrowser, quietBrowser, softwareWebGL, desktopTitle,
  canvasPicture, differingPixels, waitForPicture, openGame,
} = require("./site.js");

// A browser on a display of that many pixels per CSS pixel, as a real one
// is: Chromium then lays the page out in the display's pixels. (With the
// scale only emulated, deviceScaleFactor alone, it places boxes on whole CSS
// pixels and scales them afterwards, which no real display does.) Each
// context asks for the same deviceScaleFactor.
function withDisplay(ratio, use) {
  return withBrowser(use, [...softwareWebGL, ...quietBrowser, `--force-device-scale-factor=${ratio}`]);
}

// The rows of the frame-rate read-out at the top of the picture, left out
// of every comparison with the desktop's title screen.
const readOutRows = 24;

// What the rule gives for an area of the stage (CSS pixels) at that many
// display pixels per CSS pixel: the picture's size in display pixels and
// the whole multiple of 640 x 480 its drawing buffer is.
function expectedPicture(width, height, ratio) {
  const fit = Math.min((width * ratio) / 640, (height * ratio) / 480);
  const whole = Math.floor(fit);
  if (whole >= 1 && whole >= 0.8 * fit)
    return { exact: true, multiple: whole, width: whole * 640, height: whole * 480 };
  return { exact: false, multiple: Math.ceil(fit), width: Math.floor(640 * fit), height: Math.floor(480 * fit) };
}

// The picture as the browser lays it out, measured in the page: the display's
// pixels per CSS pixel; the canvas's box (CSS pixels, in the viewport), its
// drawing buffer and image-rendering; the stage's box; the window; and
// whether the document is larger than the window (it would scroll).
// (Chromium's device-pixel content box does not follow an emulated
// deviceScaleFactor, so the display's pixels are counted in screenshots.)
function measurePicture(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    const stage = document.getElementById("stage").getBoundingClientRect();
    const root = document.documentElement;
    return {
      ratio: devicePixelRatio,
      box: { x: box.x, y: box.y, width: box.width, height: box.height },
      buffer: [canvas.width, canvas.height],
      rendering: getComputedStyle(canvas).imageRendering,
      stage: { x: stage.x, y: stage.y, width: stage.width, height: stage.height },
      window: [innerWidth, innerHeight],
      scrolls: root.scrollWidth > innerWidth || root.scrollHeight > innerHeight,
    };
  });
}

// The part of a picture at left, top, width x height.
function crop(picture, left, top, width, height) {
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++)
    picture.rgba.copy(rgba, y * width * 4, ((top + y) * picture.width + left) * 4,
      ((top + y) * picture.width + left + width) * 4);
  return { width, height, rgba };
}

// The canvas's drawing buffer, read just after an animation frame in which
// the game drew (the browser clears it once shown): { width, height, rgba }.
async function readDrawingBuffer(page) {
  const { width, height, base64 } = await page.evaluate(() => new Promise((resolve) => {
    const canvas = document.getElementById("canvas");
    const gl = canvas.getContext("webgl");
    const request = window.requestAnimationFrame;
    let reading = true;
    // The program asks for its next frame through the window: its callback
    // is wrapped, so the read follows a frame in which it ran a tick.
    window.requestAnimationFrame = (callback) => request.call(window, (time) => {
      const ticks = Module._ticksPlayed();
      callback(time);
      if (!reading || Module._ticksPlayed() === ticks) return;
      reading = false;
      window.requestAnimationFrame = request;
      const rgba = new Uint8Array(canvas.width * canvas.height * 4);
      gl.readPixels(0, 0, canvas.width, canvas.height, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
      let text = "";
      for (let i = 0; i < rgba.length; i += 0x8000)
        text += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
      resolve({ width: canvas.width, height: canvas.height, base64: btoa(text) });
    });
  }));
  // WebGL's rows run bottom to top.
  const bottomUp = Buffer.from(base64, "base64");
  const rgba = Buffer.alloc(bottomUp.length);
  const row = width * 4;
  for (let y = 0; y < height; y++) bottomUp.copy(rgba, y * row, (height - 1 - y) * row, (height - y) * row);
  return { width, height, rgba };
}


// Lets the page lay itself out: two animation frames.
function settle(page) {
  return page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Logical pixels (of the 640 x 480 picture) below the read-out that are not
// a block of multiple x multiple of one colour in the picture, or not of the
// reference's (640 x 480) colour there, when one is given.
function blockErrors(picture, multiple, reference) {
  const at = (x, y) => picture.rgba.readUInt32BE((y * picture.width + x) * 4) >>> 8;
  let errors = 0;
  for (let y = readOutRows; y < 480; y++)
    for (let x = 0; x < 640; x++) {
      const expected = reference ? reference.rgba.readUInt32BE((y * 640 + x) * 4) >>> 8
        : at(x * multiple, y * multiple);
      let wrong = false;
      for (let dy = 0; dy < multiple && !wrong; dy++)
        for (let dx = 0; dx < multiple && !wrong; dx++)
          wrong = at(x * multiple + dx, y * multiple + dy) !== expected;
      if (wrong) errors++;
    }
  return errors;
}

// Checks the picture as measured against the rule for the area it had, and
// what the screen shows (the reference's colours, if given), in a
// screenshot of the window in display pixels; saves the canvas as shot.
// Returns a line of figures for the log.
async function checkPicture(page, measured, area, shot, reference) {
  const { ratio, box, buffer } = measured;
  const expected = expectedPicture(area.width, area.height, ratio);
  const where = `${shot}: ${JSON.stringify(measured)}`;
  assert.deepStrictEqual(buffer, [expected.multiple * 640, expected.multiple * 480],
    `the drawing buffer, ${where}`);
  // On whole display pixels, but for the 1/64 of a CSS pixel that the
  // browser's layout counts in.
  const onWholePixel = (value) => Math.abs(value * ratio - Math.round(value * ratio)) <= ratio / 64;
  assert.ok(onWholePixel(box.x) && onWholePixel(box.y), `not on whole display pixels: ${where}`);
  const device = [Math.round(box.width * ratio), Math.round(box.height * ratio)];
  const screen = decodePng(await page.screenshot({
    path: path.join(screenshots, shot.replace(".png", "-window.png")) }));
  assert.ok(Math.abs(screen.width - measured.window[0] * ratio) <= 1 &&
    Math.abs(screen.height - measured.window[1] * ratio) <= 1, `the screenshot, ${where}`);
  await canvasPicture(page, shot);
  if (expected.exact) {
    assert.deepStrictEqual(device, [expected.width, expected.height], `a whole multiple: ${where}`);
    assert.strictEqual(measured.rendering, "pixelated", where);
    // Shown as drawn: the screen's pixels are the picture's, each a block
    // of k x k.
    const shown = crop(screen, Math.round(box.x * ratio), Math.round(box.y * ratio), ...device);
    assert.strictEqual(blockErrors(shown, expected.multiple, reference), 0,
      `pixels of the picture are not ${expected.multiple} x ${expected.multiple} blocks ` +
      `of one colour (the desktop's) on the screen (${path.join(screenshots, shot)})`);
  } else {
    assert.ok(Math.abs(device[0] - expected.width) <= 1 && Math.abs(device[1] - expected.height) <= 1,
      `the largest size that fits, ${expected.width} x ${expected.height}: ${where}`);
    assert.strictEqual(measured.rendering, "auto", `shrunk smoothly: ${where}`);
    // Drawn at the next whole multiple, each pixel a block of one colour.
    const drawn = await readDrawingBuffer(page);
    assert.strictEqual(blockErrors(drawn, expected.multiple, reference), 0,
      `pixels of the picture are not ${expected.multiple} x ${expected.multiple} blocks ` +
      `of one colour (the desktop's) in the drawing buffer`);
  }
  return `${shot}: ${box.width.toFixed(2)} x ${box.height.toFixed(2)} CSS pixels at ` +
    `${box.x.toFixed(2)}, ${box.y.toFixed(2)}; ${device[0]} x ${device[1]} display pixels; ` +
    `buffer ${buffer[0]} x ${buffer[1]}; ` +
    (expected.exact ? `whole multiple ${expected.multiple}` : `sharp-bilinear from ${expected.multiple}`);
}

// The site served for these cases, its list of files checked first.
const served = serveSiteForCases();

const laptops = [
  { width: 1280, height: 800, ratio: 1 },
  { width: 1280, height: 800, ratio: 1.25 },
  { width: 1366, height: 768, ratio: 1 },
  { width: 1366, height: 768, ratio: 1.25 },
];

for (const ratio of [1, 1.25])
test(`laptop screens at ${ratio * 100} %, in the page and in full screen: the picture takes most of the height, sharp`, () => withDisplay(ratio, async (browser) => {
  for (const laptop of laptops.filter((l) => l.ratio === ratio)) {
    const name = `screen-${laptop.width}x${laptop.height}@${laptop.ratio}`;
    const { context, page, problems } = await openGame(browser, served.address, {
      options: { viewport: { width: laptop.width, height: laptop.height }, deviceScaleFactor: laptop.ratio },
      shot: `${name}-title.png`,
    });

    const inPage = await measurePicture(page);
    assert.strictEqual(inPage.ratio, laptop.ratio);
    assert.ok(inPage.box.height >= 0.85 * inPage.stage.height,
      `${name}: the picture takes ${inPage.box.height} of ${inPage.stage.height} rows in the page`);
    console.log(await checkPicture(page, inPage, inPage.stage, `${name}-page.png`, desktopTitle()));

    await page.getByRole("button", { name: "Full screen" }).click();
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById("stage") &&
      document.getElementById("stage").clientHeight === innerHeight, null, { timeout });
    await settle(page);
    const full = await measurePicture(page);
    assert.ok(Math.abs(full.stage.width - laptop.width) < 1 && Math.abs(full.stage.height - laptop.height) < 1,
      `${name}: the stage is not the whole screen in full screen: ${JSON.stringify(full)}`);
    assert.ok(full.box.height >= 0.9 * laptop.height,
      `${name}: the picture takes ${full.box.height} of ${laptop.height} rows in full screen`);
    assert.ok(!full.scrolls, `${name}: the page scrolls in full screen`);
    console.log(await checkPicture(page, full, full.stage, `${name}-fullscreen.png`, desktopTitle()));
    problems.assertNone();
    await context.close();
  }
}));

const phone = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const controlNames = ["Up", "Down", "Left", "Right", "A", "S", "Start"];
const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width &&
  a.y < b.y + b.height && b.y < a.y + a.height;
const inside = (a, width, height) => a.x >= 0 && a.y >= 0 && a.x + a.width <= width + 0.01 &&
  a.y + a.height <= height + 0.01;

// The controls and the footer: each in the window, none over the picture or
// the footer; the page does not scroll. Returns the controls' boxes by name.
async function checkNothingOverlaps(page, measured, where) {
  const [width, height] = measured.window;
  assert.ok(!measured.scrolls, `${where}: the page scrolls`);
  assert.ok(inside(measured.box, width, height), `${where}: the picture is cut: ${JSON.stringify(measured)}`);
  const footer = await page.locator("footer").boundingBox();
  assert.ok(inside(footer, width, height), `${where}: the footer is outside the window`);
  assert.ok(!overlaps(footer, measured.box), `${where}: the footer covers the picture`);
  const boxes = {};
  for (const name of controlNames) {
    const box = await page.locator(`.touch-controls [aria-label="${name}"]`).boundingBox();
    assert.ok(box, `${where}: ${name} is not shown`);
    assert.ok(inside(box, width, height), `${where}: ${name} at ${JSON.stringify(box)} is outside the window`);
    assert.ok(!overlaps(box, measured.box), `${where}: ${name} covers the picture`);
    assert.ok(!overlaps(box, footer), `${where}: ${name} covers the footer`);
    boxes[name] = box;
  }
  return boxes;
}

// Upright: across the width at the top (the heading makes way), the
// controls below it.
async function checkUpright(page, shot, reference) {
  const measured = await measurePicture(page);
  const boxes = await checkNothingOverlaps(page, measured, shot);
  const { box, ratio } = measured;
  assert.ok(Math.abs(box.x) < 0.5 / ratio && Math.abs(box.y) < 0.5 / ratio && box.width * ratio >= 390 * ratio - 1,
    `${shot}: the picture is not across the width at the top: ${JSON.stringify(measured)}`);
  for (const name of controlNames)
    assert.ok(boxes[name].y >= box.y + box.height, `${shot}: ${name} is not below the picture`);
  console.log(await checkPicture(page, measured,
    { width: measured.stage.width, height: measured.stage.height - 170 }, shot, reference));
}

// Sideways: the pad left of the picture, the buttons right of it.
async function checkSideways(page, shot, reference) {
  const measured = await measurePicture(page);
  const boxes = await checkNothingOverlaps(page, measured, shot);
  const { box } = measured;
  for (const name of ["Up", "Down", "Left", "Right"])
    assert.ok(boxes[name].x + boxes[name].width <= box.x, `${shot}: ${name} is not left of the picture`);
  for (const name of ["A", "S", "Start"])
    assert.ok(boxes[name].x >= box.x + box.width, `${shot}: ${name} is not right of the picture`);
  console.log(await checkPicture(page, measured,
    { width: measured.stage.width - 320, height: measured.stage.height }, shot, reference));
}

test("a phone held upright: the picture across the top, the controls below; turned mid-game, they follow at once", () => withDisplay(phone.deviceScaleFactor, async (browser) => {
  const { context, page, problems, title } = await openGame(browser, served.address, {
    options: { viewport: { width: 390, height: 844 }, ...phone }, tap: true, shot: "phone-upright-title.png",
  });
  await checkUpright(page, "phone-upright.png", desktopTitle());

  // Start, tapped: the game plays in this layout.
  const start = await page.locator('.touch-controls [aria-label="Start"]').boundingBox();
  await page.touchscreen.tap(start.x + start.width / 2, start.y + start.height / 2);
  await waitForPicture(page, "phone-upright-street.png",
    (p) => differingPixels(p, title) > 5000, "the street after a tap on Start");

  // Turned sideways and back, measured two animation frames after each turn.
  await page.setViewportSize({ width: 844, height: 390 });
  await settle(page);
  await checkSideways(page, "phone-turned-sideways.png");
  await page.setViewportSize({ width: 390, height: 844 });
  await settle(page);
  await checkUpright(page, "phone-turned-upright.png");
  problems.assertNone();
  await context.close();
}));

test("a phone held sideways: the controls on either side of the picture", () => withDisplay(phone.deviceScaleFactor, async (browser) => {
  const { context, page, problems } = await openGame(browser, served.address, {
    options: { viewport: { width: 844, height: 390 }, ...phone }, tap: true, shot: "phone-sideways-title.png",
  });
  await checkSideways(page, "phone-sideways.png", desktopTitle());
  problems.assertNone();
  await context.close();
}));
