"use strict";
// The music through a busy page, in Debian's Chromium. The game's service of
// the music stream and Emscripten's OpenAL run on the page's one thread, which
// a slow frame or a garbage collection can hold up; the music's two queued
// buffers (about 186 ms each) are there to carry it over. The page's thread is
// held busy for 150 ms again and again, which the queue covers: no gap may
// begin during such a stall or just after it. Then several times for 250 ms,
// longer than one buffer: a gap may come, but the music must play on. What
// plays is recorded on the audio thread, so the recording goes on through
// every stall.
//
// A shared machine holds the page up by itself too, now and then longer than
// the queue lasts; the gaps that follow are its doing, and every gap is
// printed. A heartbeat on the page's thread tells how long each stall really
// held it: a stall of 150 ms is judged only when the machine added at most a
// little to it, and the case goes on until enough of them are judged.
//
// Usage: node music.test.js [SITE] [SCREENSHOTS]
//   SITE         the folder tools/make-web.sh makes (build-web/site)
//   SCREENSHOTS  unused here; the runner passes it to every browser test

const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const { site, timeout, serveFolder, withBrowser, openPage, soundWindowMs, recordSound, dbfs } =
  require("./site.js");

// A gap: a window of the recording in which no sample reaches -60 dBFS. The
// music's quietest stretch of its own below that is 0.23 ms long (measured
// on sfx/music.mp3 at the game's music gain), far less than a window.
const quiet = 0.001;
// A stall's gap begins while the page is held, once what was handed to Web
// Audio has played, or just after, while the page catches up.
const stallReachMs = 100;
// A stall is judged when the page was held at most this much longer than the
// stall (the queue leaves 36 ms to spare after a stall of 150 ms).
const slackMs = 30;
const judgedStalls = 8;
const mostShortStalls = 24;
// The music ends in 0.4 s of silence, 38 s after it starts: the case keeps
// within its first play.
const trackMs = 37500;

let server;
let address;

test.before(async () => {
  for (const file of ["index.html", "drenchwick.js", "drenchwick.wasm", "drenchwick.data"])
    assert.ok(fs.existsSync(path.join(site, file)), `${file} is missing in ${site}: run tools/make-web.sh`);
  ({ server, address } = await serveFolder(site));
});

test.after(() => server && server.close());

// Holds the page's thread for the given time, as a long frame would; resolves
// to the audio clock at its start.
function stall(page, ms) {
  return page.evaluate((length) => {
    const audioTime = Module.AL.currentCtx.audioCtx.currentTime;
    const end = performance.now() + length;
    while (performance.now() < end);
    return audioTime;
  }, ms);
}

// The gaps of the recording from one window up to another, as runs of
// windows: [first window, number of windows].
function gaps(peaks, from, to) {
  const runs = [];
  for (let i = from; i < to; i++) {
    if (peaks[i] >= quiet) continue;
    const last = runs[runs.length - 1];
    if (last && last[0] + last[1] === i) last[1]++;
    else runs.push([i, 1]);
  }
  return runs;
}

test("the music plays on through a busy page: no gap after stalls of 150 ms, and on after stalls of 250 ms", () => withBrowser(async (browser) => {
  const { page, problems: { pageErrors } } =
    await openPage(browser, { options: { viewport: { width: 900, height: 700 } } });
  const started = page.waitForEvent("console",
    { predicate: (m) => /^SE\.message: Music .* is started to play$/.test(m.text()), timeout });
  await page.goto(address);
  await page.click("#cover");
  await started;
  await recordSound(page);
  // The page's heartbeat: the audio clock every few milliseconds its thread
  // is free.
  await page.evaluate(() => {
    window.heartbeats = [];
    setInterval(() => window.heartbeats.push(Module.AL.currentCtx.audioCtx.currentTime), 5);
  });
  // How long a stall that began at the given audio time held the page, in
  // ms: from the last heartbeat before it to the first after it.
  const held = (audioTime, ms) => page.evaluate(([start, length]) => {
    const beats = window.heartbeats;
    const before = beats.filter((t) => t <= start).pop();
    const after = beats.find((t) => t >= start + length / 1000);
    return (after - before) * 1000;
  }, [audioTime, ms]);

  // Waits until the recording holds ms more of audio: the audio's own clock.
  const playFor = async (ms) => {
    const until = (await page.evaluate(() => window.soundRecord.peaks.length)) +
      Math.ceil(ms / soundWindowMs);
    await page.waitForFunction((n) => window.soundRecord.peaks.length >= n, until,
      { polling: 50, timeout });
  };
  await page.waitForFunction((level) => window.soundRecord.peaks.some((p) => p >= level), quiet,
    { polling: 50, timeout });
  // A second of music first: the start-up's own long frames are not counted.
  await playFor(1000);

  // Each stall a little later after the last than the one before, so that
  // they fall at different points of the buffers' cycle.
  const stalls = [];
  const stallAndPlay = async (length, i) => {
    const audioTime = await stall(page, length);
    await playFor(400 + 37 * (i % 5));
    const hold = await held(audioTime, length);
    stalls.push({ length, audioTime, hold, judged: length === 150 && hold <= length + slackMs });
  };
  for (let i = 0; i < mostShortStalls; i++) {
    await stallAndPlay(150, i);
    if (stalls.filter((s) => s.judged).length === judgedStalls) break;
  }
  for (let i = 0; i < 5; i++) await stallAndPlay(250, i);
  await playFor(1500);
  const { startTime, windowSeconds, peaks, meanSquares } =
    await page.evaluate(() => window.soundRecord);
  await page.close();

  const windowAt = (audioTime) => Math.round((audioTime - startTime) / windowSeconds);
  const seconds = (window) => (window * soundWindowMs / 1000).toFixed(2);
  const describe = (runs) =>
    runs.map(([at, windows]) => `${windows * soundWindowMs} ms at ${seconds(at)} s`).join(", ");
  for (const s of stalls) {
    s.from = windowAt(s.audioTime);
    s.gaps = gaps(peaks, s.from, s.from + (s.length + stallReachMs) / soundWindowMs);
  }
  const first = peaks.findIndex((peak) => peak >= quiet);
  const end = peaks.length;
  const lastSecond = end - 1000 / soundWindowMs;
  const finalLevel = dbfs(meanSquares.slice(lastSecond).reduce((sum, m) => sum + m, 0) /
    (end - lastSecond));
  const finalMusic = peaks.slice(lastSecond).filter((peak) => peak >= quiet).length /
    (end - lastSecond);
  for (const s of stalls)
    console.log(`stall of ${s.length} ms at ${seconds(s.from)} s held the page ${Math.round(s.hold)} ms` +
      `${s.length === 150 ? (s.judged ? ", judged" : ", not judged") : ""}` +
      `${s.gaps.length ? `; gaps ${describe(s.gaps)}` : ""}`);
  const all = gaps(peaks, stalls[0].from, end);
  console.log(`music recorded for ${seconds(end - first)} s; every gap from the first stall on: ` +
    `${all.length ? describe(all) : "none"}; the last second ${Math.round(finalMusic * 100)} % ` +
    `music at ${finalLevel.toFixed(1)} dBFS`);

  assert.ok((end - first) * soundWindowMs < trackMs,
    `the case outlasted the track's first play (${seconds(end - first)} s)`);
  const judged = stalls.filter((s) => s.judged);
  const short = stalls.filter((s) => s.length === 150).length;
  assert.strictEqual(judged.length, judgedStalls,
    `the machine held the page on beyond all but ${judged.length} of ${short} stalls of 150 ms`);
  assert.deepStrictEqual(describe(judged.flatMap((s) => s.gaps)), "",
    "the music has gaps after stalls of 150 ms");
  // The last second, after the stalls of 250 ms: music, about as loud as
  // ever (about -23 dBFS; its quietest moments near -36). A gap of the busy
  // machine's own may fall into it.
  assert.ok(finalMusic >= 0.75, `after the stalls of 250 ms the music plays ${Math.round(finalMusic * 100)} % of the last second`);
  assert.ok(finalLevel > -40, `the music's last second is at ${finalLevel.toFixed(1)} dBFS`);
  assert.deepStrictEqual(pageErrors, []);
}));
