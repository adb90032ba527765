"use strict";
// The same frame on both: frame 200 of a recorded run drawn by the desktop's
// OpenGL engine in a real window (drenchwick-frame of the dev build, under a
// private Xvfb) and by the browser's WebGL engine on a test page in Debian's
// Chromium (the frame page of the web build), neither with the frame-rate
// text. Each channel of at least 99.9 % of the pixels may differ by 2 at most:
// the two draw the same quads through different rasterisers. The pictures
// and their difference (amplified) are kept as PPM files for a person to see.
//
// Usage: node sameFrame.test.js [FRAME_SITE] [SCREENSHOTS] [DEV_BUILD]
//   FRAME_SITE   frame-site/ in the web preset's folder: the page program and the packed gfx/
//   SCREENSHOTS  where the pictures go (screenshots/ beside it)
//   DEV_BUILD    the dev preset's build folder (CMakePresets.json says where),
//                which has tools/replay/drenchwick-frame

const test = require("node:test");
const assert = require("node:assert");
const { execFile } = require("child_process");
const fs = require("fs");
const path = require("path");
const { root, screenshots, timeout, presetFolder, serveFolder, withBrowser } = require("./site.js");

const site = path.resolve(process.argv[2] || path.join(presetFolder("web"), "frame-site"));
const devBuild = path.resolve(process.argv[4] || presetFolder("dev"));
const desktopFrame = path.join(devBuild, "tools/replay/drenchwick-frame");
const recordingPath = path.join(root, "tests/replays/shortRun.input");
const frame = 200;
const width = 640;
const height = 480;

// The page: the canvas, the packed images, the program; it prints a line once
// the program has started, and the test calls drawFrameForPage.
const page = `<!doctype html>
<canvas id="canvas" width="${width}" height="${height}"></canvas>
<script>var Module = { canvas: document.getElementById("canvas") };</script>
<script src="frame-data.js"></script>
<script src="frame.js"></script>`;

function writePpm(name, rgb) {
  const header = Buffer.from(`P6\n${width} ${height}\n255\n`);
  fs.writeFileSync(path.join(screenshots, name), Buffer.concat([header, rgb]));
}

// The pixels of a binary PPM as the desktop program writes it.
function readPpm(file) {
  const data = fs.readFileSync(file);
  const header = `P6\n${width} ${height}\n255\n`;
  assert.strictEqual(data.subarray(0, header.length).toString("latin1"), header, `${file}: not a ${width} x ${height} PPM`);
  return data.subarray(header.length);
}

// The desktop's frame, drawn by drenchwick-frame in the dev build folder (it
// opens ../gfx, and the build folder is one level below the root) under a
// private Xvfb.
function drawOnDesktop(out) {
  assert.ok(
    fs.existsSync(desktopFrame),
    `${desktopFrame} is missing: build the dev preset first (cmake --build --preset dev)`,
  );
  return new Promise((resolve, reject) => {
    execFile(
      "bash",
      [path.join(root, "fixtures/with-xserver.sh"), desktopFrame, recordingPath, String(frame), out],
      { cwd: devBuild, timeout },
      (error, stdout, stderr) => {
        if (error) reject(new Error(`drenchwick-frame failed: ${error.message}\n${stdout}${stderr}`));
        else resolve(readPpm(out));
      },
    );
  });
}

// The browser's frame, drawn by the frame page in Chromium with WebGL on SwiftShader.
async function drawInBrowser() {
  for (const file of ["frame.js", "frame.wasm", "frame.data", "frame-data.js"])
    assert.ok(fs.existsSync(path.join(site, file)), `${file} is missing in ${site}: build the web preset`);
  const { server, address } = await serveFolder(site, { "/": page });
  try {
    return await withBrowser(async (browser) => {
      const tab = await browser.newPage({ viewport: { width: 800, height: 600 } });
      const lines = [];
      tab.on("console", (message) => lines.push(message.text()));
      tab.on("pageerror", (error) => lines.push(`page error: ${error.message}`));
      const ready = tab.waitForEvent("console", {
        predicate: (message) => message.text() === "drenchwick-frame: ready",
        timeout,
      });
      await tab.goto(address);
      await ready;
      const recording = fs.readFileSync(recordingPath, "latin1");
      const base64 = await tab.evaluate(
        ({ recording, frame, size }) => {
          const address = Module.ccall("drawFrameForPage", "number", ["string", "number"], [recording, frame]);
          if (!address) return null;
          const bytes = Module.HEAPU8.subarray(address, address + size);
          let text = "";
          for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          return btoa(text);
        },
        { recording, frame, size: width * height * 3 },
      );
      assert.ok(base64, `the page drew no frame:\n${lines.join("\n")}`);
      return Buffer.from(base64, "base64");
    });
  } finally {
    server.close();
  }
}

test(`frame ${frame} of shortRun.input: the desktop's OpenGL and the browser's WebGL agree within 2 per channel`, async () => {
  fs.mkdirSync(screenshots, { recursive: true });
  const desktop = await drawOnDesktop(path.join(screenshots, "sameFrame-desktop.ppm"));
  const browser = await drawInBrowser();
  writePpm("sameFrame-browser.ppm", browser);
  assert.strictEqual(browser.length, desktop.length);

  // Not a black-on-black match: the street, its kerbs, the panels and the
  // fireman light a good part of the picture.
  let lit = 0;
  for (let i = 0; i < desktop.length; i += 3) if (desktop[i] + desktop[i + 1] + desktop[i + 2] > 60) lit++;
  const pixels = width * height;
  assert.ok(lit > pixels / 20, `only ${lit} of ${pixels} pixels are lit on the desktop's frame`);

  let largest = 0;
  let within = 0;
  const difference = Buffer.alloc(desktop.length);
  for (let i = 0; i < desktop.length; i += 3) {
    let pixelLargest = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(desktop[i + c] - browser[i + c]);
      pixelLargest = Math.max(pixelLargest, d);
      difference[i + c] = Math.min(255, d * 32);
    }
    largest = Math.max(largest, pixelLargest);
    if (pixelLargest <= 2) within++;
  }
  writePpm("sameFrame-difference.ppm", difference);
  const share = (100 * within) / pixels;
  console.log(
    `frame ${frame}: largest difference per channel ${largest}; ${within} of ${pixels} pixels ` +
      `(${share.toFixed(3)} %) within 2; ${lit} lit; pictures in ${screenshots}/sameFrame-*.ppm`,
  );
  assert.ok(
    within >= pixels * 0.999,
    `only ${share.toFixed(3)} % of the pixels are within 2 (largest difference ${largest}); ` +
      `see ${screenshots}/sameFrame-difference.ppm`,
  );
});
