"use strict";
// The page plays in Firefox (Gecko): Debian's firefox-esr driven by Puppeteer
// over WebDriver BiDi, in a real window (headless Firefox draws no WebGL with
// software GL), so it runs under an X server: fixtures/with-xserver.sh. Its
// AudioContext only runs with a sound server to play to: a PulseAudio of the
// test's own with a null sink. The steps are otherEngines.js's smoke case.
//
// Usage: with-xserver.sh node firefox.test.js [SITE] [SCREENSHOTS]   (as smoke.test.js)
//   FIREFOX     the browser (/usr/bin/firefox-esr)
//   PULSEAUDIO  the sound server (/usr/bin/pulseaudio)

const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { site, timeout, serveFolder } = require("./site.js");
const { playSmoke, waitFor, startProgram } = require("./otherEngines.js");

const firefoxPath = process.env.FIREFOX || "/usr/bin/firefox-esr";
const pulseaudioPath = process.env.PULSEAUDIO || "/usr/bin/pulseaudio";

// Where PulseAudio's server and its clients keep their cookie and runtime
// links, which would otherwise go to the user's home and /tmp.
const pulseState = (folder) => ({
  PULSE_RUNTIME_PATH: folder, PULSE_STATE_PATH: folder, PULSE_COOKIE: path.join(folder, "cookie"),
});

// A PulseAudio that plays into nothing, answering on a socket in folder; its
// state and cookie stay in folder too, not in the user's home.
async function startSoundServer(folder) {
  const socket = path.join(folder, "native");
  const server = startProgram(pulseaudioPath, ["--daemonize=no", "-n", "--exit-idle-time=-1",
    "--use-pid-file=no", "--load=module-null-sink",
    `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`],
  { env: { ...process.env, ...pulseState(folder), HOME: folder, XDG_RUNTIME_DIR: folder,
    XDG_CONFIG_HOME: folder } });
  try {
    await waitFor(() => fs.existsSync(socket) || server.child.exitCode !== null,
      "PulseAudio's socket");
    assert.ok(fs.existsSync(socket), `PulseAudio ended: ${server.output()}`);
  } catch (error) {
    await server.stop();
    throw error;
  }
  return { server, address: `unix:${socket}` };
}

// WebDriver BiDi names a key by its value: the space bar is " ".
const bidiKey = (key) => (key === "Space" ? " " : key);

test("the page plays in Firefox: title, sound, SPACE, a walk and Escape", async () => {
  assert.ok(process.env.DISPLAY, "no X server: run under fixtures/with-xserver.sh");
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "drenchwick-firefox-"));
  const { server, address } = await serveFolder(site);
  let sound, browser;
  try {
    sound = await startSoundServer(folder);
    browser = await puppeteer.launch({
      browser: "firefox", executablePath: firefoxPath, headless: false, timeout,
      protocolTimeout: timeout, args: ["--width=900", "--height=700"],
      defaultViewport: { width: 900, height: 600 },
      env: { ...process.env, ...pulseState(folder), PULSE_SERVER: sound.address },
    });
    const page = (await browser.pages())[0] || await browser.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(`page error: ${error.message}`));
    page.on("console", (message) => {
      if (message.type() === "error") errors.push(`console error: ${message.text()}`);
    });
    await playSmoke({
      open: (url) => page.goto(url, { timeout }),
      click: (selector) => page.click(selector),
      evaluate: (expression) => page.evaluate(expression),
      keyDown: (key) => page.keyboard.down(bidiKey(key)),
      keyUp: (key) => page.keyboard.up(bidiKey(key)),
      canvasPng: async () => Buffer.from(await (await page.$("#canvas")).screenshot()),
      pagePng: async () => Buffer.from(await page.screenshot()),
    }, address, "firefox");
    assert.deepStrictEqual(errors, []);
  } finally {
    if (browser) await browser.close();
    if (sound) await sound.server.stop();
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
