// Fetches the program and its data and hands their bytes to game.js. The
// page fetches them itself, rather than leaving it to drenchwick.js, so that
// a file of the site that is missing or cut short (a broken upload) is told
// as such, not as a fault of the game, and so that it can show how far the
// download has come. Which files to fetch, their sizes and how each is
// handed over come from site.json, the list of the site's files written when
// the site is laid out (tools/list-web-site.py). The list and the files are
// fetched afresh every time (no-cache: the server is asked whether they
// changed), so that the page never checks the files of a new upload against
// an old list, nor runs an old program with a new one's data.
//
// site.json: {"files": [{"name", "size", "sha256", "load"?, "gzip"?, ...}, ...]},
// each file's size in bytes and SHA-256 in hex; "load" marks the files fetched
// here: "package" (the data for the program's file system), "wasm" (the
// program), "script" (run in the order listed). The others are the page's
// own, which the browser fetches through index.html. "gzip" names a file's
// packed copy ({"name", "size", "sha256"}), fetched instead where the browser
// has DecompressionStream: it comes small from any server, and is unpacked
// here. A server that compresses on its own hands over the packed copy's
// bytes all the same (the browser undoes only the server's layer); one that
// sends the .gz file as the encoding of the whole hands over the whole file.
// The bytes tell which: gzip's begin with 1f 8b. Other fields are left alone
// here.

const listName = "site.json";
const listTitle = `${listName}, the list of the site's files,`;
const canUnpack = typeof DecompressionStream === "function";

function siteError(text) {
  const error = new Error(text);
  error.line = `Site.error: ${text}`;
  return error;
}

function damagedList(what) {
  return siteError(`${listTitle} is damaged: ${what}.`);
}

function cutShort(name, length, size) {
  return siteError(`${name} is cut short: ${length} of its ${size} bytes.`);
}

const isPacked = (bytes) => bytes.length >= 2 && bytes[0] === 0x1f && bytes[1] === 0x8b;

// The body's bytes, read piece by piece; each piece is passed to onPiece as
// it arrives.
async function readBody(response, onPiece) {
  if (!response.body || !response.body.getReader) {
    const bytes = new Uint8Array(await response.arrayBuffer());
    onPiece(bytes);
    return bytes;
  }
  const reader = response.body.getReader();
  const pieces = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    pieces.push(value);
    length += value.length;
    onPiece(value);
  }
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return bytes;
}

// The response's bytes; a missing file (or one the browser cannot fetch) is
// told by the title given.
async function fetchBytes(name, title, options, onPiece = () => {}) {
  let response;
  try {
    response = await fetch(name, options);
  } catch (error) {
    throw siteError(`${title} cannot be fetched: ${error.message}`);
  }
  if (!response.ok) throw siteError(`${title} is missing (HTTP ${response.status}).`);
  try {
    return await readBody(response, onPiece);
  } catch (error) {
    throw siteError(`${title} cannot be fetched: ${error.message}`);
  }
}

// The files of the list that this loader fetches, by how each is handed
// over; a list that cannot be read or lacks the program is damaged.
function readList(bytes) {
  let list;
  try {
    list = JSON.parse(new TextDecoder().decode(bytes));
  } catch (error) {
    throw damagedList(error.message.replace(/\.$/, ""));
  }
  const files = list && list.files;
  if (!Array.isArray(files)) throw damagedList("it lists no files");
  const hasSize = (file) => file && typeof file.name === "string" && file.name &&
    Number.isInteger(file.size) && file.size >= 0;
  const loaded = { package: [], wasm: [], script: [] };
  files.forEach((file, index) => {
    if (!hasSize(file) || (file.gzip !== undefined && !hasSize(file.gzip)))
      throw damagedList(`its file ${index + 1} has no name or size`);
    if (file.load === undefined) return;
    if (!(file.load in loaded)) throw damagedList(`${file.name} is to be loaded as "${file.load}"`);
    loaded[file.load].push(file);
  });
  if (loaded.package.length !== 1 || loaded.wasm.length !== 1 || !loaded.script.length)
    throw damagedList("it does not name the program's files");
  return loaded;
}

// The file as fetched: its packed copy where this browser can unpack it.
function sourceOf(file) {
  return file.gzip && canUnpack ? file.gzip : file;
}

async function unpack(bytes, name) {
  try {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  } catch (error) {
    // The browsers' own messages here say no more than that (Chromium's:
    // "Failed to fetch").
    throw siteError(`${name} is damaged: it does not unpack.`);
  }
}

// How far the download of the program's files has come, in bytes, told to
// onProgress(read, total) at every piece that arrives.
class Progress {
  constructor(files, onProgress) {
    this.expected = new Map(files.map((file) => [file, sourceOf(file).size]));
    this.read = new Map(files.map((file) => [file, 0]));
    this.onProgress = onProgress;
  }

  // A server that unpacked the file on its own hands over its whole size.
  expect(file, size) {
    this.expected.set(file, size);
  }

  add(file, count) {
    this.read.set(file, this.read.get(file) + count);
    this.tell();
  }

  tell() {
    let read = 0;
    let total = 0;
    for (const [file, size] of this.expected) {
      read += Math.min(this.read.get(file), size);
      total += size;
    }
    this.onProgress(read, total);
  }
}

// The file's bytes as the program reads them, which must be as many as the
// list says: the packed copy is checked against its own size, then unpacked.
async function fetchSiteFile(file, progress) {
  const source = sourceOf(file);
  let first = true;
  const bytes = await fetchBytes(source.name, source.name, { cache: "no-cache" }, (piece) => {
    if (first && source !== file && piece.length >= 2 && !isPacked(piece))
      progress.expect(file, file.size);
    first = false;
    progress.add(file, piece.length);
  });
  if (source !== file && isPacked(bytes)) {
    if (bytes.length !== source.size) throw cutShort(source.name, bytes.length, source.size);
    const whole = await unpack(bytes, source.name);
    if (whole.length !== file.size)
      throw siteError(`${source.name} is damaged: it unpacks to ${whole.length} bytes, ` +
        `not the ${file.size} of ${file.name}.`);
    return whole.buffer;
  }
  if (bytes.length !== file.size) throw cutShort(source.name, bytes.length, file.size);
  return bytes.buffer;
}

// Fetches site.json, then every file it names for loading, all at once,
// telling onProgress(read, total) how many of their bytes have arrived, and
// hands their bytes to instantiate ({dataPackage, wasm, scripts}: the
// scripts in their order), which makes an instance of the program from them.
// Rejects with an error whose line (Site.error: ...) tells which file is
// missing or cut short.
export async function loadProgram(instantiate, onProgress = () => {}) {
  const loaded = readList(await fetchBytes(listName, listTitle, { cache: "no-cache" }));
  const files = [...loaded.package, ...loaded.wasm, ...loaded.script];
  const progress = new Progress(files, onProgress);
  progress.tell();
  const [dataPackage, wasm, ...scripts] =
    await Promise.all(files.map((file) => fetchSiteFile(file, progress)));
  return instantiate({ dataPackage, wasm, scripts });
}
