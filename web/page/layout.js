// Where the picture goes on the page: the canvas is 640 x 480 pixels, shown
// at whole multiples with crisp pixels where the window (or the screen) has
// room and shrunk to fit where it has not, centred on whole pixels, as a
// canvas at half a pixel is drawn resampled. The on-screen controls, when
// shown (body.touch), take a strip on either side. The "Full screen" button
// puts the stage alone (picture, controls, panels) in full screen, where the
// same rule scales it.

const canvas = document.getElementById("canvas");
const stage = document.getElementById("stage");
const touchControlsWidth = 160;

// Sizes and places the canvas in the stage as it is now.
export function fitCanvas() {
  const side = document.body.classList.contains("touch") ? touchControlsWidth : 0;
  const width = stage.clientWidth - 2 * side;
  const height = stage.clientHeight;
  let scale = Math.min(width / 640, height / 480);
  if (scale >= 1) scale = Math.floor(scale);
  const shownWidth = Math.floor(640 * scale);
  const shownHeight = Math.floor(480 * scale);
  canvas.style.width = shownWidth + "px";
  canvas.style.height = shownHeight + "px";
  canvas.style.left = side + Math.floor((width - shownWidth) / 2) + "px";
  canvas.style.top = Math.floor((height - shownHeight) / 2) + "px";
}

// Fits the canvas now and whenever the stage changes size. The button hands
// the keyboard back through giveBackKeyboard once clicked, as the click took
// it from the game.
export function setUpLayout(giveBackKeyboard) {
  window.addEventListener("resize", fitCanvas);
  document.addEventListener("fullscreenchange", fitCanvas);
  fitCanvas();

  const fullscreen = document.getElementById("fullscreen");
  fullscreen.hidden = !document.fullscreenEnabled;
  fullscreen.addEventListener("click", () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch((error) => console.warn(String(error)));
    giveBackKeyboard();
  });
}
