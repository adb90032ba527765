#!/usr/bin/env python3
"""Packs the files of the browser version's site that the page's loader fetches
and writes site.json, the one list of the site's files.

Usage: tools/list-web-site.py SITE

Every file the loader fetches is kept twice when gzip pays: as it is, and
compressed beside it as NAME.gz, which the page fetches and unpacks itself
(DecompressionStream) so that it arrives small from any server, whether or
not the server compresses; a browser without DecompressionStream fetches the
file as it is. Where gzip would save less than a twentieth (compressed data
such as MP3), the file is stored as it is only.

site.json: {"files": [FILE, ...]}, FILE being
  {"name": N, "size": BYTES, "sha256": HEX, "load": HOW, "gzip": PACKED}
  HOW:    "package" (the data package), "wasm" (the program) or "script" (run
          in the order listed)
  PACKED: {"name": "N.gz", "size": BYTES, "sha256": HEX}, the packed copy;
          instead, "stored": true marks a file that gzip would not shrink
or {"name": N, "size": BYTES, "sha256": HEX} for the files that the browser
fetches through the page itself (the page, its scripts, the manifest, the
icons, the service worker, the licences), never packed.
Readers ignore fields they do not know, so a file may carry more. The list is
written one file a line, so that a person can read it and diff two sites; the
service worker names its store of the site after the SHA-256 of this text.

tools/pack-web-site.sh runs it on the site it lays out; the browser tests run
it on a copy of the site with one file changed, as a new upload would be.
"""
import gzip
import hashlib
import json
import os
import sys

LIST = "site.json"
# The files the page's loader fetches, in the order it hands them over: the
# data package and the WebAssembly, then the scripts, the package's table of
# contents before the program that reads it.
LOADED = [("drenchwick.data", "package"), ("drenchwick.wasm", "wasm"),
          ("drenchwick-data.js", "script"), ("drenchwick.js", "script")]
PACKED_SUFFIX = ".gz"


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def read(site, name):
    with open(os.path.join(site, name), "rb") as file:
        return file.read()


def write_atomically(path, data):
    with open(path + ".new", "wb") as out:
        out.write(data)
    os.replace(path + ".new", path)


def describe(name, data):
    return {"name": name, "size": len(data), "sha256": sha256(data)}


def pack(site, name, data):
    """The file compressed as NAME.gz beside it, or None where that does not pay
    (and no NAME.gz is left from an earlier packing)."""
    packed_name = name + PACKED_SUFFIX
    # No time stamp or name inside: the same file packs to the same bytes.
    packed = gzip.compress(data, compresslevel=9, mtime=0)
    if len(packed) > len(data) - len(data) // 20:
        if os.path.exists(os.path.join(site, packed_name)):
            os.remove(os.path.join(site, packed_name))
        return None
    write_atomically(os.path.join(site, packed_name), packed)
    return describe(packed_name, packed)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: tools/list-web-site.py SITE")
    site = sys.argv[1]
    loaded = dict(LOADED)
    for name in loaded:
        if not os.path.isfile(os.path.join(site, name)):
            sys.exit(f"list-web-site: {site} has no {name}")
    packed_copies = {name + PACKED_SUFFIX for name in loaded}
    others = sorted(name for name in os.listdir(site)
                    if os.path.isfile(os.path.join(site, name)) and name not in loaded
                    and name not in packed_copies and not name.startswith(LIST))

    files = []
    for name, how in LOADED:
        data = read(site, name)
        file = dict(describe(name, data), load=how)
        packed = pack(site, name, data)
        if packed:
            file["gzip"] = packed
        else:
            file["stored"] = True
        files.append(file)
    files += [describe(name, read(site, name)) for name in others]

    text = '{"files": [\n' + ",\n".join("  " + json.dumps(file) for file in files) + "\n]}\n"
    write_atomically(os.path.join(site, LIST), text.encode("utf-8"))


if __name__ == "__main__":
    main()
