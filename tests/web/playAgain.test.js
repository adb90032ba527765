"use strict";
// "Play again" on the ended panel starts the program anew on the same page:
// no reload and no fetch, no click on the cover, the sound allowed at once,
// straight to the title screen. Three times in a row, nothing piles up: at
// most one AudioContext open, the canvas keeps its one WebGL context, the
// listeners on the window, the document and the canvas are as many after
// every end, every ended instance is collected, and the JavaScript heap
// stays within a bound. Escape ends every instance as it ends the first.
//
// Usage: node playAgain.test.js [SITE] [SCREENSHOTS]   (as smoke.test.js)

const test = require("node:test");
const assert = require("node:assert");
const path = require("path");
const {
  screenshots, timeout, serveSiteForCases, withBrowser, openPage, waitForPicture, afterTicks,
  isDesktopTitle,
} = require("./site.js");

// The site served for these cases, its list of files checked first.
const served = serveSiteForCases();

// In the page before its scripts: counts the AudioContexts made and closed,
// and keeps every distinct WebGL context that a canvas hands out.
function countContexts() {
  window.audioContexts = { made: 0, closed: 0 };
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...options) {
      super(...options);
      window.audioContexts.made++;
    }
  };
  const close = Original.prototype.close;
  Original.prototype.close = function closeCounted() {
    window.audioContexts.closed++;
    return close.call(this);
  };
  window.webglContexts = new Set();
  window.webglRequests = 0;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function getContextCounted(type, ...options) {
    const context = getContext.call(this, type, ...options);
    if (/webgl/.test(type)) {
      window.webglRequests++;
      if (context) window.webglContexts.add(context);
    }
    return context;
  };
  // Weak references to each instance's Module object and its WebAssembly memory.
  window.instances = [];
}

const openAudioContexts = (page) =>
  page.evaluate(() => window.audioContexts.made - window.audioContexts.closed);

// The listeners on the window, the document and the canvas, by type.
async function listeners(cdp) {
  const counts = {};
  for (const target of ["window", "document", "document.getElementById('canvas')"]) {
    const { result } = await cdp.send("Runtime.evaluate", { expression: target, objectGroup: "count" });
    const found = await cdp.send("DOMDebugger.getEventListeners", { objectId: result.objectId });
    for (const listener of found.listeners) {
      const key = `${target.replace(/.*'(\w+)'.*/, "$1")} ${listener.type}`;
      counts[key] = (counts[key] || 0) + 1;
    }
  }
  await cdp.send("Runtime.releaseObjectGroup", { objectGroup: "count" });
  return counts;
}

// The heap after a full collection, in bytes: the JavaScript objects, and the
// memory behind array buffers (the program's memory is one).
async function heapAfterCollection(cdp) {
  await cdp.send("HeapProfiler.collectGarbage");
  const usage = await cdp.send("Runtime.getHeapUsage");
  return { used: usage.usedSize, backing: usage.backingStorageSize };
}

const megabytes = (bytes) => (bytes / 1048576).toFixed(2);

test("Play again three times: the title each time, one AudioContext and one WebGL context at most, every old instance collected, Escape ends each", () => withBrowser(async (browser) => {
  const { context, page, problems: { pageErrors } } =
    await openPage(browser, { initScript: countContexts });
  const lines = [];
  const fetched = [];
  page.on("console", (message) => lines.push(message.text()));
  page.on("request", (request) => fetched.push(new URL(request.url()).pathname));
  await page.goto(served.address);
  await page.evaluate(() => { window.samePage = true; });
  const cdp = await context.newCDPSession(page);
  await cdp.send("HeapProfiler.enable");

  const isTitle = isDesktopTitle();
  // Waits for the title of the instance that plays, its ticks running and
  // its sound allowed, then ends it with Escape.
  async function playTitleThenEscape(round) {
    const shot = round === 0 ? "play-again-first-title.png" : `play-again-${round}-title.png`;
    await waitForPicture(page, shot, isTitle, `the title screen of round ${round}`);
    await afterTicks(page, 10);
    await page.waitForFunction(() => Module.AL.currentCtx.audioCtx.state === "running", null,
      { timeout });
    assert.strictEqual(await openAudioContexts(page), 1, `round ${round}: AudioContexts open`);
    assert.strictEqual(await page.evaluate(() => window.webglContexts.size), 1,
      `round ${round}: WebGL contexts`);
    assert.strictEqual(await page.evaluate(() => window.webglRequests), round + 1);
    await page.evaluate(() => {
      // The program's exports have short names: the memory is the one Memory.
      const memory = Object.values(Module.asm).find((value) => value instanceof WebAssembly.Memory);
      window.instances.push([new WeakRef(Module), new WeakRef(memory)]);
    });
    if (round === 3) await page.screenshot({ path: path.join(screenshots, "play-again-3-page.png") });

    const goodbye = page.waitForEvent("console", { predicate: (m) => m.text() === "goodbye", timeout });
    await page.keyboard.press("Escape");
    await goodbye;
    await page.locator("#ended").waitFor({ state: "visible", timeout });
    assert.strictEqual(await openAudioContexts(page), 0, `round ${round}: the AudioContext stays open`);
  }

  await page.click("#cover");
  await playTitleThenEscape(0);
  await page.screenshot({ path: path.join(screenshots, "play-again-ended.png") });
  const heaps = [await heapAfterCollection(cdp)];
  const firstListeners = await listeners(cdp);

  for (let round = 1; round <= 3; round++) {
    await page.getByRole("button", { name: "Play again" }).click();
    await playTitleThenEscape(round);
    heaps.push(await heapAfterCollection(cdp));
    assert.deepStrictEqual(await listeners(cdp), firstListeners, `round ${round}: listeners`);
    // Every instance but the last, which the page still holds, is gone, its
    // memory too.
    const alive = await page.evaluate(() =>
      window.instances.map((held) => held.map((reference) => reference.deref() !== undefined)));
    assert.deepStrictEqual(alive, [...Array(round).fill([false, false]), [true, true]],
      `round ${round}: instances alive, [Module, memory]`);
  }

  const memory = await page.evaluate(() =>
    Object.values(Module.asm).find((value) => value instanceof WebAssembly.Memory).buffer.byteLength);
  console.log("heap after each end, after a full collection (MB): JavaScript " +
    heaps.map((heap) => megabytes(heap.used)).join(", ") + "; array buffers " +
    heaps.map((heap) => megabytes(heap.backing)).join(", ") +
    `; the last instance's WebAssembly memory ${megabytes(memory)}`);
  // Measured here: the JavaScript heap after an end comes to about 2.5 MB and
  // grows by 0.15 MB over the three Play agains, most of it at the first; an
  // ended instance kept alive adds 0.4 to 0.5 MB to it (and its WebAssembly
  // memory, which these figures leave out: the weak references above see
  // it). The array buffers are the page's fetched files, which every
  // instance shares: a copy of the data package would add 1.3 MB.
  const grown = heaps[3].used - heaps[0].used;
  assert.ok(grown < 0.35 * 1048576,
    `the JavaScript heap grew by ${megabytes(grown)} MB over three Play agains`);
  const grownBacking = heaps[3].backing - heaps[0].backing;
  assert.ok(grownBacking < 1048576,
    `array buffers grew by ${megabytes(grownBacking)} MB over three Play agains`);

  // The same page all along: nothing fetched again, no reload.
  assert.strictEqual(await page.evaluate(() => window.samePage), true, "the page was reloaded");
  // The program comes packed where the browser can unpack it, else whole.
  assert.strictEqual(fetched.filter((name) => /\/drenchwick\.wasm(\.gz)?$/.test(name)).length, 1);
  assert.strictEqual(lines.filter((line) => line === "goodbye").length, 4);
  assert.deepStrictEqual(pageErrors, []);
}));
