"use strict";
// What the browser tests look for in a picture of the canvas ({ width,
// height, rgba } as png.js decodes it): lit pixels, the water's blues, the
// pixels two pictures differ in, and the desktop's title screen to compare
// with. No browser driver: Chromium's, Firefox's and WebKit's cases share it.

const fs = require("fs");
const path = require("path");
const { decodePng } = require("./png.js");

const root = path.resolve(__dirname, "../..");

function countPixels(picture, matches) {
  let count = 0;
  const { rgba } = picture;
  for (let i = 0; i < rgba.length; i += 4) if (matches(rgba[i], rgba[i + 1], rgba[i + 2])) count++;
  return count;
}

const lit = (r, g, b) => r + g + b > 60;
function near(colour, tolerance) {
  return (r, g, b) =>
    Math.abs(r - colour[0]) <= tolerance && Math.abs(g - colour[1]) <= tolerance &&
    Math.abs(b - colour[2]) <= tolerance;
}
// The two blues of the water drops and splashes (tools/images/art/palette.txt).
const lightWater = near([132, 204, 255], 12);
const deepWater = near([52, 124, 234], 12);
const water = (r, g, b) => lightWater(r, g, b) || deepWater(r, g, b);

// Pixels that differ, in rows firstRow and below; every pixel when the two
// pictures differ in size.
function differingPixels(a, b, firstRow = 0) {
  if (a.width !== b.width || a.height !== b.height) return a.width * a.height;
  let count = 0;
  for (let i = firstRow * a.width * 4; i < a.rgba.length; i += 4)
    if (a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] || a.rgba[i + 2] !== b.rgba[i + 2])
      count++;
  return count;
}

// The desktop's screenshot of the title screen (tools/make-screenshots.sh),
// decoded at the first use.
let desktopTitlePicture;
function desktopTitle() {
  if (!desktopTitlePicture)
    desktopTitlePicture = decodePng(fs.readFileSync(path.join(root, "docs/title.png")));
  return desktopTitlePicture;
}

// The rows at the top that the frame-rate read-out may change.
const readOutRows = 24;

// A check that a picture is the title screen as the desktop draws it, pixel
// for pixel but for the frame-rate read-out. Nothing else the page shows
// passes it (the cover, the loading screen, the street), however long the
// test takes to look.
function isDesktopTitle() {
  return (picture) => differingPixels(picture, desktopTitle(), readOutRows) === 0;
}

module.exports = {
  countPixels, lit, near, water, differingPixels, desktopTitle, readOutRows, isDesktopTitle,
};
