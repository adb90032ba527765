"use strict";
// The first and quickest look at the browser version, in Debian's Chromium:
// the page served on this machine, the cover clicked, the title screen as the
// desktop draws it, the music playing, SPACE for the street, and Escape,
// which ends the game with "goodbye" and the ended panel. No console error,
// no page error and no failed request on the way. Every wait is for a
// condition (a console line, the canvas's pixels, the music's samples), with
// a time-out. The other ways to play are in keys, pad, touch and focus
// .test.js, the picture's size and its context in display.test.js.
//
// Usage: node smoke.test.js [SITE] [SCREENSHOTS]
//   SITE         the folder tools/make-web.sh makes (build-web/site)
//   SCREENSHOTS  where the pictures of each step go (build-web/screenshots)

const test = require("node:test");
const assert = require("node:assert");
const path = require("path");
const {
  screenshots, timeout, serveSiteForCases, withBrowser, collectPageErrors, desktopTitle,
  waitForPicture, countPixels, lit, differingPixels, startGame,
} = require("./site.js");

const served = serveSiteForCases();

test("the page plays: title, music, the street and Escape, with no error", () => withBrowser(async (browser) => {
  const page = await browser.newPage({ viewport: { width: 900, height: 600 } });
  const problems = collectPageErrors(page);
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  const waitForLine = (pattern) =>
    page.waitForEvent("console", { predicate: (m) => pattern.test(m.text()), timeout });

  await page.goto(served.address);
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
  assert.strictEqual(`${title.width} x ${title.height}`, "640 x 480");
  assert.strictEqual(differingPixels(title, desktopTitle(), 24), 0,
    "the title screen differs from the desktop's docs/title.png");

  // The music: the samples that reach the output of Emscripten's OpenAL
  // (its master gain node) are not all silence. Chromium renders the audio
  // graph with --mute-audio too; an analyser on the side taps it.
  await page.evaluate(() => {
    const context = Module.AL.currentCtx;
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

  await startGame(page, title, "street.png");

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
  problems.assertNone();
}));
