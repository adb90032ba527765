"use strict";
// Reads the pixels of a PNG file as Chromium's screenshots and the desktop's
// screenshot tools write them: 8 bits a channel RGB or RGBA, or a palette of
// 1 to 8 bits an index; not interlaced. Enough for the tests to look at what
// the page shows without a package of its own.
const zlib = require("zlib");

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// { width, height, rgba } where rgba holds 4 bytes a pixel, top row first.
function decodePng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG file");
  let offset = 8, width = 0, height = 0, channels = 0, depth = 8, palette = null;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("latin1", offset + 4, offset + 8);
    const chunk = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = chunk.readUInt32BE(0);
      height = chunk.readUInt32BE(4);
      depth = chunk[8];
      const colourType = chunk[9], interlace = chunk[12];
      const supported = colourType === 3 ? [1, 2, 4, 8].includes(depth) :
        depth === 8 && (colourType === 2 || colourType === 6);
      if (!supported || interlace !== 0)
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${colourType}`);
      channels = colourType === 6 ? 4 : colourType === 2 ? 3 : 0;
    } else if (type === "PLTE") {
      palette = chunk;
    } else if (type === "IDAT") {
      data.push(chunk);
    } else if (type === "IEND") {
      break;
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  // Filters work on bytes, a whole pixel to the left (at least one byte).
  const bytesPerPixel = channels || 1;
  const stride = channels ? width * channels : Math.ceil((width * depth) / 8);
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const source = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = rows.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const left = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
      const upLeft = i >= bytesPerPixel ? above[i - bytesPerPixel] : 0;
      let value = source[i];
      if (filter === 1) value += left;
      else if (filter === 2) value += above[i];
      else if (filter === 3) value += (left + above[i]) >> 1;
      else if (filter === 4) value += paeth(left, above[i], upLeft);
      else if (filter !== 0) throw new Error(`unknown PNG filter ${filter}`);
      row[i] = value & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  if (!channels) {
    if (!palette) throw new Error("a palette PNG without its palette");
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const bit = x * depth;
        const byte = rows[y * stride + (bit >> 3)];
        const index = (byte >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        const p = y * width + x;
        palette.copy(rgba, p * 4, index * 3, index * 3 + 3);
        rgba[p * 4 + 3] = 255;
      }
    }
    return { width, height, rgba };
  }
  for (let p = 0; p < width * height; p++) {
    rgba[p * 4] = rows[p * channels];
    rgba[p * 4 + 1] = rows[p * channels + 1];
    rgba[p * 4 + 2] = rows[p * channels + 2];
    rgba[p * 4 + 3] = channels === 4 ? rows[p * channels + 3] : 255;
  }
  return { width, height, rgba };
}

module.exports = { decodePng };
