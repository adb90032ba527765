"use strict";
// What every browser test of the page shares: where the site and the
// screenshots are, a static server for a folder, Debian's Chromium as this
// machine can run it, and a recorder of the page's sound.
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
    const audio = AL.currentCtx.audioCtx;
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
    AL.currentCtx.gain.connect(recorder);
    // Pulled by the output like any node on the way to it; it writes silence.
    recorder.connect(audio.destination);
  }, soundWindowMs);
}

// A level in dB below full scale, from a mean square.
const dbfs = (meanSquare) => 10 * Math.log10(meanSquare + 1e-12);

module.exports = {
  root, site, screenshots, timeout, serveFolder, quietBrowser, softwareWebGL, launch, withBrowser,
  soundWindowMs, recordSound, dbfs,
};
