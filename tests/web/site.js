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

module.exports = {
  root, site, screenshots, timeout, serveFolder, quietBrowser, softwareWebGL, launch, withBrowser,
};
