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
  screenshots, timeout, serveSiteForCases, withBrowser, openPage, desktopTitle, waitForTitle,
  differingPixels, readOutRows, startGame,
} = require("./site.js");

const served = serveSiteForCases();

test("the page plays: title, music, the street and Escape, with no error", () => withBrowser(async (browser) => {
  const { page, problems } = await openPage(browser);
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
  const musicStarted = waitForLine(/^SE\.message: Music .* is started to play$/);
  await page.click("#cover");
  await loaded;
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), "canvas");

  // The title screen, once the cover has gone and the program has played a
  // tick: lines of text in several colours on black.
  const title = await waitForTitle(page, "title.png");
  await page.screenshot({ path: path.join(screenshots, "title-page.png") });

  // WebGL draws what the desktop's OpenGL draws, pixel for pixel: the title
  // screen is the desktop's screenshot of it (tools/make-screenshots.sh),
  // but for the frame-rate read-out in the top 24 rows.
  assert.strictEqual(`${title.width} x ${title.height}`, "640 x 480");
  assert.strictEqual(differingPixels(title, desktopTitle(), readOutRows), 0,
    "the title screen differs from the desktop's docs/title.png");

  // The music, once the program says it has started it: the samples that
  // reach the output of Emscripten's OpenAL (its master gain node) are not
  // all silence. Chromium renders the audio graph with --mute-audio too; an
  // analyser on the side taps it.
  await musicStarted;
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
  // Then the level of the last 2048 samples (about 43 ms), every 100 ms, in
  // dB below full scale: a gap in the stream shows as silence. The music's
  // queue carries it over a page held up to 150 ms (music.test.js), but a
  // busy machine may hold the page longer by itself, and the gap that
  // follows is the machine's doing: a reading is judged only when the page's
  // timer came round within 150 ms each time over the half second before
  // it, until 50 are judged (5 s of music; 20 s at the most, within the
  // track's first play).
  const { judged, readings } = await page.evaluate(() => new Promise((resolve) => {
    const samples = new Float32Array(window.musicTap.fftSize);
    const found = [];
    const judged = [];
    const timer = setInterval(() => {
      window.musicTap.getFloatTimeDomainData(samples);
      const meanSquare = samples.reduce((sum, sample) => sum + sample * sample, 0) / samples.length;
      found.push({ at: performance.now(), level: 10 * Math.log10(meanSquare + 1e-12) });
      const recent = found.slice(-6);
      if (recent.length === 6 && recent.every((r, i) => i === 0 || r.at - recent[i - 1].at <= 150))
        judged.push(found[found.length - 1].level);
      if (judged.length === 50 || found.length === 200) {
        clearInterval(timer);
        resolve({ judged, readings: found.length });
      }
    }, 100);
  }));
  const sorted = [...judged].sort((a, b) => a - b);
  console.log(`music over ${judged.length} readings judged of ${readings}: quietest ` +
    `${sorted[0].toFixed(1)} dBFS, median ${sorted[25].toFixed(1)} dBFS, loudest ` +
    `${sorted[sorted.length - 1].toFixed(1)} dBFS`);
  assert.strictEqual(judged.length, 50,
    `the machine held the page beyond 150 ms too often: ${judged.length} of ${readings} readings judged`);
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
