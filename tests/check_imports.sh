#!/bin/sh
# Fails when a Windows program imports a DLL that does not ship with Windows (the mingw
# runtime DLLs, for instance: libstdc++-6.dll, libgcc_s_*.dll, libwinpthread-1.dll), naming it.
#
# usage: check_imports.sh <dll list> <objdump> <program.exe>
#   dll list: the DLLs that ship with Windows, one a line, '#' for comments (cmake/SystemDlls.txt)
set -eu

if [ $# -ne 3 ]; then
  echo "usage: $0 <dll list> <objdump> <program.exe>" >&2
  exit 2
fi
list=$1
objdump=$2
exe=$3

if [ ! -f "$list" ]; then
  echo "check_imports: $list: no such file" >&2
  exit 2
fi
# Compared in lower case.
allowed=$(sed 's/#.*//' "$list" | tr 'A-Z' 'a-z')
if [ -z "$(echo $allowed)" ]; then
  echo "check_imports: $list names no DLL" >&2
  exit 2
fi

if [ ! -f "$exe" ]; then
  echo "check_imports: $exe: no such file" >&2
  exit 2
fi
if ! dump=$("$objdump" -p "$exe"); then
  echo "check_imports: $objdump cannot read $exe" >&2
  exit 2
fi
dlls=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p')
if [ -z "$dlls" ]; then
  # Every Windows program imports at least KERNEL32; no names means the dump was not understood.
  echo "check_imports: no import table found in $exe" >&2
  exit 2
fi

bad=0
for dll in $dlls; do
  lower=$(printf '%s' "$dll" | tr 'A-Z' 'a-z')
  case " $(echo $allowed) " in
    *" $lower "*) ;;
    *)
      echo "check_imports: $exe imports $dll, which does not ship with Windows" >&2
      bad=1
      ;;
  esac
done
if [ $bad -ne 0 ]; then
  exit 1
fi
echo "check_imports: $exe imports only:" $dlls
