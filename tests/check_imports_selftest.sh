#!/bin/sh
# Checks that check_imports.sh really rejects: for each program, the expected exit status and a
# word that its output must contain.
#
# usage: check_imports_selftest.sh <dll list> <objdump> <bin folder>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
list=$1
objdump=$2
bin=$3

failures=0
# program                 status  output must contain
while read -r prog want_status want_word; do
  status=0
  out=$("$here/check_imports.sh" "$list" "$objdump" "$bin/$prog" 2>&1) || status=$?
  if [ "$status" -ne "$want_status" ]; then
    echo "FAIL $prog: exit $status, expected $want_status; output: $out"
    failures=$((failures + 1))
  elif ! printf '%s\n' "$out" | grep -qi -- "$want_word"; then
    echo "FAIL $prog: output lacks '$want_word': $out"
    failures=$((failures + 1))
  else
    echo "ok   $prog: exit $status, names $want_word"
  fi
done <<TABLE
ImportProbe.exe         1       libstdc++-6.dll
DesktopKeeper.exe       0       kernel32.dll
no-such-program.exe     2       no such file
TABLE
[ $failures -eq 0 ]
