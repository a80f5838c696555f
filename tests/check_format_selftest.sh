#!/bin/sh
# Checks the format check itself: it must fail on a file the house style would change and name
# exactly that file, and pass on formatted ones (or a badly formatted tree would pass unseen).
#
# usage: check_format_selftest.sh <scripts/check-format>
set -eu
check=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

printf 'int Twice(int x) { return 2 * x; }\n' >"$dir/good.cpp"
printf '#pragma once\n// A note.\nint Twice(int x);\n' >"$dir/good.h"
printf 'int  Twice( int x ){\n    return 2*x;\n}\n' >"$dir/spacing.cpp"
printf 'int Twice(int *x);\n' >"$dir/pointer.h"
# <windows.h> leads its include group; the rest of the group is sorted.
printf '#include <windows.h>\n#include <commctrl.h>\n#include <stdio.h>\n' >"$dir/includes.cpp"
printf '#include <commctrl.h>\n#include <windows.h>\n' >"$dir/windows_second.cpp"

failures=0
# expected exit, files named in the output (comma-separated, - for none), files checked
while read -r want named files; do
  named=$(echo "$named" | tr , ' ')
  status=0
  out=$(cd "$dir" && "$check" $files 2>&1) || status=$?
  ok=1
  [ "$status" -eq "$want" ] || ok=0
  for f in $files; do
    case " $named " in
      *" $f "*) echo "$out" | grep -q "^$f:[0-9]*:[0-9]*: error: " || ok=0 ;;
      *) echo "$out" | grep -q "$f" && ok=0 ;;
    esac
  done
  if [ $ok -eq 1 ]; then
    echo "ok   '$files': exit $status"
  else
    echo "FAIL '$files': exit $status, expected $want naming '$named'; output:"
    echo "$out" | sed 's/^/     /'
    failures=$((failures + 1))
  fi
done <<TABLE
0  -                      good.cpp good.h includes.cpp
1  spacing.cpp            good.cpp spacing.cpp
1  pointer.h              pointer.h good.h
1  windows_second.cpp     includes.cpp windows_second.cpp
1  spacing.cpp,pointer.h  spacing.cpp pointer.h
TABLE
[ $failures -eq 0 ]
