#!/usr/bin/env bash
# Proves the README's set-up on a machine that has nothing installed: a
# minimal Debian 12 root made fresh with mmdebstrap, this tree copied in
# (tools/copy-tree.sh: the committed files of a checkout, else the tree less
# its build folders), and inside it, in this order:
#   1. only what this check needs to watch a window: xvfb, xauth, xdotool
#   2. the README's play command as the README writes it, under an Xvfb, with
#      ALSOFT_DRIVERS=null as the README says for machines without a sound
#      card: the window appears, Escape ends it with "goodbye" and exit code 0
#   3. the README's test command as written: exit code 0 (the Windows
#      libraries built outside earlier in the run are lent to it, and so is
#      the compiler cache, which the builds outside have filled); there
#      tools/test.sh leaves out this check itself and, of the page's browser
#      tests, runs only smoke and errors
#   4. the Debian package, made there by tools/make-deb.sh, installed and
#      checked in a second bare root (tests/package/checkInstalled.sh)
# Needs root, or sudo. Prints "fresh machine: passed" or "... failed" last.
# The bare root and the downloaded packages are cached in
# /var/tmp/drenchwick-fresh-root (tools/fresh-root.sh); delete it to start
# from nothing (and /var/tmp/drenchwick-ccache, the compiler cache, to build
# from nothing too).
# Usage: sudo bash tools/fresh-machine.sh   (the last part of tools/test.sh)
set -uo pipefail
source_root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then
    exec sudo --preserve-env=DRENCHWICK_FRESH_ROOT_CACHE,DRENCHWICK_WINDOWS_LIBS,DRENCHWICK_CCACHE_DIR \
      bash "$0" "$@"
  fi
  echo "The fresh-machine check makes a Debian root and works inside it with chroot,"
  echo "which needs root or sudo; this user has neither."
  echo "fresh machine: failed"
  exit 1
fi

source "$source_root/tools/fresh-root.sh"
trap fresh_root_remove_all EXIT
artefacts=${ARTEFACTS:-$source_root/build/artefacts/fresh-machine}
mkdir -p "$artefacts"
work=$(mktemp -d "${TMPDIR:-/var/tmp}/drenchwick-fresh-XXXXXX")
steps_label="fresh machine: "
source "$source_root/tools/steps.sh"

# The first failed step ends the check.
finish() {
  steps_summary
  fresh_root_remove_all || steps_failed=$((steps_failed + 1))
  give_back_compiler_cache
  # Never delete through a mount: a root's /dev is this machine's own.
  if [ -n "$(fresh_root_mounts "$work")" ]; then
    echo "fresh machine: $work still has mounts; it is left in place, not deleted" >&2
    steps_failed=$((steps_failed + 1))
  else
    rm -rf --one-file-system "$work"
  fi
  if [ "$steps_failed" -eq 0 ]; then echo "fresh machine: passed"; else echo "fresh machine: failed"; fi
  [ "$steps_failed" -eq 0 ]
  exit $?
}

# The README's two commands, as its first shell block writes them.
readme_command() {
  awk '/^```sh/ { block++; next } /^```/ { if (block == 1) exit } block == 1' "$source_root/README.md" |
    grep -m1 -E "^bash tools/$1\.sh"
}
read_readme_commands() {
  play_command=$(readme_command play)
  test_command=$(readme_command test)
  echo "play command: $play_command"
  echo "test command: $test_command"
  if [ -z "$play_command" ] || [ -z "$test_command" ]; then
    echo "the README's first shell block does not hold the play and test commands"
    return 1
  fi
}

machine=$work/machine
project=/root/drenchwick

# The Windows program's libraries take many minutes to build from source:
# the root uses the ones this machine built earlier in the same run (the
# cache folder is keyed by versions, build steps and compilers, so the root's
# own compilers must match them), and builds them itself when there are none.
windows_libs=${DRENCHWICK_WINDOWS_LIBS:-/var/tmp/drenchwick-windows-libs}
# The compiler cache (cmake/compilerCache.cmake) is lent the same way, at the
# folder the root's builds use by default: they take what the builds outside
# compiled, though the root's checkout lies at another path, and what they
# compile is there for the next run. ccache checks every header an entry
# read, so a header missing in the root still fails its build.
compiler_cache=${DRENCHWICK_CCACHE_DIR:-/var/tmp/drenchwick-ccache}
make_machine() {
  fresh_root_make "$machine" &&
    bash "$source_root/tools/copy-tree.sh" "$source_root" "$machine$project" || return 1
  if [ -d "$windows_libs" ]; then
    mkdir -p "$machine/var/tmp/drenchwick-windows-libs" &&
      mount --bind "$windows_libs" "$machine/var/tmp/drenchwick-windows-libs" || return 1
  fi
  if [ ! -d "$compiler_cache" ]; then
    mkdir -p "$compiler_cache" && chown "${SUDO_UID:-0}:${SUDO_GID:-0}" "$compiler_cache" || return 1
  fi
  mkdir -p "$machine/var/tmp/drenchwick-ccache" &&
    mount --bind "$compiler_cache" "$machine/var/tmp/drenchwick-ccache"
}

# The root's builds run as root: what they added to the compiler cache goes
# back to the cache folder's owner (the user who ran sudo), who could not
# write into root's folders.
give_back_compiler_cache() {
  [ -d "$compiler_cache" ] && [ "$(stat -c %u "$compiler_cache")" -ne 0 ] || return 0
  chown -R --reference="$compiler_cache" "$compiler_cache"
}

# root_build_figure NAME LOG: the compiler cache figure of a build in the root
# whose statistics log is LOG (a path inside the root).
root_build_figure() {
  [ -f "$machine$2" ] && compiler_cache_line "$1" "$machine$2"
  return 0
}

install_window_tools() {
  fresh_root_run "$machine" bash -c 'apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb xauth xdotool >/dev/null'
}

# The play command builds first, so the window may take many minutes.
play_from_readme() {
  fresh_root_run "$machine" env PROJECT="$project" PLAY_COMMAND="$play_command" \
    CCACHE_STATSLOG=/tmp/play-compiler-cache.log bash -c '
    source "$PROJECT/fixtures/xserver.sh"
    x_start || exit 1
    trap x_stop EXIT
    cd "$PROJECT"
    ALSOFT_DRIVERS=null bash -c "$PLAY_COMMAND" >/tmp/play.txt 2>&1 &
    game=$!
    while ! x_window_named "$GAME_WINDOW_TITLE" >/dev/null; do
      if ! kill -0 $game 2>/dev/null; then
        tail -n 40 /tmp/play.txt
        echo "the play command ended before the window appeared"
        exit 1
      fi
      sleep 1
    done
    echo "the window is there"
    x_focus "$(x_window_named "$GAME_WINDOW_TITLE")"
    xdotool key Escape
    if ! wait_until 60 bash -c "! kill -0 $game"; then
      tail -n 20 /tmp/play.txt
      echo "Escape did not end the game"
      exit 1
    fi
    wait $game
    code=$?
    tail -n 5 /tmp/play.txt
    [ $code -eq 0 ] || { echo "exit code $code, not 0"; exit 1; }
    [ "$(tail -n 1 /tmp/play.txt)" = goodbye ] || { echo "the last line is not goodbye"; exit 1; }
  '
  local status=$?
  root_build_figure "release build (the play command)" /tmp/play-compiler-cache.log
  return $status
}

test_from_readme() {
  fresh_root_run "$machine" env PROJECT="$project" TEST_COMMAND="$test_command" \
    DRENCHWICK_IN_FRESH_ROOT=1 bash -c 'cd "$PROJECT" && bash -c "$TEST_COMMAND"'
}

make_package() {
  fresh_root_run "$machine" env CCACHE_STATSLOG=/tmp/package-compiler-cache.log \
    bash -c "cd $project && bash tools/make-deb.sh"
  local status=$?
  root_build_figure "release build (the package)" /tmp/package-compiler-cache.log
  [ $status -eq 0 ] && cp "$machine$project"/build-release/drenchwick_*.deb "$work/"
}

package=$work/player
check_package() {
  fresh_root_make "$package" &&
    mkdir -p "$package/check" &&
    cp "$work"/drenchwick_*.deb "$source_root/tests/package/checkInstalled.sh" \
      "$source_root/fixtures/xserver.sh" "$package/check/" &&
    fresh_root_run "$package" bash /check/checkInstalled.sh "/check/$(basename "$work"/drenchwick_*.deb)" \
      /check/artefacts
  local status=$?
  cp -r "$package/check/artefacts/." "$artefacts/" 2>/dev/null
  return $status
}

step_run "the README's play and test commands" read_readme_commands || finish
step_run "a bare Debian 12 root, this tree copied in" make_machine || finish
step_run "xvfb, xauth and xdotool for watching the window" install_window_tools || finish
step_run "the play command: the window, then Escape" play_from_readme || finish
step_run "the test command" test_from_readme || finish
step_run "the Debian package made there" make_package || finish
step_run "the package in a second bare root" check_package || finish
finish
