#!/bin/sh
# Fails when a Windows program imports a DLL that does not ship with Windows (the mingw
# runtime DLLs, for instance: libstdc++-6.dll, libgcc_s_*.dll, libwinpthread-1.dll), naming it.
#
# usage: check_imports.sh <objdump> <program.exe>
set -eu

if [ $# -ne 2 ]; then
  echo "usage: $0 <objdump> <program.exe>" >&2
  exit 2
fi
objdump=$1
exe=$2

# DLLs that every supported Windows has in its system folder (compared in lower case).
allowed="
kernel32.dll user32.dll gdi32.dll msvcrt.dll advapi32.dll shell32.dll comctl32.dll ntdll.dll
comdlg32.dll ole32.dll oleaut32.dll shlwapi.dll uxtheme.dll version.dll winmm.dll imm32.dll
msimg32.dll rpcrt4.dll ws2_32.dll crypt32.dll bcrypt.dll dwmapi.dll gdiplus.dll winspool.drv
"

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
