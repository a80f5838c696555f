#!/bin/sh
# The Debug build of docs/building.md, as written: installs this (release) build into a fresh
# prefix, runs the page's debug-build commands from the checkout (the block under "In your own
# Debug build", with the page's prefix and build folder taken into the work folder, so nothing is
# written in the checkout), then checks that libAPIObjectsd.a stands beside libAPIObjects.a and
# that a consumer's Debug build links it: the consumer project (tests/consumer), built Debug
# against the prefix, carries the layer's misuse reports, which a release library has none of.
#
# usage: debug_install_test.sh <cmake> <checkout> <layer build dir> <work dir> <generator>
#            <consumer source dir>
set -eu
cmake=$1
root=$2
build=$3
work=$4
generator=$5
consumer=$6

fail() {
  echo "FAIL: $*"
  exit 1
}
# shellcheck source=step.sh
. "$(dirname "$0")/step.sh"

rm -rf "$work"
mkdir -p "$work"
step "install the release layer into $work/prefix" "$cmake" --install "$build" --prefix "$work/prefix"

# The page's commands: the fenced block after the line that starts "**In your own Debug build.**".
page=$root/docs/building.md
awk '
  /^\*\*In your own Debug build\.\*\*/ { seen = 1; next }
  seen && !inside && /^```sh$/ { inside = 1; next }
  inside && /^```$/ { exit }
  inside { print }
' "$page" >"$work/readme.sh"
[ -s "$work/readme.sh" ] || fail "no sh block after \"In your own Debug build.\" in $page"
grep -q -- '--install' "$work/readme.sh" || fail "the Debug block of $page installs nothing"
folder=$(sed -n 's/.* -B \([^ ]*\).*/\1/p' "$work/readme.sh" | head -n 1)
[ -n "$folder" ] || fail "the Debug block of $page names no build folder (-B)"
sed -e "s|/opt/apiobjects-i686|$work/prefix|g" -e "s| $folder| $work/debug|g" \
  "$work/readme.sh" >"$work/commands.sh"
echo "== the commands of $page, as run:"
cat "$work/commands.sh"
(cd "$root" && step "run them" sh -e "$work/commands.sh")

for lib in libAPIObjects.a libAPIObjectsd.a; do
  [ -f "$work/prefix/lib/$lib" ] || fail "no $lib in $work/prefix/lib"
  echo "ok   $lib"
done

# A consumer's Debug build takes the Debug library, with its misuse reports.
step "configure $consumer as Debug" \
  "$cmake" -S "$consumer" -B "$work/consumer" -G "$generator" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_TOOLCHAIN_FILE="$work/prefix/lib/cmake/APIObjects/toolchains/Toolchain-mingw-i686.cmake" \
  -DCMAKE_PREFIX_PATH="$work/prefix"
step "build it" "$cmake" --build "$work/consumer"
exe=$work/consumer/Consumer.exe
[ -f "$exe" ] || fail "no $exe"
grep -q "called on an object that has been freed" "$exe" ||
  fail "the Debug consumer carries no misuse report: it did not link libAPIObjectsd.a"
echo "ok   the Debug consumer links libAPIObjectsd.a (its misuse reports are in $exe)"
