#!/bin/sh
# Fails when a Windows program imports the named DLL: a program that uses none of a part of the
# layer must not pay for that part's DLL (comctl32.dll for the common controls).
#
# usage: check_no_import.sh <objdump> <dll> <program.exe>
set -eu

if [ $# -ne 3 ]; then
  echo "usage: $0 <objdump> <dll> <program.exe>" >&2
  exit 2
fi
objdump=$1
dll=$(printf '%s' "$2" | tr 'A-Z' 'a-z')
exe=$3
if ! dump=$("$objdump" -p "$exe"); then
  echo "check_no_import: $objdump cannot read $exe" >&2
  exit 2
fi
dlls=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' | tr 'A-Z' 'a-z')
if [ -z "$dlls" ]; then
  echo "check_no_import: no import table found in $exe" >&2
  exit 2
fi
for name in $dlls; do
  if [ "$name" = "$dll" ]; then
    echo "check_no_import: $exe imports $2" >&2
    exit 1
  fi
done
echo "check_no_import: $exe does not import $2"
