"use strict";
// Game pads as the Gamepad API hands them over: a list of slots, any of which
// may be empty or hold a pad that is gone. A stand-in for navigator's pads
// lets the test plug, unplug and press. The standard layout plays as the
// desktop's pads do (Start is SPACE, the left stick and the D-pad walk, the
// south button is A, the right trigger S); a pad of another layout is left
// alone; pads are read only while the game has the focus.
//
// Usage: node pad.test.js [SITE] [SCREENSHOTS]   (as smoke.test.js)

const test = require("node:test");
const assert = require("node:assert");
const {
  serveSiteForCases, withBrowser, openGame, startGame, walkMountFire, afterTicks, expectHeld,
  canvasPicture, differingPixels,
} = require("./site.js");

const served = serveSiteForCases();

// In the page, before its scripts: pads in slots 0 (of no known layout) and
// 2 (standard, unplugged), slot 1 empty.
function gamepadStandIn() {
  const pad = (index, mapping) => ({
    id: `test pad ${index}`, index, connected: true, mapping, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
  });
  window.testPads = [pad(0, ""), null, pad(2, "standard")];
  window.testPads[2].connected = false;
  window.pressPadButton = (slot, button, down) => {
    window.testPads[slot].buttons[button] = { pressed: down, value: down ? 1 : 0 };
  };
  navigator.getGamepads = () =>
    window.testPads.map((p) => p && { ...p, timestamp: performance.now() });
}

// The pad in a slot, as an input method of the walk (site.js): the left
// stick walks, buttons by the standard layout's numbers.
function padInSlot(page, slot) {
  const setAxis = (axis, value) => page.evaluate(([s, a, v]) => {
    window.testPads[s].axes[a] = v;
  }, [slot, axis, value]);
  const setButton = (button, down) =>
    page.evaluate(([s, b, d]) => window.pressPadButton(s, b, d), [slot, button, down]);
  const stick = { left: [0, -1], right: [0, 1], up: [1, -1] };
  const button = { start: 9, mount: 0, fire: 7 };
  const set = (action, down) => (action in stick
    ? setAxis(stick[action][0], down ? stick[action][1] : 0) : setButton(button[action], down));
  return {
    name: "pad", setAxis, setButton,
    hold: (action) => set(action, true),
    release: (action) => set(action, false),
  };
}

test("game pads walk, hold A and S, let go when unplugged or out of focus, and two play side by side", () => withBrowser(async (browser) => {
  const { page, problems, title } =
    await openGame(browser, served.address, { initScript: gamepadStandIn, shot: "pad-title.png" });
  const pad = padInSlot(page, 0);

  // An unknown layout's button 9 could be anything: the game's snapshot
  // holds nothing, and the title stays.
  await pad.hold("start");
  await expectHeld(page, [], "a pad of unknown layout's button 9 held");
  await pad.release("start");
  await afterTicks(page, 5);
  assert.strictEqual(differingPixels(await canvasPicture(page, "pad-unknown.png"), title, 24), 0,
    "a pad of unknown layout started the game");

  await page.evaluate(() => { window.testPads[0].mapping = "standard"; });
  await startGame(page, title, "pad-street.png", pad);
  await walkMountFire(page, pad);

  // From here on each step is judged by the keys the game's snapshot holds
  // (what a pad hands over is what walks him), not by how far he walks:
  // after the walk a zombie may be in his way by then on a busy machine.
  // Unplugged with the stick still pushed: what it held is let go.
  await pad.hold("right");
  await expectHeld(page, ["ArrowRight"], "the stick held right");
  await page.evaluate(() => { window.testPads[0].connected = false; });
  await expectHeld(page, [], "an unplugged pad", 20);

  // The first pad back, idle; a second one two slots on (past an empty
  // slot) walks with its D-pad.
  await pad.release("right");
  await page.evaluate(() => {
    window.testPads[0].connected = true;
    window.testPads[2].connected = true;
  });
  await padInSlot(page, 2).setButton(14, true);
  await expectHeld(page, ["ArrowLeft"], "the second pad's D-pad held left", 20);

  // A click elsewhere on the page leaves the game the focus: the D-pad
  // still reaches it. The focus away from the page (the window's blur, as
  // when another window is clicked): the held D-pad is not read; the focus
  // back, it is again.
  await page.click("h1");
  await padInSlot(page, 2).setButton(14, false);
  await padInSlot(page, 2).setButton(15, true);
  await expectHeld(page, ["ArrowRight"], "after a click on the heading, the D-pad held right", 20);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
  await expectHeld(page, [], "the D-pad held while the page has no focus", 20);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
  await expectHeld(page, ["ArrowRight"], "back in focus, the D-pad held right", 20);
  problems.assertNone();
}));
