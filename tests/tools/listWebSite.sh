#!/usr/bin/env bash
# tools/list-web-site.py on a small site laid out like the browser version's:
# the loaded files that gzip shrinks get a packed copy NAME.gz beside them,
# listed with its own size and SHA-256 and unpacking to the file; one that it
# does not shrink (random bytes, as an MP3 nearly is) is marked stored, and a
# packed copy left from an earlier packing goes; the page's own files are
# listed as they are; packing the same files again gives the same bytes; a
# site without the program is refused.
# Usage: listWebSite.sh SOURCE_ROOT
set -u
project=$1
work=$(mktemp -d /tmp/drenchwick-list-web-site-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

site=$work/site
mkdir -p "$site"
# The data package compresses; the program does not (random bytes), and an
# old packed copy of it lies there.
python3 - "$site" <<'PYTHON'
import os, sys
site = sys.argv[1]
files = {
    "drenchwick.data": b"BM" + bytes(200000),
    "drenchwick.wasm": os.urandom(100000),
    "drenchwick.wasm.gz": b"left from an earlier packing",
    "drenchwick-data.js": b"var Module = Module || {};\n" * 400,
    "drenchwick.js": b"function run() { return 1; }\n" * 400,
    "index.html": b"<!DOCTYPE html>\n",
    "LICENSE.txt": b"licence\n",
}
for name, data in files.items():
    with open(os.path.join(site, name), "wb") as out:
        out.write(data)
PYTHON

python3 "$project/tools/list-web-site.py" "$site" || fail "the packing failed"
cp "$site/site.json" "$work/first.json"

python3 - "$site" <<'PYTHON' || fail "site.json is not as expected (above)"
import gzip, hashlib, json, os, sys
site = sys.argv[1]
files = json.load(open(os.path.join(site, "site.json")))["files"]
sha = lambda data: hashlib.sha256(data).hexdigest()
read = lambda name: open(os.path.join(site, name), "rb").read()
problems = []
def expect(condition, what):
    if not condition:
        problems.append(what)

names = [f["name"] for f in files]
expect(names == ["drenchwick.data", "drenchwick.wasm", "drenchwick-data.js", "drenchwick.js",
                 "LICENSE.txt", "index.html"], f"the files listed: {names}")
for f in files:
    data = read(f["name"])
    expect(f["size"] == len(data) and f["sha256"] == sha(data), f"{f['name']}: size or hash")
loads = {f["name"]: f.get("load") for f in files}
expect(loads == {"drenchwick.data": "package", "drenchwick.wasm": "wasm",
                 "drenchwick-data.js": "script", "drenchwick.js": "script",
                 "LICENSE.txt": None, "index.html": None}, f"how each is loaded: {loads}")
for f in files:
    name = f["name"]
    if name == "drenchwick.wasm":
        expect(f.get("stored") is True and "gzip" not in f, "the random program is not stored")
        expect(not os.path.exists(os.path.join(site, name + ".gz")), "the old packed copy is left")
    elif f.get("load"):
        packed = f.get("gzip") or {}
        expect(packed.get("name") == name + ".gz", f"{name} has no packed copy")
        if packed.get("name") == name + ".gz":
            data = read(packed["name"])
            expect(packed["size"] == len(data) and packed["sha256"] == sha(data),
                   f"{packed['name']}: size or hash")
            expect(gzip.decompress(data) == read(name), f"{packed['name']} unpacks to another file")
            expect(len(data) < f["size"] // 2, f"{packed['name']} is hardly smaller")
    else:
        expect("gzip" not in f and "stored" not in f, f"the page's {name} is packed or stored")
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
PYTHON

python3 "$project/tools/list-web-site.py" "$site" || fail "the second packing failed"
cmp -s "$site/site.json" "$work/first.json" || fail "packing the same files again changed site.json"

rm "$site/drenchwick.js"
if python3 "$project/tools/list-web-site.py" "$site" 2> "$work/refusal"; then
  fail "a site without drenchwick.js was listed"
fi
grep -q "has no drenchwick.js" "$work/refusal" || fail "the refusal does not name drenchwick.js: $(cat "$work/refusal")"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "list-web-site: every check passed"
