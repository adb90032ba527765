// The service worker (offline.js registers it): keeps every file of the site,
// so that after one visit the game starts with no network, and a phone can
// put it on its home screen. It is our own: Debian has no Workbox, and npm is
// for the tests only.
//
// The site is kept whole, one version at a time, in a store (Cache Storage)
// named after the SHA-256 of site.json's text: the list of every file of the
// site with its SHA-256 (tools/list-web-site.py), so any change of any file
// is a new version. A store is filled with exactly the files the list names,
// in the form this browser's page fetches (a file's packed copy where the
// browser has DecompressionStream, as loader.js does), each checked against
// its size and hash; site.json goes in last, so a store that holds it is
// complete.
//
// A visit (the page opened) asks the network for site.json first, then the
// page and everything it fetches come from one place:
//  - the version the list names is kept: all from its store;
//  - it is not (a new upload): all from the network, each file as the
//    server has it now (never an older one from the browser's cache); once loaded, the page asks for the version to
//    be kept (offline.js), and the older store goes when the new one is
//    complete;
//  - there is no network (site.json does not come within a few seconds): all
//    from the store completed last.
// So a page never runs a program of another version than its own.

const scope = self.registration.scope;
const listAddress = new URL("site.json", scope).href;
const workerName = self.location.pathname.split("/").pop();
const storePrefix = `drenchwick ${scope} `;
// A network that takes longer than this to hand over the list is taken for none.
const visitWait = 4000;
const keepWait = 30000;
const canUnpack = typeof DecompressionStream === "function";

// The store each page of the site runs from, by its client id: a store's
// name, or null for the network. The store of the last visit stands in for a
// page that the browser gives no id.
const storeOfPage = new Map();
let lastVisit;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// site.json as the server has it now and the name of its version's store;
// null when the server has none. Throws when the network does not answer
// within wait milliseconds.
async function fetchList(wait) {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), wait);
  try {
    const response = await fetch(listAddress, { cache: "no-cache", signal: abort.signal });
    if (!response.ok) return null;
    const bytes = await response.arrayBuffer();
    return { bytes, store: storePrefix + (await sha256(bytes)) };
  } finally {
    clearTimeout(timer);
  }
}

async function isComplete(store) {
  return (await caches.has(store)) && !!(await (await caches.open(store)).match(listAddress));
}

// The complete store of this site opened last, or null.
async function newestStore() {
  const stores = (await caches.keys()).filter((name) => name.startsWith(storePrefix));
  for (const store of stores.reverse()) if (await isComplete(store)) return store;
  return null;
}

// The address of the site's file that a request asks for; the site's own
// address is its page.
function fileAddress(url) {
  const address = new URL(url);
  address.search = "";
  address.hash = "";
  return address.href === scope ? `${scope}index.html` : address.href;
}

// The server's file, never one the browser's cache holds from an older
// upload (the server is asked whether it changed).
function fromNetwork(request) {
  return fetch(new Request(request, { cache: "no-cache" }));
}

async function fromStore(store, request) {
  const kept = await (await caches.open(store)).match(fileAddress(request.url));
  return kept || fromNetwork(request);
}

async function visit(event) {
  let store = null;
  try {
    const list = await fetchList(visitWait);
    if (list && (await isComplete(list.store))) store = list.store;
  } catch (error) {
    store = await newestStore();
  }
  if (event.resultingClientId) storeOfPage.set(event.resultingClientId, store);
  lastVisit = store;
  return store ? fromStore(store, event.request) : fromNetwork(event.request);
}

// A page that this worker did not see open (it started since): the network,
// or with none, the store completed last.
async function fromNetworkOrNewest(request) {
  try {
    return await fromNetwork(request);
  } catch (error) {
    const store = await newestStore();
    if (!store) throw error;
    return fromStore(store, request);
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(scope)) return;
  if (request.mode === "navigate") {
    event.respondWith(visit(event));
    return;
  }
  const store = storeOfPage.has(event.clientId) ? storeOfPage.get(event.clientId) : lastVisit;
  if (store === null) event.respondWith(fromNetwork(request));
  else event.respondWith(store ? fromStore(store, request) : fromNetworkOrNewest(request));
});

// Drops this site's stores but the one kept and those that open pages run from.
async function dropStoresBut(kept) {
  const inUse = new Set([kept]);
  for (const [page, store] of storeOfPage) {
    if (await self.clients.get(page)) inUse.add(store);
    else storeOfPage.delete(page);
  }
  for (const name of await caches.keys())
    if (name.startsWith(storePrefix) && !inUse.has(name)) await caches.delete(name);
}

// Keeps the version of the site that list names, whole, unless it is kept already.
async function keep(list) {
  if (await isComplete(list.store)) return;
  const { files } = JSON.parse(new TextDecoder().decode(list.bytes));
  const cache = await caches.open(list.store);
  for (const file of files) {
    if (file.name === workerName) continue;
    const fetched = file.gzip && canUnpack ? file.gzip : file;
    const address = new URL(fetched.name, scope).href;
    if (await cache.match(address)) continue;
    const response = await fetch(address, { cache: "no-cache" });
    if (!response.ok) throw new Error(`${fetched.name} is missing (HTTP ${response.status})`);
    const bytes = await response.arrayBuffer();
    const hash = await sha256(bytes);
    // A server that sends a packed copy as the encoding of the whole file
    // hands over the whole file, which the page takes as well.
    if (![fetched, file].some((form) => form.size === bytes.byteLength && form.sha256 === hash))
      throw new Error(`${fetched.name} is not the file that site.json lists`);
    const type = response.headers.get("Content-Type") || "application/octet-stream";
    await cache.put(address, new Response(bytes, { headers: { "Content-Type": type } }));
  }
  await cache.put(listAddress, new Response(list.bytes,
    { headers: { "Content-Type": "application/json" } }));
  await dropStoresBut(list.store);
}

// Keeps the site as the server has it now; one keeping at a time.
let keeping = Promise.resolve();
function keepLatest() {
  keeping = keeping.catch(() => {}).then(async () => {
    const list = await fetchList(keepWait);
    if (list) await keep(list);
  });
  return keeping;
}

// Installed once the page has loaded: the site as it is now is kept before
// the worker takes charge, then it takes charge of the open page at once.
self.addEventListener("install", (event) => event.waitUntil(keepLatest()));
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

// A page that loaded asks for the site to be kept as the server has it now.
self.addEventListener("message", (event) => {
  event.waitUntil(keepLatest().catch((error) =>
    console.warn(`The site is not kept for offline play: ${error.message}`)));
});
