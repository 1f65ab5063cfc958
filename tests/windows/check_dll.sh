#!/usr/bin/env bash
# Checks Velmora.dll: a 32-bit PE that exports VSTPluginMain and main and imports from
# system DLLs only (the C and C++ runtimes are linked in), without debug sections but with a
# .gnu_debuglink to the Velmora.dll.debug beside it.
# Usage: check_dll.sh Velmora.dll i686-w64-mingw32-objdump
set -euo pipefail
dll=$1
objdump=${2:-i686-w64-mingw32-objdump}
[ -f "$dll" ] || { echo "no $dll: build it with scripts/build-windows.sh" >&2; exit 1; }

headers=$("$objdump" -p "$dll")
grep -q "file format pei-i386" <<<"$headers" || { echo "$dll is not a 32-bit PE" >&2; exit 1; }

# The export table's name lines: "[ordinal] name".
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | sed -n 's/^\s*\[\s*[0-9]*\] //p' | sort)
if [ "$exports" != "$(printf 'VSTPluginMain\nmain')" ]; then
  echo "exports are not VSTPluginMain and main:" >&2
  echo "$exports" >&2
  exit 1
fi

allowed='^(KERNEL32|msvcrt|USER32|GDI32|ADVAPI32|SHELL32|COMDLG32)\.dll$'
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers")
bad=$(grep -viE "$allowed" <<<"$imports" || true)
if [ -n "$bad" ]; then
  echo "imports beyond the system DLLs: $bad" >&2
  exit 1
fi
sections=$("$objdump" -h "$dll")
if grep -q ' \.debug_' <<<"$sections"; then
  echo "$dll still holds debug sections" >&2
  exit 1
fi
grep -q ' \.gnu_debuglink ' <<<"$sections" || { echo "$dll has no .gnu_debuglink" >&2; exit 1; }
[ -s "$dll.debug" ] || { echo "no debug information beside it: $dll.debug" >&2; exit 1; }
echo "$dll: pei-i386, exports VSTPluginMain and main, imports $(tr '\n' ' ' <<<"$imports")"
