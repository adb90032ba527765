// Fetches the program and its data and hands their bytes to game.js. The
// page fetches them itself, rather than leaving it to drenchwick.js, so that
// a file of the site that is missing or cut short (a broken upload) is told
// as such, not as a fault of the game. Which files to fetch, their sizes and
// how each is handed over come from site.json, the list of the site's files
// written when the site is laid out (tools/pack-web-site.sh). The list is
// fetched afresh every time (no-cache), so that the page never checks the
// files of a new upload against an old list.
//
// site.json: {"files": [{"name", "size", "sha256", "load"?, ...}, ...]}, each
// file's size in bytes and SHA-256 in hex; "load" marks the files fetched
// here: "package" (the data for the program's file system), "wasm" (the
// program), "script" (run in the order listed). The others are the page's
// own, which the browser fetches through index.html. Other fields are left
// alone here.

const listName = "site.json";
const listTitle = `${listName}, the list of the site's files,`;

function siteError(text) {
  const error = new Error(text);
  error.line = `Site.error: ${text}`;
  return error;
}

function damagedList(what) {
  return siteError(`${listTitle} is damaged: ${what}.`);
}

// The response's bytes; a missing file (or one the browser cannot fetch) is
// told by the title given.
function fetchBytes(name, title, options) {
  return fetch(name, options).then((response) => {
    if (!response.ok) throw siteError(`${title} is missing (HTTP ${response.status}).`);
    return response.arrayBuffer();
  }, (error) => {
    throw siteError(`${title} cannot be fetched: ${error.message}`);
  });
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
  const loaded = { package: [], wasm: [], script: [] };
  files.forEach((file, index) => {
    if (!file || typeof file.name !== "string" || !file.name || !Number.isInteger(file.size) ||
        file.size < 0)
      throw damagedList(`its file ${index + 1} has no name or size`);
    if (file.load === undefined) return;
    if (!(file.load in loaded)) throw damagedList(`${file.name} is to be loaded as "${file.load}"`);
    loaded[file.load].push(file);
  });
  if (loaded.package.length !== 1 || loaded.wasm.length !== 1 || !loaded.script.length)
    throw damagedList("it does not name the program's files");
  return loaded;
}

// The file's bytes, which must be as many as the list says.
function fetchSiteFile(file) {
  return fetchBytes(file.name, file.name).then((bytes) => {
    if (bytes.byteLength !== file.size)
      throw siteError(`${file.name} is cut short: ${bytes.byteLength} of its ${file.size} bytes.`);
    return bytes;
  });
}

// Fetches site.json, then every file it names for loading, all at once, and
// hands their bytes to instantiate ({dataPackage, wasm, scripts}: the
// scripts in their order), which makes an instance of the program from them.
// Rejects with an error whose line (Site.error: ...) tells which file is
// missing or cut short.
export function loadProgram(instantiate) {
  return fetchBytes(listName, listTitle, { cache: "no-cache" }).then(readList).then((loaded) => {
    const files = [...loaded.package, ...loaded.wasm, ...loaded.script];
    return Promise.all(files.map(fetchSiteFile)).then(([dataPackage, wasm, ...scripts]) =>
      instantiate({ dataPackage, wasm, scripts }));
  });
}
