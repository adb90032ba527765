"use strict";
// The site kept by its service worker: after one visit the game starts with no
// network, and the browser finds it installable (manifest, icons, worker); a
// new upload is picked up whole at the next visit (the new page with the new
// program, never with the old one) and then played offline; and where the
// browser gives no service worker the page plays as it is.
//
// Usage: node offline.test.js [SITE] [SCREENSHOTS]   (as smoke.test.js)

const test = require("node:test");
const assert = require("node:assert");
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const { decodePng } = require("./png.js");
const { site, screenshots, timeout, serveFolder, withBrowser, softwareWebGL, quietBrowser,
  openPage, waitForTitle, listSite, copySite, removeSite } = require("./site.js");

test.before(() => {
  assert.ok(fs.existsSync(path.join(site, "site.json")), `no site in ${site}: run tools/make-web.sh`);
  fs.mkdirSync(screenshots, { recursive: true });
});

// Opens the site (or reloads it), clicks the cover and waits for the title.
async function play(page, address, shot) {
  if (address) await page.goto(address);
  else await page.reload();
  await page.click("#cover");
  await waitForTitle(page, shot);
}

// The names of the files a store of the folder's site must hold: every
// listed file as this browser's page fetches it (the packed copy where there
// is one), but the worker itself, and the list.
function keptNames(folder) {
  const { files } = JSON.parse(fs.readFileSync(path.join(folder, "site.json"), "utf8"));
  return [...files.filter((file) => file.name !== "service-worker.js")
    .map((file) => (file.gzip ? file.gzip.name : file.name)), "site.json"].sort();
}

// Waits until the service worker controls the page and has kept the
// folder's site whole: one store of this site, named after the SHA-256 of
// its site.json, with every file in it. Resolves to the store's name.
async function waitForKept(page, address, folder) {
  const hash = crypto.createHash("sha256").update(fs.readFileSync(path.join(folder, "site.json")))
    .digest("hex");
  const store = `drenchwick ${address} ${hash}`;
  const names = keptNames(folder);
  await page.waitForFunction(async ([wanted, prefix, count]) => {
    if (!navigator.serviceWorker.controller) return false;
    const stores = (await caches.keys()).filter((name) => name.startsWith(prefix));
    return stores.length === 1 && stores[0] === wanted &&
      (await (await caches.open(wanted)).keys()).length === count;
  }, [store, `drenchwick ${address} `, names.length], { polling: 200, timeout });
  const kept = await page.evaluate(async (wanted) =>
    (await (await caches.open(wanted)).keys()).map((request) => new URL(request.url).pathname.slice(1)),
  store);
  assert.deepStrictEqual(kept.sort(), names);
  return store;
}

test("after one visit the game starts with no network, and the site is installable", () => withBrowser(async (browser) => {
  const { address, stop } = await serveFolder(site);
  try {
    const { context, page, problems } = await openPage(browser);
    await play(page, address);
    await waitForKept(page, address, site);

    // What a phone needs to put the game on its home screen. (Playwright's
    // contexts are private windows, where nothing is installed.)
    const session = await context.newCDPSession(page);
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    assert.deepStrictEqual(installabilityErrors.filter((error) => error.errorId !== "in-incognito"), []);
    const { url, errors, data } = await session.send("Page.getAppManifest");
    assert.deepStrictEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.strictEqual(manifest.name, "Drenchwick");
    assert.strictEqual(manifest.orientation, "landscape");
    for (const icon of manifest.icons) {
      const png = decodePng(fs.readFileSync(path.join(site, new URL(icon.src, url).pathname)));
      assert.strictEqual(`${png.width}x${png.height}`, icon.sizes);
    }
    assert.deepStrictEqual(manifest.icons.map((icon) => icon.sizes).sort(), ["192x192", "512x512"]);

    // No network at all: the browser is offline and the server is gone.
    await context.setOffline(true);
    stop();
    const started = Date.now();
    await play(page, null, "offline-title.png");
    console.log(`offline, the title plays ${((Date.now() - started) / 1000).toFixed(1)} s after the reload`);
    await page.screenshot({ path: path.join(screenshots, "offline-title-page.png") });
    problems.assertNone({ requests: false });
  } finally {
    stop();
  }
}));

// Marks a file of the page and the program, so that the test sees which
// version of each runs.
function mark(folder, version) {
  for (const [name, global] of [["main.js", "pageVersion"], ["drenchwick.js", "programVersion"]])
    fs.appendFileSync(path.join(folder, name), `\nwindow.${global} = ${version};\n`);
}
const versions = (page) => page.evaluate(() => [window.pageVersion, window.programVersion]);

test("a new upload runs whole at the next visit, then offline", () => withBrowser(async (browser) => {
  const folder = copySite((copy) => mark(copy, 1), { list: true });
  const { address, stop } = await serveFolder(folder);
  try {
    const { context, page, problems } = await openPage(browser);
    await play(page, address);
    const first = await waitForKept(page, address, folder);
    assert.deepStrictEqual(await versions(page), [1, 1]);

    // The new upload: another page and program, listed as the packing lists
    // them (the program is not built again).
    mark(folder, 2);
    listSite(folder);
    await play(page, address, "upload-new-version.png");
    assert.deepStrictEqual(await versions(page), [2, 2], "the page and the program are not both new");
    // Kept in its turn, the old version's store gone.
    assert.notStrictEqual(await waitForKept(page, address, folder), first);

    await context.setOffline(true);
    stop();
    await play(page, null, "upload-offline.png");
    assert.deepStrictEqual(await versions(page), [2, 2], "offline, another version ran");
    problems.assertNone({ requests: false });
  } finally {
    stop();
    removeSite(folder);
  }
}));

// A browser that gives the page no service worker: the game plays all the
// same, and the console says why the site is not kept.
const withoutWorkers = [
  { name: "refused", why: /denied/,
    page: () => {
      navigator.serviceWorker.register = () =>
        Promise.reject(new DOMException("The user denied permission.", "SecurityError"));
    } },
  { name: "absent", why: /this browser has no service workers/,
    page: () => { delete Navigator.prototype.serviceWorker; } },
  // 127.0.0.1 counts as this machine, where service workers are allowed:
  // another name for it is a plain http address.
  { name: "plain-http", why: /needs an https address/, host: "drenchwick.test",
    browser: ["--host-resolver-rules=MAP drenchwick.test 127.0.0.1"] },
];

for (const without of withoutWorkers) {
  test(`no service worker (${without.name}): the game plays`, async () => {
    const { address, stop } = await serveFolder(site);
    try {
      await withBrowser(async (browser) => {
        const { page, problems } = await openPage(browser, { options: {} });
        const warnings = [];
        page.on("console", (message) => {
          if (message.type() === "warning") warnings.push(message.text());
        });
        if (without.page) await page.addInitScript(without.page);
        const url = new URL(address);
        if (without.host) url.hostname = without.host;
        await play(page, url.href);
        assert.strictEqual(await page.evaluate(() => !!(navigator.serviceWorker &&
          navigator.serviceWorker.controller)), false);
        const notKept = warnings.find((line) => line.startsWith("The site is not kept for offline play"));
        assert.match(notKept || "(no warning)", without.why);
        problems.assertNone({ requests: false });
      }, [...softwareWebGL, ...quietBrowser, ...(without.browser || [])]);
    } finally {
      stop();
    }
  });
}
