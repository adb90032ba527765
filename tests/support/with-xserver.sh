#!/usr/bin/env bash
# Runs a command against a private Xvfb of its own and returns its exit code:
# with-xserver.sh COMMAND [ARGS...]. For the tests that need a display but
# drive no window from outside.
set -u
source "$(dirname "$0")/xserver.sh"
x_start || exit 1
trap x_stop EXIT
"$@"
