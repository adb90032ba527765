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
const zlib = require("zlib");
const { chromium } = require("playwright-core");

const root = path.resolve(__dirname, "../..");
const site = path.resolve(process.argv[2] || path.join(root, "build-web/site"));
const screenshots = path.resolve(process.argv[3] || path.join(root, "build-web/screenshots"));
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";

// Generous: SwiftShader draws on a shared, busy processor.
const timeout = 60000;

const contentTypes = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".txt": "text/plain", ".json": "application/json",
  ".png": "image/png", ".webmanifest": "application/manifest+json", ".gz": "application/gzip",
};

// Serves the folder's files on a free port of 127.0.0.1 as a plain static
// server does (with Last-Modified, answering If-Modified-Since with 304); a
// folder's address serves its index.html, unless pages holds the HTML for
// that address. options.encoding makes it a server that compresses:
// "gzip" compresses every response on the fly (Content-Encoding: gzip);
// "gz-files" sends each NAME.gz as the gzip encoding of NAME, as a server
// told that .gz is an encoding does. Resolves to the server, its address,
// bytesSent() (every byte written to its connections so far: what went over
// the wire) and stop(), which ends every connection, as a network gone.
function serveFolder(folder, pages = {}, options = {}) {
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
    const modified = new Date(Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000);
    const since = Date.parse(request.headers["if-modified-since"] || "");
    if (since >= modified.getTime()) {
      response.writeHead(304);
      response.end();
      return;
    }
    const headers = {
      "Content-Type": contentTypes[path.extname(file)] || "application/octet-stream",
      "Last-Modified": modified.toUTCString(),
    };
    let body = fs.createReadStream(file);
    if (options.encoding === "gzip") {
      headers["Content-Encoding"] = "gzip";
      body = body.pipe(zlib.createGzip());
    } else if (options.encoding === "gz-files" && file.endsWith(".gz")) {
      headers["Content-Encoding"] = "gzip";
      headers["Content-Type"] = contentTypes[path.extname(file.slice(0, -3))] ||
        "application/octet-stream";
    }
    response.writeHead(200, headers);
    body.pipe(response);
  });
  const sockets = new Set();
  let closedBytes = 0;
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  const bytesSent = () =>
    [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, closedBytes);
  const stop = () => {
    server.close();
    for (const socket of sockets) socket.destroy();
  };
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
    resolve({ server, address: `http://127.0.0.1:${server.address().port}/`, bytesSent, stop })));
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

// Waits until the game plays its title screen: the program has played a
// tick and the canvas shows the title's lines (over 1,000 lit pixels), and
// saves the canvas as shot (a file name in SCREENSHOTS) when given.
async function waitForTitle(page, shot) {
  const { decodePng } = require("./png.js");
  // The program's exports are there before its runtime, when they throw.
  await page.waitForFunction(() => {
    try {
      return Module._ticksPlayed() > 0;
    } catch (error) {
      return false;
    }
  }, null, { polling: 100, timeout });
  const deadline = Date.now() + timeout;
  for (;;) {
    const png = await page.locator("#canvas").screenshot();
    const { rgba } = decodePng(png);
    let lit = 0;
    for (let i = 0; i < rgba.length; i += 4) if (rgba[i] + rgba[i + 1] + rgba[i + 2] > 60) lit++;
    if (lit > 1000) {
      if (shot) fs.writeFileSync(path.join(screenshots, shot), png);
      return;
    }
    if (Date.now() > deadline) throw new Error(`no title screen on the canvas (${lit} lit pixels)`);
  }
}

// The link the tests load the site over when slow: 1.6 Mbit/s each way and
// 100 ms of latency (Chrome's DevTools protocol throttles the page).
const slowLink = { offline: false, latency: 100, downloadThroughput: 1.6e6 / 8,
  uploadThroughput: 1.6e6 / 8 };

// Puts the page on the link, and counts the bytes of every response it
// fetches as they came over the wire (after the server's compression):
// resolves to a function that returns the count so far.
async function watchNetwork(page, link) {
  const session = await page.context().newCDPSession(page);
  await session.send("Network.enable");
  if (link) await session.send("Network.emulateNetworkConditions", link);
  let bytes = 0;
  session.on("Network.loadingFinished", (event) => { bytes += event.encodedDataLength; });
  return () => bytes;
}

// Packs the loaded files of a site folder and lists them in its site.json
// again, as tools/pack-web-site.sh does, after a file of it was changed.
function listSite(folder) {
  require("child_process").execFileSync("python3", [path.join(root, "tools/list-web-site.py"), folder]);
}

module.exports = {
  root, site, screenshots, timeout, serveFolder, quietBrowser, softwareWebGL, launch, withBrowser,
  waitForTitle, slowLink, watchNetwork, listSite,
};
