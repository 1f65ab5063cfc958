#!/usr/bin/env bash
# Renders the check's cases with Velmora.so natively and with Velmora.dll under Wine, and
# compares them sample for sample. Exits 77 (skipped) where Wine cannot run 32-bit programs.
# Usage: compare_under_wine.sh native-check Velmora.so windows-check.exe Velmora.dll work-dir
set -euo pipefail
native_check=$1 so=$2 windows_check=$3 dll=$4 work=$5

for f in "$windows_check" "$dll"; do
  [ -f "$f" ] || { echo "no $f: build it with scripts/build-windows.sh" >&2; exit 1; }
done
wine=$(command -v wine || true)
if [ -z "$wine" ] || [ ! -d /usr/lib/i386-linux-gnu/wine ]; then
  echo "Wine for 32-bit programs is not installed (wine32): skipped"
  exit 77
fi

mkdir -p "$work"
# A prefix of our own, made on the first run.
export WINEPREFIX="$work/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$native_check" "$so" "$work/linux.f32" >"$work/linux.txt"
# Wine takes Unix paths for the program and, through its Z: drive, for its arguments.
"$wine" "$windows_check" "$(realpath "$dll")" "$(realpath "$work")/windows.f32" >"$work/windows.txt"
"$native_check" --compare "$work/linux.f32" "$work/windows.f32"
