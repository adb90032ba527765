"use strict";
// Every way the page can fail to play tells the player so: the error panel
// shows the log line and what to do, the console has the line, and nothing
// throws in the page. Each case is a site made from the built one with one
// file damaged or missing (the data packed again by tools/pack-web-site.sh,
// which lists the new files in site.json), its list of files (site.json)
// missing or damaged, served plain or by a server that compresses, or a
// browser without WebGL, audio or DecompressionStream.
//
// Usage: node errors.test.js [SITE] [SCREENSHOTS]   (as smoke.test.js)

const test = require("node:test");
const assert = require("node:assert");
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {
  root, site, screenshots, timeout, withBrowser, softwareWebGL, quietBrowser, serveFolder,
  checkSiteList, openPage, copySite, removeSite,
} = require("./site.js");

const truncate = (file, fraction) =>
  fs.truncateSync(file, Math.floor(fs.statSync(file).size * fraction));

const cases = [
  {
    name: "picture-missing",
    data: (data) => fs.rmSync(path.join(data, "gfx/gfx.bmp")),
    line: /^GE\.error: Cannot open texture file$/, remedy: /A picture of the game/,
  },
  {
    name: "picture-damaged",
    data: (data) => truncate(path.join(data, "gfx/gfx.bmp"), 0.5),
    line: /^GE\.error: /, remedy: /A picture of the game/,
  },
  {
    name: "music-missing",
    data: (data) => fs.rmSync(path.join(data, "sfx/music.mp3")),
    line: /^SE\.error: Cannot open \.\.\/sfx\/music\.mp3$/, remedy: /music is missing or damaged/,
  },
  {
    name: "music-empty",
    data: (data) => fs.writeFileSync(path.join(data, "sfx/music.mp3"), ""),
    line: /^SE\.error: No audio in \.\.\/sfx\/music\.mp3$/, remedy: /music is missing or damaged/,
  },
  {
    name: "music-not-mp3",
    data: (data) => fs.copyFileSync(path.join(root, "LICENSE"), path.join(data, "sfx/music.mp3")),
    line: /^SE\.error: No audio in \.\.\/sfx\/music\.mp3$/, remedy: /music is missing or damaged/,
  },
  // The page fetches the packed copies (NAME.gz) where the browser can
  // unpack them, and the files as they are where it cannot.
  {
    name: "program-missing",
    site: (folder) => fs.rmSync(path.join(folder, "drenchwick.wasm.gz")),
    line: /^Site\.error: drenchwick\.wasm\.gz is missing \(HTTP 404\)\.$/, remedy: /did not arrive whole/,
  },
  {
    name: "data-cut-short",
    site: (folder) => truncate(path.join(folder, "drenchwick.data.gz"), 0.6),
    line: /^Site\.error: drenchwick\.data\.gz is cut short: \d+ of its \d+ bytes\.$/,
    remedy: /did not arrive whole/,
  },
  {
    // A server that compresses on its own hands over the packed bytes as
    // they are on its disk: cut short all the same.
    name: "data-cut-short-compressing-server", encoding: "gzip",
    site: (folder) => truncate(path.join(folder, "drenchwick.data.gz"), 0.6),
    line: /^Site\.error: drenchwick\.data\.gz is cut short: \d+ of its \d+ bytes\.$/,
    remedy: /did not arrive whole/,
  },
  {
    name: "data-cut-short-unpacked",
    page: () => { delete window.DecompressionStream; },
    site: (folder) => truncate(path.join(folder, "drenchwick.data"), 0.6),
    line: /^Site\.error: drenchwick\.data is cut short: \d+ of its \d+ bytes\.$/,
    remedy: /did not arrive whole/,
  },
  {
    name: "script-cut-short",
    site: (folder) => truncate(path.join(folder, "drenchwick.js.gz"), 0.5),
    line: /^Site\.error: drenchwick\.js\.gz is cut short: /, remedy: /did not arrive whole/,
  },
  {
    // As many bytes as listed, but not the packed file: the middle overwritten.
    name: "packed-program-damaged",
    site: (folder) => {
      const file = path.join(folder, "drenchwick.wasm.gz");
      const bytes = fs.readFileSync(file);
      const middle = Math.floor(bytes.length / 2);
      bytes.fill(0x55, middle, middle + 64);
      fs.writeFileSync(file, bytes);
    },
    line: /^Site\.error: drenchwick\.wasm\.gz is damaged: it does not unpack\.$/,
    remedy: /did not arrive whole/,
  },
  {
    name: "list-missing",
    site: (folder) => fs.rmSync(path.join(folder, "site.json")),
    line: /^Site\.error: site\.json, the list of the site's files, is missing \(HTTP 404\)\.$/,
    remedy: /did not arrive whole/,
  },
  {
    name: "list-cut-short",
    site: (folder) => truncate(path.join(folder, "site.json"), 0.5),
    line: /^Site\.error: site\.json, the list of the site's files, is damaged: .*JSON/,
    remedy: /did not arrive whole/,
  },
  {
    // Good JSON, but not a list of the site's files.
    name: "list-without-program",
    site: (folder) => fs.writeFileSync(path.join(folder, "site.json"),
      JSON.stringify({ files: [{ name: "index.html", size: 1 }] })),
    line: /^Site\.error: site\.json, the list of the site's files, is damaged: it does not name the program's files\.$/,
    remedy: /did not arrive whole/,
  },
  {
    // A page script that is missing stops every other from running.
    name: "page-script-missing",
    site: (folder) => fs.rmSync(path.join(folder, "panels.js")),
    line: /^Site\.error: a script of the page is missing\.$/, remedy: /did not arrive whole/,
  },
  {
    name: "no-webgl", browser: ["--disable-webgl"],
    line: /^GE\.error: Cannot create a WebGL context/, remedy: /switch on hardware acceleration/,
  },
  {
    // A browser whose Web Audio is switched off or missing.
    name: "no-audio",
    page: () => { delete window.AudioContext; delete window.webkitAudioContext; },
    line: /^SE\.error: Cannot open device$/, remedy: /gives this page no sound/,
  },
];

let servers;
let sites;

// The damaged sites, side by side in one folder that one server serves.
test.before(async () => {
  checkSiteList(site);
  fs.mkdirSync(screenshots, { recursive: true });
  sites = fs.mkdtempSync(path.join(os.tmpdir(), "drenchwick-sites-"));
  for (const damage of cases) {
    copySite((folder) => {
      if (damage.data) {
        const data = path.join(sites, `${damage.name}-data`);
        for (const part of ["gfx", "sfx"])
          fs.cpSync(path.join(root, part), path.join(data, part), { recursive: true });
        damage.data(data);
        execFileSync("bash", [path.join(root, "tools/pack-web-site.sh"), folder, data]);
      }
      if (damage.site) damage.site(folder);
    }, { folder: path.join(sites, damage.name) });
  }
  // A plain static server, and one that compresses every response.
  servers = { plain: await serveFolder(sites), gzip: await serveFolder(sites, {}, { encoding: "gzip" }) };
});

test.after(() => {
  if (servers) for (const { server } of Object.values(servers)) server.close();
  if (sites) removeSite(sites);
});

for (const damage of cases) {
  test(`${damage.name}: the error panel tells the line and what to do`, () => withBrowser(async (browser) => {
    const { page, problems: { pageErrors, consoleErrors } } =
      await openPage(browser, { initScript: damage.page });
    await page.goto(`${servers[damage.encoding || "plain"].address}${damage.name}/`);
    // A broken site fails while it loads, before the click; the game's
    // own errors come once it starts.
    await page.evaluate(() => {
      const cover = document.getElementById("cover");
      if (!cover.hidden) cover.click();
    });
    await page.locator("#failed").waitFor({ state: "visible", timeout });
    const line = await page.locator("#failure").innerText();
    assert.match(line, damage.line);
    assert.match(await page.locator("#advice").innerText(), damage.remedy);
    assert.ok(consoleErrors.includes(line), `the console lacks "${line}"`);
    await page.screenshot({ path: path.join(screenshots, `error-${damage.name}.png`) });
    assert.deepStrictEqual(pageErrors, []);
  }, [...(damage.browser || softwareWebGL), ...quietBrowser]));
}
