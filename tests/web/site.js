"use strict";
// What every browser test of the page shares: where the build folders are
// (CMakePresets.json says), the site and its list of files (site.json), a
// static server for a folder, Debian's Chromium as this machine can run it,
// the page's errors gathered, and the game played as a person would: the
// canvas's pictures, the ticks, the fireman's position, and one walk to the
// first hydrant, the hose mounted and water fired, by any input method.
// bench/firstFrame.bench.js and bench/loading.bench.js use it too, the only
// files outside tests/ that use one under it: the page is timed with the
// tests' server, browser and npm packages rather than a second copy of them.
//
// A picture of the canvas is the element's screenshot, panels included: a
// case takes the game's first picture only once the cover has gone.
//
// A test is run as: node NAME.test.js [SITE] [SCREENSHOTS]
//   SITE         the folder tools/make-web.sh makes (site/ in the web preset's folder)
//   SCREENSHOTS  where the pictures of each step go (screenshots/ beside it)

const assert = require("node:assert");
const crypto = require("crypto");
const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require("playwright-core");
const { decodePng } = require("./png.js");
const pixels = require("./pixels.js");
const { countPixels, lit, water, differingPixels } = pixels;

const root = path.resolve(__dirname, "../..");

// The build folder of a configure preset of CMakePresets.json.
function presetFolder(name) {
  const presets = JSON.parse(fs.readFileSync(path.join(root, "CMakePresets.json"), "utf8"));
  const preset = presets.configurePresets.find((p) => p.name === name);
  if (!preset || !preset.binaryDir) throw new Error(`CMakePresets.json has no preset ${name} with a binaryDir`);
  return path.resolve(preset.binaryDir.replace("${sourceDir}", root));
}

const webBuild = presetFolder("web");
const site = path.resolve(process.argv[2] || path.join(webBuild, "site"));
const screenshots = path.resolve(process.argv[3] || path.join(webBuild, "screenshots"));
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";

// Generous: SwiftShader draws on a shared, busy processor.
const timeout = 60000;

// The site's list of its files (tools/pack-web-site.sh writes it).
function readSiteList(folder) {
  const file = path.join(folder, "site.json");
  if (!fs.existsSync(file)) throw new Error(`${file} is missing: run tools/make-web.sh`);
  return JSON.parse(fs.readFileSync(file, "utf8")).files;
}

// Checks that site.json lists every file of the folder (a packed copy beside
// the file it packs), each with its size and SHA-256, the program's files among them, and returns the list.
function checkSiteList(folder) {
  const files = readSiteList(folder);
  // Every file as it lies in the folder: each listed one and its packed copy.
  const copies = files.flatMap((file) => (file.gzip ? [file, file.gzip] : [file]));
  const onDisk = fs.readdirSync(folder).filter((name) => name !== "site.json" &&
    fs.statSync(path.join(folder, name)).isFile());
  assert.deepStrictEqual(copies.map((file) => file.name).sort(), onDisk.sort(),
    `site.json does not list the files of ${folder}`);
  for (const file of copies) {
    const bytes = fs.readFileSync(path.join(folder, file.name));
    assert.strictEqual(file.size, bytes.length, `the size of ${file.name} in site.json`);
    assert.strictEqual(file.sha256, crypto.createHash("sha256").update(bytes).digest("hex"),
      `the SHA-256 of ${file.name} in site.json`);
  }
  for (const name of ["index.html", "main.js", "drenchwick.js", "drenchwick.wasm", "drenchwick.data"])
    assert.ok(files.some((file) => file.name === name), `site.json does not list ${name}`);
  return files;
}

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

// For a test file's cases: before them the site's list is checked and the
// site served; after them the server stops. The returned object gets the
// address (and the list, files) once the cases run.
function serveSiteForCases() {
  const test = require("node:test");
  const served = {};
  test.before(async () => {
    served.files = checkSiteList(site);
    fs.mkdirSync(screenshots, { recursive: true });
    Object.assign(served, await serveFolder(site));
  });
  test.after(() => served.server && served.server.close());
  return served;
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

// Gathers what goes wrong in the page from now on: uncaught errors, console
// errors and requests answered with an error status. assertNone checks that
// there was none of any ({ requests: false }: of the first two).
function collectPageErrors(page) {
  const found = { pageErrors: [], consoleErrors: [], failedRequests: [] };
  page.on("pageerror", (error) => found.pageErrors.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error") found.consoleErrors.push(message.text());
  });
  page.on("response", (response) => {
    if (response.status() >= 400) found.failedRequests.push(`${response.status()} for ${response.url()}`);
  });
  found.assertNone = ({ requests = true } = {}) => assert.deepStrictEqual(
    [...found.pageErrors.map((e) => `page error: ${e}`),
      ...found.consoleErrors.map((e) => `console error: ${e}`),
      ...(requests ? found.failedRequests : [])], []);
  return found;
}

// The canvas as the page shows it, saved in the screenshots as name if given.
async function canvasPicture(page, name) {
  const png = await page.locator("#canvas").screenshot();
  if (name) fs.writeFileSync(path.join(screenshots, name), png);
  return decodePng(png);
}

// Takes pictures of the canvas until one passes the check; the last is saved.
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
      assert.fail(`timed out waiting for ${what} (see ${path.join(screenshots, name)})`);
    }
  }
}

// Waits until the game has played count more ticks.
async function afterTicks(page, count) {
  const until = (await page.evaluate(() => Module._ticksPlayed())) + count;
  await page.waitForFunction((n) => Module._ticksPlayed() >= n, until, { polling: "raf", timeout });
}

// Where the fireman stands, [x, y].
function playerPosition(page) {
  return page.evaluate(() => [Module._playerX(), Module._playerY()]);
}

// How far the fireman walks in the given ticks, [x, y], counted from two
// ticks after the call, so that whatever the test changed just before has
// reached a snapshot.
async function stride(page, ticks = 20) {
  await afterTicks(page, 2);
  const from = await playerPosition(page);
  await afterTicks(page, ticks);
  const to = await playerPosition(page);
  return [to[0] - from[0], to[1] - from[1]];
}

// Opens a page in a fresh context of the browser (options: the context's),
// with initScript run before the page's scripts if given. The page's errors
// gather in problems (collectPageErrors), which each case checks at its end.
async function openPage(browser, { options = { viewport: { width: 900, height: 600 } },
  initScript } = {}) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const problems = collectPageErrors(page);
  if (initScript) await page.addInitScript(initScript);
  return { context, page, problems };
}

// Opens the page at address (openPage), clicks or taps its cover and waits
// for the title screen (waitForTitle, saved as shot).
async function openGame(browser, address, { options, initScript, tap = false, shot } = {}) {
  const opened = await openPage(browser, { options, initScript });
  const { page } = opened;
  await page.goto(address);
  if (tap) await page.tap("#cover");
  else await page.click("#cover");
  return { ...opened, title: await waitForTitle(page, shot) };
}

// Waits until the game plays its title screen, and saves the canvas as shot
// (a file name in SCREENSHOTS) when given; resolves to its picture. The cover
// (its lines lit over the picture) and then the program's loading screen
// show before it: the page takes the cover away once the program starts, and
// the program's first tick draws the title, so the picture is looked at only
// once both have said so.
async function waitForTitle(page, shot) {
  await page.locator("#cover").waitFor({ state: "hidden", timeout });
  // The program's exports are there before its runtime, when they throw.
  await page.waitForFunction(() => {
    try {
      return Module._ticksPlayed() > 0;
    } catch (error) {
      return false;
    }
  }, null, { polling: 100, timeout });
  return waitForPicture(page, shot, (p) => countPixels(p, lit) > 1000, "the title screen");
}

// The game's keys by KeyboardEvent.code, with the scan codes the program's
// snapshot knows them by (ie::ScanCode).
const scanCodes = {
  ArrowUp: 200, ArrowDown: 208, ArrowLeft: 203, ArrowRight: 205, KeyA: 30, KeyS: 31, Space: 57,
};

// The game's keys that the program's current snapshot holds, sorted.
function heldKeys(page) {
  return page.evaluate((codes) =>
    Object.keys(codes).filter((code) => Module._keyHeld(codes[code])).sort(), scanCodes);
}

// Waits until the program's snapshot holds exactly the keys (by
// KeyboardEvent.code), and checks that it keeps holding them, no more and no
// fewer, for the next ticks ticks. The snapshot is taken at every tick
// whatever the game then does with the keys, so this holds however many
// ticks the test's steps take: it tells that an input reached the game (or
// was let go) without a verdict that the game's course (a zombie in the way
// or a game lost) can spoil. page may be a frame.
async function expectHeld(page, keys, what, ticks = 10) {
  const wanted = [...keys].sort().join(" ") || "none";
  const fault = await page.evaluate(([codes, wanted, ticks, limit]) => new Promise((resolve) => {
    const held = () =>
      Object.keys(codes).filter((code) => Module._keyHeld(codes[code])).sort().join(" ") || "none";
    const deadline = performance.now() + limit;
    let until = null;
    const look = () => {
      const now = held();
      if (until === null && now === wanted) until = Module._ticksPlayed() + ticks;
      if (until === null && performance.now() > deadline)
        return resolve(`the snapshot held ${now}, never ${wanted}`);
      if (until !== null && now !== wanted)
        return resolve(`the snapshot held ${wanted}, then ${now} at tick ${Module._ticksPlayed()}`);
      if (until !== null && Module._ticksPlayed() >= until) return resolve("");
      requestAnimationFrame(look);
    };
    look();
  }), [scanCodes, wanted, ticks, timeout]);
  assert.strictEqual(fault, "", `${what}: ${fault}`);
}

// An input method as the walk below uses it: hold(action) and release(action)
// for "start", "left", "right", "up", "mount" and "fire"; name prefixes the
// screenshots. The keyboard's holds a key down from the key down to the key
// up; the snapshot of every tick between sees it.
const keyOfAction = {
  start: "Space", left: "ArrowLeft", right: "ArrowRight", up: "ArrowUp", mount: "KeyA", fire: "KeyS",
};
function keyboard(page) {
  return {
    name: "keys",
    hold: (action) => page.keyboard.down(keyOfAction[action]),
    release: (action) => page.keyboard.up(keyOfAction[action]),
  };
}

// Holds the method's start until the game's snapshot has seen it, and waits
// for the street: the title goes at SPACE, at any speed.
async function startGame(page, title, shot, method = keyboard(page)) {
  await method.hold("start");
  await expectHeld(page, ["Space"], `${method.name || "keys"}: start held`, 1);
  await method.release("start");
  return waitForPicture(page, shot, (p) => differingPixels(p, title) > 5000, "the street");
}

// From where the fireman stands at the start of the street (start, [x, y],
// when he has moved since; where he stands now if not) to the first hydrant
// by the method's arrows, then its mount and fire held and let go. The
// hydrant stands 60 pixels left of and 20 above the start: he walks left (a
// pixel a tick) until 56 left of the start, then up, which the hydrant stops
// 5 below it. The walk is judged by where he stands, right after the street
// came, long before the first zombie can reach him (about nine seconds of
// play). Mount and fire are judged by the game's snapshot alone (each held
// on its own, then let go): whether the hose mounts, how long that takes and
// what the water hits are the game's rules, which the recorded runs prove
// frame by frame (tests/replays, also under Node.js), and which a zombie that
// came while a busy machine held the test up would spoil here.
async function walkMountFire(page, method, start) {
  const [startX, startY] = start || await playerPosition(page);
  await method.hold("left");
  await page.waitForFunction((x) => Module._playerX() <= x, startX - 56, { polling: "raf", timeout })
    .catch(async () => assert.fail(`${method.name}: left held walked from ${startX} only to ` +
      `${(await playerPosition(page))[0]}`));
  await method.release("left");
  await method.hold("up");
  await page.waitForFunction((y) => Module._playerY() <= y, startY - 10, { polling: "raf", timeout })
    .catch(async () => assert.fail(`${method.name}: up held walked from ${startY} only to ` +
      `${(await playerPosition(page))[1]}`));
  await method.release("up");
  await expectHeld(page, [], `${method.name}: the arrows let go`);
  const [x, y] = await playerPosition(page);
  await canvasPicture(page, `${method.name}-walked.png`);
  assert.ok(x <= startX - 50 && y <= startY - 10,
    `${method.name}: walked from ${startX}, ${startY} to ${x}, ${y}, not to the hydrant`);

  for (const [action, code] of [["mount", "KeyA"], ["fire", "KeyS"]]) {
    await method.hold(action);
    await expectHeld(page, [code], `${method.name}: ${action} held`);
    await canvasPicture(page, `${method.name}-${action}.png`);
    await method.release(action);
    await expectHeld(page, [], `${method.name}: ${action} let go`);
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

// One way to a site with changes: the built site copied into folder (a
// fresh one in the system's temporary folder if not given), then changed by
// change(folder), with its site.json made again when list is set (a file the
// loader fetches changed). Resolves to the folder; remove it with removeSite.
function copySite(change, { folder, list = false } = {}) {
  const copy = folder || fs.mkdtempSync(path.join(require("os").tmpdir(), "drenchwick-site-"));
  fs.cpSync(site, copy, { recursive: true });
  if (change) change(copy);
  if (list) listSite(copy);
  return copy;
}

function removeSite(folder) {
  fs.rmSync(folder, { recursive: true, force: true });
}

// Records what the game's sound plays: the output of Emscripten's OpenAL (its
// master gain node) tapped by an AudioWorklet, which runs on the audio
// thread, so nothing is lost while the page's own thread is busy, and which
// hears the graph with --mute-audio too. For every soundWindowMs of output
// the page keeps its loudest sample (window.soundRecord.peaks) and its mean
// square (.meanSquares), both over the channels; .startTime is the audio
// clock (AudioContext.currentTime) at the first window's start and
// .windowSeconds a window's exact length. Call it once the game's sound
// engine is made.
const soundWindowMs = 5;
function recordSound(page) {
  return page.evaluate(async (windowMs) => {
    const processor = `registerProcessor("sound-recorder", class extends AudioWorkletProcessor {
      constructor() {
        super();
        this.size = Math.round(sampleRate * ${windowMs} / 1000);
        this.filled = 0;
        this.peak = 0;
        this.sum = 0;
        this.windows = [];
        this.startTime = null;
      }
      process(inputs) {
        if (this.startTime === null) this.startTime = currentTime;
        // An input with nothing playing into it has no channels: silence.
        const channels = inputs[0];
        const frames = channels.length ? channels[0].length : 128;
        for (let i = 0; i < frames; i++) {
          for (const channel of channels) {
            this.peak = Math.max(this.peak, Math.abs(channel[i]));
            this.sum += channel[i] * channel[i] / channels.length;
          }
          if (++this.filled === this.size) {
            this.windows.push(this.peak, this.sum / this.size);
            this.filled = this.peak = this.sum = 0;
          }
        }
        if (this.windows.length >= 40) {
          this.port.postMessage({
            startTime: this.startTime, windowSeconds: this.size / sampleRate, windows: this.windows,
          });
          this.windows = [];
        }
        return true;
      }
    });`;
    const audio = Module.AL.currentCtx.audioCtx;
    const module = URL.createObjectURL(new Blob([processor], { type: "text/javascript" }));
    await audio.audioWorklet.addModule(module);
    const recorder = new AudioWorkletNode(audio, "sound-recorder");
    window.soundRecord = { startTime: null, windowSeconds: null, peaks: [], meanSquares: [] };
    recorder.port.onmessage = ({ data }) => {
      window.soundRecord.startTime = data.startTime;
      window.soundRecord.windowSeconds = data.windowSeconds;
      for (let i = 0; i < data.windows.length; i += 2) {
        window.soundRecord.peaks.push(data.windows[i]);
        window.soundRecord.meanSquares.push(data.windows[i + 1]);
      }
    };
    Module.AL.currentCtx.gain.connect(recorder);
    // Pulled by the output like any node on the way to it; it writes silence.
    recorder.connect(audio.destination);
  }, soundWindowMs);
}

// A level in dB below full scale, from a mean square.
const dbfs = (meanSquare) => 10 * Math.log10(meanSquare + 1e-12);

module.exports = {
  root, site, screenshots, timeout, presetFolder, readSiteList, checkSiteList, serveFolder,
  serveSiteForCases, quietBrowser, softwareWebGL, launch, withBrowser, collectPageErrors,
  ...pixels, canvasPicture, waitForPicture, afterTicks, playerPosition, stride, openPage, openGame,
  scanCodes, heldKeys, expectHeld, keyboard, startGame, walkMountFire, waitForTitle, slowLink,
  watchNetwork, listSite, copySite, removeSite, soundWindowMs, recordSound, dbfs,
};
