"use strict";
// The page plays in WebKit, Safari's engine: Debian's WebKitGTK MiniBrowser,
// driven by Selenium through WebKitWebDriver, which the test starts on a free
// port. MiniBrowser has no headless mode: it runs under an X server
// (fixtures/with-xserver.sh); without one the new-session request hangs
// rather than fails, so it has a time-out. The steps are otherEngines.js's
// smoke case.
//
// Usage: with-xserver.sh node webkit.test.js [SITE] [SCREENSHOTS]   (as smoke.test.js)
//   WEBKIT_WEBDRIVER  the driver (/usr/bin/WebKitWebDriver)
//   MINIBROWSER       the browser (/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser)

const test = require("node:test");
const assert = require("node:assert");
const http = require("http");
const { Builder, By, Key } = require("selenium-webdriver");
const { site, timeout, serveFolder } = require("./site.js");
const { playSmoke, waitFor, freePort, startProgram, within } = require("./otherEngines.js");

const driverPath = process.env.WEBKIT_WEBDRIVER || "/usr/bin/WebKitWebDriver";
const miniBrowserPath = process.env.MINIBROWSER ||
  "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

const webDriverKeys = { Space: Key.SPACE, ArrowRight: Key.ARROW_RIGHT, Escape: Key.ESCAPE };

// Whether the address answers a GET with 200.
const answers = (url) => new Promise((resolve) => {
  http.get(url, (response) => {
    response.resume();
    resolve(response.statusCode === 200);
  }).on("error", () => resolve(false));
});

// Starts WebKitWebDriver and waits until it answers.
async function startDriver() {
  const port = await freePort();
  const driver = startProgram(driverPath, [`--port=${port}`]);
  const address = `http://127.0.0.1:${port}`;
  try {
    await waitFor(async () => {
      assert.strictEqual(driver.child.exitCode, null, `WebKitWebDriver ended: ${driver.output()}`);
      return answers(`${address}/status`);
    }, "WebKitWebDriver to answer");
  } catch (error) {
    await driver.stop();
    throw error;
  }
  return { driver, address };
}

test("the page plays in WebKit: title, sound, SPACE, a walk and Escape", async () => {
  assert.ok(process.env.DISPLAY, "no X server: run under fixtures/with-xserver.sh");
  const { server, address } = await serveFolder(site);
  let webDriver, browser;
  try {
    webDriver = await startDriver();
    browser = await within(new Builder().usingServer(webDriver.address).withCapabilities({
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: miniBrowserPath, args: ["--automation"] },
    }).build(), timeout, "MiniBrowser's start");
    await browser.manage().window().setRect({ x: 0, y: 0, width: 1000, height: 660 });
    // Each key's down and up are actions of their own: one action sequence
    // would send both within a millisecond, whatever came between.
    const key = (down, name) => {
      const actions = browser.actions({ async: true });
      return (down ? actions.keyDown(webDriverKeys[name]) : actions.keyUp(webDriverKeys[name]))
        .perform();
    };
    await playSmoke({
      open: (url) => browser.get(url),
      click: async (selector) => (await browser.findElement(By.css(selector))).click(),
      evaluate: (expression) => browser.executeScript(`return ${expression};`),
      keyDown: (name) => key(true, name),
      keyUp: (name) => key(false, name),
      canvasPng: async () =>
        Buffer.from(await (await browser.findElement(By.css("#canvas"))).takeScreenshot(), "base64"),
      pagePng: async () => Buffer.from(await browser.takeScreenshot(), "base64"),
    }, address, "webkit");
  } finally {
    if (browser) await browser.quit().catch(() => {});
    if (webDriver) await webDriver.driver.stop();
    server.close();
  }
});
