#!/usr/bin/env bash
# Copies the project's tree into a folder, as the fresh-machine check hands it
# to the new root: from a git checkout the committed files (git archive HEAD),
# from any other tree (a release tarball, an exported copy) the files as they
# are, less what .gitignore names (the build folders, logs), so that the copy
# builds as a fresh tree would.
# Usage: tools/copy-tree.sh SOURCE DEST
set -euo pipefail
if [ $# -ne 2 ] || [ ! -d "$1" ]; then
  echo "usage: $0 SOURCE DEST" >&2
  exit 2
fi
source=$(cd "$1" && pwd)
mkdir -p "$2"
destination=$(cd "$2" && pwd)

# The root's own .git only: a tree unpacked inside some other checkout is no
# checkout of ours.
if [ -e "$source/.git" ]; then
  git -C "$source" archive HEAD | tar -x -C "$destination"
  exit
fi

# A find expression that matches what .gitignore names, in the pattern forms
# gitignore gives: a name or glob matches at any depth, one with a slash is
# taken from the root, and a trailing slash matches folders only. A negation
# cannot be expressed here and is refused rather than ignored.
ignored=(-name .git)
if [ -f "$source/.gitignore" ]; then
  while IFS= read -r pattern || [ -n "$pattern" ]; do
    case "$pattern" in
    '' | '#'*) continue ;;
    '!'*)
      echo "$0: the .gitignore pattern '$pattern' (a negation) is not understood" >&2
      exit 1
      ;;
    esac
    folders_only=()
    if [ "${pattern%/}" != "$pattern" ]; then
      pattern=${pattern%/}
      folders_only=(-type d)
    fi
    if [[ "$pattern" == */* ]]; then
      ignored+=(-o \( -path "./${pattern#/}" "${folders_only[@]}" \))
    else
      ignored+=(-o \( -name "$pattern" "${folders_only[@]}" \))
    fi
  done <"$source/.gitignore"
fi

cd "$source"
find . -mindepth 1 \( "${ignored[@]}" \) -prune -o -print0 |
  tar -c --no-recursion --null -T - | tar -x -C "$destination"
