#!/bin/sh
# The layer as another project takes it: builds the consumer project (tests/consumer) against a
# fresh installation (package_build.sh) and has ConsumerDriver.exe run it under Wine (window
# shown, button, list box, exit code 0).
#
# usage: consumer_package_test.sh <cmake> <layer build dir> <work dir> <consumer source dir>
#            <generator> <toolchain file> <ConsumerDriver.exe> <emulator...>
set -eu
work=$3
driver=$7
sh "$(dirname "$0")/package_build.sh" "$1" "$2" "$3" "$4" "$5" "$6" Release
shift 7

exe=$work/build/Consumer.exe
[ -f "$exe" ] || { echo "FAIL: no $exe"; exit 1; }
echo "== run it under Wine"
# Wine's drive Z: is the root of the file system.
win_exe=$(printf 'Z:%s' "$exe" | tr / '\\')
timeout 60 "$@" "$driver" "$win_exe" Consumer
