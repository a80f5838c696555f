#!/bin/sh
# The layer as another project takes it: installs this build into a fresh prefix, configures the
# consumer project (tests/consumer) against it with the same toolchain and generator, builds it
# and has ConsumerDriver.exe run it under Wine (window shown, button, list box, exit code 0).
#
# usage: consumer_package_test.sh <cmake> <layer build dir> <work dir> <consumer source dir>
#            <generator> <toolchain file> <ConsumerDriver.exe> <emulator...>
set -eu
cmake=$1
build=$2
work=$3
source=$4
generator=$5
toolchain=$6
driver=$7
shift 7

step() {
  echo "== $1"
  shift
  if ! timeout 120 "$@" >"$work/step.log" 2>&1; then
    cat "$work/step.log"
    echo "FAIL: $*"
    exit 1
  fi
}

rm -rf "$work"
mkdir -p "$work"
step "install the layer into $work/prefix" \
  "$cmake" --install "$build" --prefix "$work/prefix"
# The layer's warning flags are its own: the package hands no compile options to a consumer.
if grep -n 'INTERFACE_COMPILE_OPTIONS' "$work/prefix"/lib/cmake/APIObjects/*.cmake; then
  echo "FAIL: the installed package passes compile options to its consumers"
  exit 1
fi
# The consumer sees the installed package only: nothing of this source tree or build.
step "configure the consumer" \
  "$cmake" -S "$source" -B "$work/build" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$work/prefix"
grep -q "^APIObjects_DIR:PATH=$work/prefix/" "$work/build/CMakeCache.txt" || {
  echo "FAIL: the consumer did not take the package from $work/prefix"
  grep '^APIObjects_DIR' "$work/build/CMakeCache.txt"
  exit 1
}
step "build the consumer" "$cmake" --build "$work/build"

exe=$work/build/Consumer.exe
[ -f "$exe" ] || { echo "FAIL: no $exe"; exit 1; }
echo "== run it under Wine"
# Wine's drive Z: is the root of the file system.
win_exe=$(printf 'Z:%s' "$exe" | tr / '\\')
timeout 60 "$@" "$driver" "$win_exe" Consumer
