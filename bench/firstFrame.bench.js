"use strict";
// How long the page takes from the click on its cover to the first title
// frame, in Debian's Chromium with SwiftShader: each load in a fresh browser
// context (nothing cached), the cover clicked as soon as it shows, and the
// time measured inside the page, from the click event's time stamp to the
// first animation frame at which the program has played a tick. Prints every
// load and their median; it asserts nothing. The server, the browser and the
// site's list of files (site.json) are the browser tests' (tests/web/site.js,
// with its npm packages), so that the page is timed as it is tested.
//
// Usage: node bench/firstFrame.bench.js [SITE] [LOADS]
//   SITE   the folder tools/make-web.sh makes (build-web/site)
//   LOADS  how many loads (5)

const {
  site, timeout, checkSiteList, serveFolder, quietBrowser, softwareWebGL, launch, collectPageErrors,
} = require("../tests/web/site.js");

const loads = Number(process.argv[3] || 5);

// In the page, before the click: a listener that notes the click's time and
// then watches every animation frame for the first tick. The program's
// exports appear only once its runtime is up, which the click may precede.
function watchForFirstFrame() {
  window.addEventListener("click", (event) => {
    const clicked = event.timeStamp;
    const loadedBeforeClick = typeof Module._ticksPlayed === "function";
    const watch = () => {
      if (typeof Module._ticksPlayed === "function" && Module._ticksPlayed() >= 1)
        window.firstFrame = { milliseconds: performance.now() - clicked, loadedBeforeClick };
      else requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  }, { capture: true, once: true });
}

async function timeOneLoad(browser, address) {
  const context = await browser.newContext({ viewport: { width: 900, height: 600 } });
  try {
    const page = await context.newPage();
    const problems = collectPageErrors(page);
    await page.goto(address);
    await page.locator("#cover").waitFor({ state: "visible", timeout });
    await page.evaluate(watchForFirstFrame);
    await page.click("#cover", { timeout });
    const measured = await page.waitForFunction(() => window.firstFrame, null, { timeout });
    const figure = await measured.jsonValue();
    problems.assertNone();
    return figure;
  } finally {
    await context.close();
  }
}

async function main() {
  checkSiteList(site);
  if (!(loads >= 1)) throw new Error("usage: node bench/firstFrame.bench.js [SITE] [LOADS]");
  const { server, address } = await serveFolder(site);
  const browser = await launch([...softwareWebGL, ...quietBrowser]);
  try {
    const times = [];
    for (let load = 1; load <= loads; load++) {
      const { milliseconds, loadedBeforeClick } = await timeOneLoad(browser, address);
      times.push(milliseconds);
      console.log(`  load ${load}: ${milliseconds.toFixed(0)} ms` +
                  ` (the program ${loadedBeforeClick ? "was" : "was not yet"} loaded at the click)`);
    }
    times.sort((a, b) => a - b);
    const middle = Math.floor(times.length / 2);
    const median = times.length % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    console.log(`  median ${median.toFixed(0)} ms, fastest ${times[0].toFixed(0)} ms,` +
                ` slowest ${times[times.length - 1].toFixed(0)} ms`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(`firstFrame.bench.js: ${error.message}`);
  process.exit(1);
});
