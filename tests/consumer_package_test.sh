#!/bin/sh
# The layer as another project takes it: builds the consumer project (tests/consumer) against a
# fresh installation (package_build.sh) with the installed toolchain file, checks the program's
# manifest and version information (ResourceProbe.exe), that it weighs within 10 % of the same
# program built inside the project, and has ConsumerDriver.exe run it under Wine (window shown,
# button, list box, exit code 0).
#
# usage: consumer_package_test.sh <cmake> <layer build dir> <work dir> <consumer source dir>
#            <generator> <toolchain file> <ConsumerDriver.exe> <ResourceProbe.exe>
#            <the in-project Consumer.exe> <emulator...>
set -eu
work=$3
driver=$7
probe=$8
inside=$9
# The consumer cross-builds with the toolchain file the package installs.
sh "$(dirname "$0")/package_build.sh" "$1" "$2" "$3" "$4" "$5" \
  "installed:$(basename "$6")" Release
shift 9

exe=$work/build/Consumer.exe
[ -f "$exe" ] || { echo "FAIL: no $exe"; exit 1; }
size=$(wc -c <"$exe" | tr -d ' ')
inside_size=$(wc -c <"$inside" | tr -d ' ')
echo "== size: $size bytes, inside the project $inside_size bytes"
if [ $((size * 10)) -gt $((inside_size * 11)) ] || [ $((size * 10)) -lt $((inside_size * 9)) ]; then
  echo "FAIL: the installed package's program is not within 10 % of the project's own build"
  exit 1
fi
# Wine's drive Z: is the root of the file system.
win_exe=$(printf 'Z:%s' "$exe" | tr / '\\')
echo "== its resources"
timeout 60 "$@" "$probe" --cc6 --no-icon --version 0.0.0 "$win_exe"
echo "== run it under Wine"
timeout 60 "$@" "$driver" "$win_exe" Consumer
