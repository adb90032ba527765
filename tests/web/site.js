"use strict";
// What every browser test of the page shares: where the site and the
// screenshots are, a static server for a folder, and Debian's Chromium as
// this machine can run it.
//
// A test is run as: node NAME.test.js [SITE] [SCREENSHOTS] (the benchmark
// firstFrame.bench.js takes SITE too)
//   SITE         the folder tools/make-web.sh makes (build-web/site)
//   SCREENSHOTS  where the pictures of each step go (build-web/screenshots)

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

// The canvas as the page shows it ({ width, height, rgba }, decoded), kept as
// name in the screenshots' folder when a name is given.
async function canvasPicture(page, name) {
  const png = await page.locator("#canvas").screenshot();
  if (name) fs.writeFileSync(path.join(screenshots, name), png);
  return decodePng(png);
}

// How many pixels of the picture matches (r, g, b) accepts.
function countPixels(picture, matches) {
  let count = 0;
  const { rgba } = picture;
  for (let i = 0; i < rgba.length; i += 4) if (matches(rgba[i], rgba[i + 1], rgba[i + 2])) count++;
  return count;
}

// Pixels that differ between two pictures of one size, in rows firstRow and below.
function differingPixels(a, b, firstRow = 0) {
  let count = 0;
  for (let i = firstRow * a.width * 4; i < a.rgba.length; i += 4)
    if (a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] || a.rgba[i + 2] !== b.rgba[i + 2])
      count++;
  return count;
}

// Takes pictures of the canvas until one passes check; that one is kept as
// name and returned. At the time-out the last is kept and the test fails.
async function waitForPicture(page, name, check, what) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const picture = await canvasPicture(page);
    if (check(picture)) {
      await canvasPicture(page, name);
      return picture;
    }
    if (Date.now() > deadline) {
      await canvasPicture(page, name);
      throw new Error(`timed out waiting for ${what} (see ${path.join(screenshots, name)})`);
    }
  }
}

// Waits until the program (the global Module's) has played count more ticks.
async function afterTicks(page, count) {
  const until = (await page.evaluate(() => Module._ticksPlayed())) + count;
  await page.waitForFunction((n) => Module._ticksPlayed() >= n, until, { polling: "raf", timeout });
}

// The title screen as the desktop draws it (tools/make-screenshots.sh); the
// page's differs only in the frame-rate read-out, in the top 24 rows.
function isDesktopTitle() {
  const desktopTitle = decodePng(fs.readFileSync(path.join(root, "docs/title.png")));
  return (picture) => differingPixels(picture, desktopTitle, 24) === 0;
}

module.exports = {
  root, site, screenshots, timeout, serveFolder, quietBrowser, softwareWebGL, launch, withBrowser,
  canvasPicture, countPixels, differingPixels, waitForPicture, afterTicks, isDesktopTitle,
};
