"use strict";
// What a visit costs on the wire and on a slow link, in Debian's Chromium with
// SwiftShader, the site served by a plain static server (serveFolder):
//  - the bytes over the wire of a first visit: those of the page's responses
//    (Chrome's count, after any compression), and all that the server wrote
//    once the service worker has kept the site (headers, and the worker's
//    checks of each file after the load, included); and the page's bytes
//    where the browser cannot unpack (the whole files);
//  - the time from asking for the page to the title playing (its first tick),
//    and to the last byte of the program's files, the cover clicked at once,
//    on a 1.6 Mbit/s link with 100 ms of latency:
//    a first visit, a second one online (the worker's store; its own check
//    of site.json is not slowed, as the throttle holds for the page only),
//    and a second one offline.
// Prints the figures; it asserts nothing.
//
// Usage: node loading.bench.js [SITE] [RUNS]
//   SITE   the folder tools/make-web.sh makes (build-web/site)
//   RUNS   how many times each visit is timed (3)

const fs = require("fs");
const path = require("path");
const { site, timeout, serveFolder, quietBrowser, softwareWebGL, launch, slowLink,
  watchNetwork } = require("../tests/web/site.js");

const runs = Number(process.argv[3] || 3);

// The program's files in either form, as the page's resource timings name them.
const programFiles = JSON.parse(fs.readFileSync(path.join(site, "site.json"), "utf8")).files
  .filter((file) => file.load).flatMap((file) => [file.name, ...(file.gzip ? [file.gzip.name] : [])]);

// Seconds from asking for the page to its title playing, and to the last byte
// of the program's files (the page's own clock, from the navigation's start:
// this machine's processor, busy with SwiftShader and other work, slows the
// rest, and the link this).
async function timeToTitle(page, visit) {
  const started = Date.now();
  await visit();
  await page.click("#cover", { timeout });
  await page.waitForFunction(() => {
    try {
      return Module._ticksPlayed() > 0;
    } catch (error) {
      return false;
    }
  }, null, { polling: 50, timeout });
  const title = (Date.now() - started) / 1000;
  const downloaded = await page.evaluate((names) => Math.max(...performance.getEntriesByType("resource")
    .filter((entry) => names.includes(new URL(entry.name).pathname.split("/").pop()))
    .map((entry) => entry.responseEnd)) / 1000, programFiles);
  return { title, downloaded };
}

function waitForWorker(page) {
  return page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
    { polling: 100, timeout });
}

// A first visit: the bytes, unthrottled, and once the worker has kept the site.
async function measureBytes(browser, withoutUnpacking) {
  const { address, bytesSent, stop } = await serveFolder(site);
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    if (withoutUnpacking) await page.addInitScript(() => { delete window.DecompressionStream; });
    const pageBytes = await watchNetwork(page);
    await timeToTitle(page, () => page.goto(address));
    await waitForWorker(page);
    return { page: pageBytes(), server: bytesSent() };
  } finally {
    await context.close();
    stop();
  }
}

// One of each visit on the slow link, in one browser context.
async function timeVisits(browser) {
  const { address, stop } = await serveFolder(site);
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await watchNetwork(page, slowLink);
    const first = await timeToTitle(page, () => page.goto(address));
    await waitForWorker(page);
    const online = await timeToTitle(page, () => page.reload());
    await context.setOffline(true);
    stop();
    const offline = await timeToTitle(page, () => page.reload());
    return { first, online, offline };
  } finally {
    await context.close();
    stop();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function main() {
  if (!fs.existsSync(path.join(site, "site.json")))
    throw new Error(`no site in ${site}: run tools/make-web.sh`);
  if (!(runs >= 1)) throw new Error("usage: node loading.bench.js [SITE] [RUNS]");
  const browser = await launch([...softwareWebGL, ...quietBrowser]);
  try {
    const packed = await measureBytes(browser, false);
    const whole = await measureBytes(browser, true);
    const format = (bytes) => bytes.toLocaleString("en");
    console.log(`  bytes over the wire, first visit from a plain static server: ${format(packed.page)}` +
      ` to the page; ${format(packed.server)} written by the server in all`);
    console.log(`  the same without DecompressionStream (the whole files): ${format(whole.page)}` +
      ` to the page; ${format(whole.server)} in all`);

    const times = { first: [], online: [], offline: [] };
    for (let run = 0; run < runs; run++) {
      const visit = await timeVisits(browser);
      for (const kind of Object.keys(times)) times[kind].push(visit[kind]);
    }
    console.log("  seconds on 1.6 Mbit/s with 100 ms of latency, to a playable title" +
      " [to the program's last byte]:");
    const names = { first: "first visit", online: "second visit, online", offline: "second visit, offline" };
    for (const [kind, visits] of Object.entries(times)) {
      const titles = visits.map((visit) => visit.title);
      const downloads = visits.map((visit) => visit.downloaded);
      console.log(`    ${names[kind].padEnd(22)} ${titles.map((v) => v.toFixed(1)).join(" ")}` +
        `  (median ${median(titles).toFixed(1)})  [${downloads.map((v) => v.toFixed(1)).join(" ")}]`);
    }
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(`loading.bench.js: ${error.message}`);
  process.exit(1);
});
