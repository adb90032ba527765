"use strict";
// The page's download: the program and its data come packed (NAME.gz, unpacked
// in the page) from any server, so that a plain static server sends at most
// 1.0 MB; whatever the server does with compression, or without
// DecompressionStream in the browser, the game starts. On a slow link the
// cover shows how far the download has come (a bar and a percentage) until
// the game can start, and a click before then is kept.
//
// Usage: node loading.test.js [SITE] [SCREENSHOTS]   (as smoke.test.js)

const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const { site, screenshots, timeout, serveFolder, withBrowser, waitForTitle, slowLink,
  watchNetwork, openPage, copySite, removeSite } = require("./site.js");

const megabyte = 1000 * 1000;
const list = (folder = site) =>
  JSON.parse(fs.readFileSync(path.join(folder, "site.json"), "utf8")).files;

test.before(() => {
  assert.ok(fs.existsSync(path.join(site, "site.json")), `no site in ${site}: run tools/make-web.sh`);
  fs.mkdirSync(screenshots, { recursive: true });
});

// What each server hands the page for drenchwick.wasm.gz: the packed bytes
// as they are on disk (plain), the same under the server's own gzip layer,
// which the browser undoes (gzip), or the whole file, the .gz sent as its
// encoding (gz-files). A browser that cannot unpack fetches the whole files,
// and so does every browser for a file the list marks stored.
const cases = [
  { name: "plain" },
  { name: "gzip", encoding: "gzip" },
  { name: "gz-files", encoding: "gz-files" },
  { name: "no-decompression-stream", unpacks: false,
    page: () => { delete window.DecompressionStream; } },
  { name: "stored-program",
    site: (folder) => {
      const listed = path.join(folder, "site.json");
      const text = fs.readFileSync(listed, "utf8").replace(/("name": "drenchwick\.wasm".*), "gzip": \{[^}]*\}/,
        '$1, "stored": true');
      assert.match(text, /"stored": true/);
      fs.writeFileSync(listed, text);
      fs.rmSync(path.join(folder, "drenchwick.wasm.gz"));
    } },
];

for (const served of cases) {
  test(`${served.name}: the game starts with each file fetched packed or whole as it should be`, async () => {
    const folder = served.site ? copySite(served.site) : site;
    const { server, address } = await serveFolder(folder, {}, { encoding: served.encoding });
    try {
      await withBrowser(async (browser) => {
        const { page, problems } =
          await openPage(browser, { options: { serviceWorkers: "block" } });
        const fetched = [];
        page.on("request", (request) => fetched.push(new URL(request.url()).pathname.slice(1)));
        if (served.page) await page.addInitScript(served.page);
        const wireBytes = await watchNetwork(page);
        await page.goto(address);
        await page.click("#cover");
        await waitForTitle(page, `loading-${served.name}-title.png`);

        for (const file of list(folder).filter((listed) => listed.load)) {
          const packed = file.gzip && served.unpacks !== false;
          const [wanted, unwanted] = packed ? [file.gzip.name, file.name] : [file.name, `${file.name}.gz`];
          assert.ok(fetched.includes(wanted), `${wanted} was not fetched`);
          assert.ok(!fetched.includes(unwanted), `${unwanted} was fetched too`);
        }
        const bytes = wireBytes();
        console.log(`${served.name}: ${bytes} bytes over the wire`);
        if (served.name === "plain")
          assert.ok(bytes <= megabyte, `${bytes} bytes over the wire from a plain static server`);
        problems.assertNone({ requests: false });
      });
    } finally {
      server.close();
      if (folder !== site) removeSite(folder);
    }
  });
}

// Notes every change of the cover's bar and line, with the time, and whether
// the game had started (its first tick).
function watchProgress() {
  window.progressSeen = [];
  document.addEventListener("DOMContentLoaded", () => {
    const bar = document.getElementById("loading-bar");
    const text = document.getElementById("loading-text");
    const note = () => window.progressSeen.push({
      value: bar.value, max: bar.max, text: text.textContent,
      shown: !document.getElementById("loading").hidden,
      started: (() => {
        try {
          return Module._ticksPlayed() > 0;
        } catch (error) {
          return false;
        }
      })(),
    });
    new MutationObserver(note).observe(document.getElementById("cover"),
      { attributes: true, childList: true, characterData: true, subtree: true });
  });
}

test("on a slow link the cover shows the download's progress, then the title plays", () => withBrowser(async (browser) => {
  const { server, address } = await serveFolder(site);
  try {
    const { page, problems: { pageErrors } } = await openPage(browser);
    await page.addInitScript(watchProgress);
    await watchNetwork(page, slowLink);
    const started = Date.now();
    await page.goto(address);

    // Mid-way: the bar between a third and two thirds, its line in step.
    await page.waitForFunction(() => {
      const bar = document.getElementById("loading-bar");
      return bar.value > bar.max / 3 && bar.value < (2 * bar.max) / 3;
    }, null, { polling: 50, timeout });
    await page.screenshot({ path: path.join(screenshots, "loading-progress.png") });
    const midway = await page.evaluate(() => {
      const bar = document.getElementById("loading-bar");
      return { value: bar.value, max: bar.max, text: document.getElementById("loading-text").textContent };
    });
    const shownPercent = Number(/^Loading: (\d+) % \((\d+) of (\d+) kB\)$/.exec(midway.text)[1]);
    assert.ok(Math.abs(shownPercent - (100 * midway.value) / midway.max) <= 1,
      `"${midway.text}" beside a bar at ${midway.value} of ${midway.max}`);
    // The total is what a plain server sends of the program and its data.
    const packed = list().filter((file) => file.load).reduce((sum, file) => sum + file.gzip.size, 0);
    assert.strictEqual(midway.max, packed);

    // A click while loading is kept: the game starts once it can.
    await page.click("#cover");
    await waitForTitle(page, "loading-slow-title.png");
    console.log(`title playing ${((Date.now() - started) / 1000).toFixed(1)} s after the page was asked for`);

    const seen = await page.evaluate(() => window.progressSeen);
    const values = seen.filter((step) => step.shown).map((step) => step.value);
    assert.ok(new Set(values).size >= 10, `the bar moved only through ${[...new Set(values)]}`);
    values.forEach((value, i) => assert.ok(i === 0 || value >= values[i - 1], "the bar went back"));
    assert.strictEqual(values[values.length - 1], packed, "the bar never came to its end");
    const percents = seen.filter((step) => step.shown)
      .map((step) => Number((/(\d+) %/.exec(step.text) || [])[1]));
    assert.ok(percents.includes(100) && percents.some((p) => p > 0 && p < 50),
      `the percentages shown: ${[...new Set(percents)]}`);
    // The bar goes when the game can start, before it plays.
    assert.ok(seen.some((step) => !step.shown && !step.started), "the bar stayed until the game played");
    assert.ok(await page.locator("#loading").isHidden());
    assert.deepStrictEqual(pageErrors, []);
  } finally {
    server.close();
  }
}));
