#!/bin/sh
# Checks the test runner itself: a program's exit code must come through scripts/wine-run
# unchanged (or a failing test would pass), and wine-run must refuse to run outside a prepared
# environment (no desktop keeper, no display, an unknown architecture) instead of starting Wine
# helpers that CTest would wait on.
#
# usage: wine_run_selftest.sh <wine-run> <win32|win64> <bin folder>
set -eu
wine_run=$1
arch=$2
bin=$3

failures=0
# expected  environment  arguments of WindowProbe.exe
while read -r want env args; do
  status=0
  case $env in
    prepared) "$wine_run" "$arch" "$bin/WindowProbe.exe" $args >/dev/null 2>&1 || status=$? ;;
    no-keeper) env -u "APIO_KEEPER_PID_$arch" "$wine_run" "$arch" "$bin/WindowProbe.exe" $args \
      >/dev/null 2>&1 || status=$? ;;
    no-display) env -u "APIO_DISPLAY_$arch" "$wine_run" "$arch" "$bin/WindowProbe.exe" $args \
      >/dev/null 2>&1 || status=$? ;;
    bad-arch) "$wine_run" win16 "$bin/WindowProbe.exe" $args >/dev/null 2>&1 || status=$? ;;
  esac
  if [ "$status" -eq "$want" ]; then
    echo "ok   $env '$args': exit $status"
  else
    echo "FAIL $env '$args': exit $status, expected $want"
    failures=$((failures + 1))
  fi
done <<TABLE
0    prepared   DesktopKeeper
1    prepared   NoSuchWindowCaption
2    prepared
125  no-keeper  DesktopKeeper
125  no-display DesktopKeeper
125  bad-arch   DesktopKeeper
TABLE
[ $failures -eq 0 ]
