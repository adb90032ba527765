// The on-screen controls, for a device that is touched or has nothing but a
// touch screen. Each control names its key by KeyboardEvent.code (data-code),
// and the program holds that key as the keyboard would. The keys held are
// worked out again from every finger on the screen at each touch event, so a
// finger sliding from one control to the next lets go of the first key and
// holds the second, and a finger lifted or slid off the controls lets go of
// its key.

import { game, touchKey } from "./game.js";
import { fitCanvas } from "./layout.js";
import { setCoverText, showTouchHelp } from "./panels.js";

let heldControls = [];

function controlUnder(touch) {
  const element = document.elementFromPoint(touch.clientX, touch.clientY);
  return (element && element.closest(".touch-controls .key")) || null;
}

function holdControl(control, down) {
  control.classList.toggle("held", down);
  touchKey(control.dataset.code, down);
}

function followFingers(event) {
  // No scrolling, zooming or mouse events made up from the touches.
  if (event.cancelable) event.preventDefault();
  const held = [];
  for (const touch of event.touches) {
    const control = controlUnder(touch);
    if (control && !held.includes(control)) held.push(control);
  }
  for (const control of heldControls) if (!held.includes(control)) holdControl(control, false);
  for (const control of held) if (!heldControls.includes(control)) holdControl(control, true);
  heldControls = held;
}

function showTouchControls() {
  if (document.body.classList.contains("touch")) return;
  document.body.classList.add("touch");
  if (!game.wanted) setCoverText("Tap to play");
  showTouchHelp();
  fitCanvas();
}

// Listens to the controls' fingers; shows the controls at the first touch,
// or at once where there is no fine pointer and nothing hovers.
export function setUpTouchControls() {
  for (const id of ["touch-left", "touch-right"])
    for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"])
      document.getElementById(id).addEventListener(type, followFingers, { passive: false });
  window.addEventListener("touchstart", showTouchControls, { passive: true });
  const finePointer = window.matchMedia("(any-pointer: fine)").matches;
  const anyHover = window.matchMedia("(any-hover: hover)").matches;
  if (!finePointer && !anyHover) showTouchControls();
}
