#!/bin/sh
# Builds a project of someone else's against the layer as it installs: installs this build into a
# fresh prefix, checks that the package hands no compile options on, configures the project with
# the same toolchain and generator against that prefix only, and builds it in <work dir>/build.
#
# usage: package_build.sh <cmake> <layer build dir> <work dir> <project source dir> <generator>
#            <toolchain file> <build type> [more cmake options...]
# A toolchain file given as installed:<name> is the one the package installs under that name.
set -eu
cmake=$1
build=$2
work=$3
source=$4
generator=$5
toolchain=$6
build_type=$7
shift 7

# shellcheck source=step.sh
. "$(dirname "$0")/step.sh"

rm -rf "$work"
mkdir -p "$work"
step "install the layer into $work/prefix" \
  "$cmake" --install "$build" --prefix "$work/prefix"
# The layer's warning flags are its own: the package hands no compile options to a consumer.
if grep -n 'INTERFACE_COMPILE_OPTIONS' "$work/prefix"/lib/cmake/APIObjects/*.cmake; then
  echo "FAIL: the installed package passes compile options to its consumers"
  exit 1
fi
case $toolchain in
  installed:*) toolchain=$work/prefix/lib/cmake/APIObjects/toolchains/${toolchain#installed:} ;;
esac
# The project sees the installed package only: nothing of this source tree or build.
step "configure $source" \
  "$cmake" -S "$source" -B "$work/build" -G "$generator" -DCMAKE_BUILD_TYPE="$build_type" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$work/prefix" "$@"
grep -q "^APIObjects_DIR:PATH=$work/prefix/" "$work/build/CMakeCache.txt" || {
  echo "FAIL: the project did not take the package from $work/prefix"
  grep '^APIObjects_DIR' "$work/build/CMakeCache.txt"
  exit 1
}
step "build $source" "$cmake" --build "$work/build"
# Warnings are printed even when they are no errors: the build log must have none.
if grep -n 'warning:' "$work/step.log"; then
  echo "FAIL: the build of $source warns"
  exit 1
fi
