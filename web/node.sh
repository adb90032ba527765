#!/bin/sh
# Runs a program built with Emscripten for Node.js: the emulator of the web
# build's tests. Node.js 18 and later fetch the .wasm with their fetch() by
# default, which cannot read a local path; without it the program reads the
# file beside it.
exec node --no-experimental-fetch "$@"
