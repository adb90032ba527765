#!/usr/bin/env bash
# The real-window tests (ctest's e2e label) against a thread-sanitized build of
# the program: the `tsan` preset builds it in build-tsan, and its test preset
# runs the e2e label there with TSAN_OPTIONS that make the first report end the
# program (exit code 66) and read tests/e2e/tsan.supp, which silences only
# reports lying wholly inside third-party libraries. A report fails its test.
# Installs nothing (tools/install-deps.sh test does that).
# Usage: tools/tsan.sh [CTEST OPTIONS...]     e.g. -R gameplay, --repeat until-fail:5
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
source tools/compiler-cache.sh
# The build's own lines are left out; its compiler cache figure is printed.
tsan_build() { cmake --build --preset tsan -j"$(nproc)" >/dev/null; }
cmake --preset tsan >/dev/null && compiler_cache_build "tsan build" tsan_build &&
  ctest --preset tsan -j"$(nproc)" "$@"
