// Where the picture goes on the page, reckoned in the display's own pixels
// (device pixels: 1.25 of them to a CSS pixel at 125 % scaling). The game's
// picture is 640 x 480; the program stretches it over the canvas's whole
// drawing buffer with nearest filtering, so a buffer of k * 640 x k * 480
// shows each of its pixels as a block of k x k.
//
// - Where the largest whole multiple k that fits takes at least four fifths
//   of the largest size that fits, the canvas is k * 640 x k * 480 device
//   pixels, buffer and box alike, on whole device pixels: shown as drawn.
// - Elsewhere (a laptop's window, a phone) the picture takes the largest size
//   that fits, still sharp: the buffer is the next whole multiple and the
//   browser shrinks it smoothly to the box, so every pixel keeps its hard
//   edges but for a blend at most one display pixel wide (sharp-bilinear).
//
// With the on-screen controls shown (body.touch) the picture leaves them a
// strip on either side, or, where that leaves it larger (a phone held
// upright), stands at the top across the width with the controls below it.
// The "Full screen" button puts the stage alone (picture, controls, panels)
// in full screen, where the same rules place it. Any change of the stage's
// size (a rotation, full screen, the controls appearing) or of the display's
// scaling places it again at once.

const canvas = document.getElementById("canvas");
const stage = document.getElementById("stage");
const pictureWidth = 640;
const pictureHeight = 480;
const controlsWidth = 160; // each strip beside the picture
const controlsHeight = 170; // the band below the picture: the pad and a margin
const wholeMultipleShare = 0.8;

// The largest scale of the picture in an area of width x height (any unit).
function fittingScale(width, height) {
  return Math.max(0, Math.min(width / pictureWidth, height / pictureHeight));
}

// The picture's size in device pixels in an area of that many device pixels,
// and the whole multiple its drawing buffer is.
function pictureSize(width, height) {
  const fit = fittingScale(width, height);
  const whole = Math.floor(fit);
  if (whole >= 1 && whole >= wholeMultipleShare * fit)
    return { width: whole * pictureWidth, height: whole * pictureHeight, multiple: whole, exact: true };
  const shownWidth = Math.max(1, Math.floor(pictureWidth * fit));
  return {
    width: shownWidth,
    height: Math.max(1, Math.round((shownWidth * pictureHeight) / pictureWidth)),
    multiple: Math.max(1, Math.ceil(fit)),
    exact: false,
  };
}

// Sizes and places the canvas in the stage as it is now.
export function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const box = stage.getBoundingClientRect();
  // The picture's area in the stage, CSS pixels.
  let area = { x: 0, y: 0, width: box.width, height: box.height };
  let below = false;
  if (document.body.classList.contains("touch")) {
    const beside = { x: controlsWidth, y: 0, width: box.width - 2 * controlsWidth, height: box.height };
    const above = { x: 0, y: 0, width: box.width, height: box.height - controlsHeight };
    below = fittingScale(above.width, above.height) > fittingScale(beside.width, beside.height);
    area = below ? above : beside;
  }
  // The area in device pixels, from the display's first whole pixel in it.
  const left = Math.round((box.left + area.x) * ratio);
  const top = Math.round((box.top + area.y) * ratio);
  const width = Math.floor((box.left + area.x + area.width) * ratio) - left;
  const height = Math.floor((box.top + area.y + area.height) * ratio) - top;
  const size = pictureSize(width, height);
  const pictureLeft = left + Math.floor((width - size.width) / 2);
  const pictureTop = below ? top : top + Math.floor((height - size.height) / 2);

  const bufferWidth = size.multiple * pictureWidth;
  const bufferHeight = size.multiple * pictureHeight;
  // A new size clears the buffer: the program draws it again at its next frame.
  if (canvas.width !== bufferWidth) canvas.width = bufferWidth;
  if (canvas.height !== bufferHeight) canvas.height = bufferHeight;
  canvas.classList.toggle("smooth", !size.exact);
  canvas.style.width = size.width / ratio + "px";
  canvas.style.height = size.height / ratio + "px";
  canvas.style.left = pictureLeft / ratio - box.left + "px";
  canvas.style.top = pictureTop / ratio - box.top + "px";
  document.body.classList.toggle("controls-below", below);
  stage.style.setProperty("--controls-top", (pictureTop + size.height) / ratio - box.top + "px");
}

// Places the canvas again whenever the display's scaling changes (a window
// moved to another screen, the browser's zoom).
function followScaling() {
  const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
  query.addEventListener("change", () => {
    fitCanvas();
    followScaling();
  }, { once: true });
}

// Fits the canvas now and whenever the stage changes. The button hands the
// keyboard back through giveBackKeyboard once clicked, as the click took it
// from the game.
export function setUpLayout(giveBackKeyboard) {
  new ResizeObserver(fitCanvas).observe(stage);
  window.addEventListener("resize", fitCanvas);
  document.addEventListener("fullscreenchange", fitCanvas);
  followScaling();
  fitCanvas();

  const fullscreen = document.getElementById("fullscreen");
  fullscreen.hidden = !document.fullscreenEnabled;
  fullscreen.addEventListener("click", () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch((error) => console.warn(String(error)));
    giveBackKeyboard();
  });
}
