#!/bin/sh
# Checks the test runner itself: a program's exit code must come through scripts/wine-run
# unchanged (or a failing test would pass), and wine-run must refuse to run outside a prepared
# environment (no desktop keeper, no display, an unknown architecture, no desktop given by CTest
# under scripts/test) instead of starting Wine helpers that CTest would wait on.
#
# usage: wine_run_selftest.sh <wine-run> <win32|win64> <bin folder>
set -eu
wine_run=$1
arch=$2
bin=$3

# The environment without every variable whose name starts with $1.
without() { env | sed -n "s/^\($1[A-Za-z0-9_]*\)=.*/-u \1/p" | tr '\n' ' '; }
failures=0
# expected  environment  arguments of WindowProbe.exe
while read -r want env args; do
  status=0
  # shellcheck disable=SC2046
  case $env in
    prepared) "$wine_run" "$arch" "$bin/WindowProbe.exe" $args >/dev/null 2>&1 || status=$? ;;
    no-keeper) env $(without APIO_KEEPER_PID_) "$wine_run" "$arch" "$bin/WindowProbe.exe" $args \
      >/dev/null 2>&1 || status=$? ;;
    no-display) env $(without APIO_DISPLAY_) "$wine_run" "$arch" "$bin/WindowProbe.exe" $args \
      >/dev/null 2>&1 || status=$? ;;
    # A test that CTest gave no desktop must not share another test's.
    no-desktop) env $(without CTEST_RESOURCE_GROUP) APIO_DESKTOP_SET=selftest "$wine_run" "$arch" \
      "$bin/WindowProbe.exe" $args >/dev/null 2>&1 || status=$? ;;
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
125  no-desktop DesktopKeeper
TABLE
[ $failures -eq 0 ]
