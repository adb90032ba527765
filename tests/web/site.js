"use strict";
// What every browser test of the page shares: where the site and the
// screenshots are, a static server for a folder, and Debian's Chromium as
// this machine can run it.
//
// A test is run as: node NAME.test.js [SITE] [SCREENSHOTS] (the benchmark
// firstFrame.bench.js takes SITE too)
//   SITE         the folder tools/make-web.sh makes (build-web/site)
//   SCREENSHOTS  where the pictures of each step go (build-web/screenshots)

const assert = require("node:assert");
const fs = require("fs");
const http = require("http");
const path = require("path");
const { chromium } = require("playwright-core");
const { decodePng } = require("./png.js");

const root = path.resolve(__dirname, "../..");
const site = path.resolve(process.argv[2] || path.join(root, "build-web/site"));
const screenshots = path.resolve(process.argv[3] || path.join(root, "build-web/screenshots"));
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";

// Generous: SwiftShader draws on a shared, busy processor.
const timeout = 60000;

const contentTypes = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".txt": "text/plain",
};

// Serves the folder's files on a free port of 127.0.0.1; a folder's address
// serves its index.html, unless pages holds the HTML for that address.
// Resolves to the server and its address.
function serveFolder(folder, pages = {}) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    if (name in pages) {
      response.writeHead(200, { "Content-Type": "text/html" });
      response.end(pages[name]);
      return;
    }
    let file = path.join(folder, name);
    if (name.endsWith("/")) file = path.join(file, "index.html");
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {
      "Content-Type": contentTypes[path.extname(file)] || "application/octet-stream",
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
    resolve({ server, address: `http://127.0.0.1:${server.address().port}/` })));
}

// This machine reaches no network: Chromium's own connections stay off.
const quietBrowser = [
  "--no-first-run", "--disable-background-networking", "--disable-component-update",
  "--disable-sync", "--disable-quic", "--mute-audio",
];
// WebGL without a graphics processor.
const softwareWebGL = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];

function launch(args) {
  return chromium.launch({ executablePath: chromiumPath, headless: true, args });
}

// Runs use(browser) in a browser of its own, closed however use ends.
async function withBrowser(use, args = [...softwareWebGL, ...quietBrowser]) {
  const browser = await launch(args);
  try {
    return await use(browser);
  } finally {
    await browser.close();
  }
}

// The page's errors as they come: uncaught exceptions, console errors and
// requests answered with an error status. assertNone checks that there was
// none of any.
function collectPageErrors(page) {
  const found = { pageErrors: [], consoleErrors: [], failedRequests: [] };
  page.on("pageerror", (error) => found.pageErrors.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error") found.consoleErrors.push(message.text());
  });
  page.on("response", (response) => {
    if (response.status() >= 400) found.failedRequests.push(`${response.status()} for ${response.url()}`);
  });
  found.assertNone = () => assert.deepStrictEqual(
    [...found.pageErrors.map((e) => `page error: ${e}`),
      ...found.consoleErrors.map((e) => `console error: ${e}`), ...found.failedRequests], []);
  return found;
}

// The desktop's screenshot of the title screen (tools/make-screenshots.sh),
// decoded at the first use.
let desktopTitlePicture;
function desktopTitle() {
  if (!desktopTitlePicture)
    desktopTitlePicture = decodePng(fs.readFileSync(path.join(root, "docs/title.png")));
  return desktopTitlePicture;
}

// In the helpers below, target is the page or the frame that holds the game:
// both evaluate, wait and find the canvas alike.

// The canvas as the page shows it (in the display's pixels), saved in the
// screenshots as name if given.
async function canvasPicture(target, name) {
  const png = await target.locator("#canvas").screenshot();
  if (name) fs.writeFileSync(path.join(screenshots, name), png);
  return decodePng(png);
}

function countPixels(picture, matches) {
  let count = 0;
  const { rgba } = picture;
  for (let i = 0; i < rgba.length; i += 4) if (matches(rgba[i], rgba[i + 1], rgba[i + 2])) count++;
  return count;
}

const lit = (r, g, b) => r + g + b > 60;

// Pixels that differ, in rows firstRow and below.
function differingPixels(a, b, firstRow = 0) {
  let count = 0;
  for (let i = firstRow * a.width * 4; i < a.rgba.length; i += 4)
    if (a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] || a.rgba[i + 2] !== b.rgba[i + 2])
      count++;
  return count;
}

// Takes pictures of the canvas until one passes the check; the last is saved.
async function waitForPicture(target, name, check, what) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const picture = await canvasPicture(target);
    if (check(picture)) {
      await canvasPicture(target, name);
      return picture;
    }
    if (Date.now() > deadline) {
      await canvasPicture(target, name);
      assert.fail(`timed out waiting for ${what} (see ${path.join(screenshots, name)})`);
    }
  }
}

// Waits until the game has played count more ticks.
async function afterTicks(target, count) {
  const until = (await target.evaluate(() => Module._ticksPlayed())) + count;
  await target.waitForFunction((n) => Module._ticksPlayed() >= n, until, { polling: "raf", timeout });
}

// Where the fireman stands, [x, y].
function playerPosition(target) {
  return target.evaluate(() => [Module._playerX(), Module._playerY()]);
}

// How far the fireman walks in the given ticks, [x, y], counted from two
// ticks after the call, so that whatever the test changed just before has
// reached a snapshot.
async function stride(target, ticks = 20) {
  await afterTicks(target, 2);
  const from = await playerPosition(target);
  await afterTicks(target, ticks);
  const to = await playerPosition(target);
  return [to[0] - from[0], to[1] - from[1]];
}

// Opens the page in a fresh context of the browser, clicks or taps its cover
// and waits for the title screen (saved as shot). The page's errors gather
// in problems (collectPageErrors), which each case checks at its end.
async function openGame(browser, address, { options = { viewport: { width: 900, height: 700 } },
  initScript, tap = false, shot } = {}) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const problems = collectPageErrors(page);
  if (initScript) await page.addInitScript(initScript);
  await page.goto(address);
  if (tap) await page.tap("#cover");
  else await page.click("#cover");
  const title = await waitForPicture(page, shot, (p) => countPixels(p, lit) > 1000,
    "the title screen");
  return { context, page, problems, title };
}

module.exports = {
  root, site, screenshots, timeout, serveFolder, quietBrowser, softwareWebGL, launch, withBrowser,
  collectPageErrors, desktopTitle, canvasPicture, countPixels, lit, differingPixels,
  waitForPicture, afterTicks, playerPosition, stride, openGame,
};
