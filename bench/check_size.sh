#!/bin/sh
# Fails when a program's file is larger than a limit, naming both.
#
# usage: check_size.sh <program.exe> <limit in bytes>
set -eu

if [ $# -ne 2 ]; then
  echo "usage: $0 <program.exe> <limit in bytes>" >&2
  exit 2
fi
exe=$1
limit=$2
if [ ! -f "$exe" ]; then
  echo "check_size: $exe: no such file" >&2
  exit 2
fi
size=$(wc -c <"$exe" | tr -d ' ')
if [ "$size" -gt "$limit" ]; then
  echo "check_size: $exe is $size bytes, over the limit of $limit" >&2
  exit 1
fi
echo "check_size: $exe is $size bytes (limit $limit)"
