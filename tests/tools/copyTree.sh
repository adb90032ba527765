#!/usr/bin/env bash
# tools/copy-tree.sh on a small tree laid out like the project's, once as an
# exported tree (no .git) and once as a git checkout: sources arrive, the build
# folders and what else .gitignore names do not, and from a checkout only what
# is committed. The tree uses the project's own .gitignore.
# Usage: copyTree.sh SOURCE_ROOT
set -u
project=$1
work=$(mktemp -d /tmp/drenchwick-copy-tree-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# PATH  FROM AN EXPORTED TREE  FROM A CHECKOUT
cases="
CMakeLists.txt                      yes yes
game/rules.cpp                      yes yes
tools/test.sh                       yes yes
buildNotes.txt                      yes yes
tests/build-data/street.txt         yes yes
build/CMakeCache.txt                no  no
build-asan/soak/drenchwick-soak     no  no
build-release/drenchwick_1.0.0_amd64.deb no no
build/artefacts/e2e/1-title.png     no  no
game/Log.txt                        no  no
game/.rules.cpp.swp                 no  no
written-after-the-commit.txt        yes no
"

# make_tree DIR: the tree of the table, with the project's .gitignore.
make_tree() {
  local path
  mkdir -p "$1"
  cp "$project/.gitignore" "$1/.gitignore"
  while read -r path _; do
    [ -n "$path" ] || continue
    mkdir -p "$1/$(dirname "$path")"
    echo "$path" >"$1/$path"
  done <<<"$cases"
  rm "$1/written-after-the-commit.txt"
}

# expect_copy KIND COLUMN DIR: the copy in DIR holds exactly the paths whose
# column says yes, each with its own content, and no .git.
expect_copy() {
  local kind=$1 column=$2 copy=$3 path exported checkout wanted
  while read -r path exported checkout; do
    [ -n "$path" ] || continue
    if [ "$column" = exported ]; then wanted=$exported; else wanted=$checkout; fi
    if [ "$wanted" = yes ]; then
      [ "$(cat "$copy/$path" 2>/dev/null)" = "$path" ] || fail "$kind: $path did not arrive"
    else
      [ ! -e "$copy/$path" ] || fail "$kind: $path arrived"
    fi
  done <<<"$cases"
  [ ! -e "$copy/.git" ] || fail "$kind: .git arrived"
  [ -f "$copy/.gitignore" ] || fail "$kind: .gitignore did not arrive"
}

git_in() { git -C "$1" -c user.name=test -c user.email=test@example.org "${@:2}"; }

# An exported tree: no .git.
make_tree "$work/exported"
echo written-after-the-commit.txt >"$work/exported/written-after-the-commit.txt"
if bash "$project/tools/copy-tree.sh" "$work/exported" "$work/from-exported"; then
  expect_copy "exported tree" exported "$work/from-exported"
  # What git would leave out of the same tree is what the copy leaves out.
  cp -r "$work/exported" "$work/as-git-sees-it"
  git_in "$work/as-git-sees-it" init -q
  (cd "$work/as-git-sees-it" && git ls-files --others --exclude-standard | sort) >"$work/git-keeps.txt"
  (cd "$work/from-exported" && find . -type f | sed 's|^\./||' | sort) >"$work/copied.txt"
  diff "$work/git-keeps.txt" "$work/copied.txt" >/dev/null ||
    fail "exported tree: the copy differs from what git keeps: $(diff "$work/git-keeps.txt" "$work/copied.txt" | tr '\n' ' ')"
else
  fail "exported tree: copy-tree.sh failed"
fi

# A checkout: the committed files only.
make_tree "$work/checkout"
git_in "$work/checkout" init -q &&
  git_in "$work/checkout" add -A &&
  git_in "$work/checkout" commit -q -m tree || fail "checkout: cannot make the repository"
echo written-after-the-commit.txt >"$work/checkout/written-after-the-commit.txt"
if bash "$project/tools/copy-tree.sh" "$work/checkout" "$work/from-checkout"; then
  expect_copy checkout checkout "$work/from-checkout"
else
  fail "checkout: copy-tree.sh failed"
fi

if [ "$failures" -eq 0 ]; then echo "copy-tree: passed"; else echo "copy-tree: $failures failed"; fi
[ "$failures" -eq 0 ]
