"use strict";
// The site served on this machine and Debian's Chromium to open it, shared by
// the browser tests and the page's benchmark.

const fs = require("fs");
const http = require("http");
const path = require("path");
const { chromium } = require("playwright-core");

const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";

const contentTypes = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".txt": "text/plain",
};

// A static server for the site in folder on a free port of 127.0.0.1.
function serveSite(folder) {
  const site = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(site, name === "/" ? "index.html" : name);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {
      "Content-Type": contentTypes[path.extname(file)] || "application/octet-stream",
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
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

module.exports = { serveSite, quietBrowser, softwareWebGL, launch };
