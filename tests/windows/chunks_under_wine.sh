#!/usr/bin/env bash
# Velmora.so and Velmora.dll under Wine exchange bank chunks: each makes the same song and
# writes the same bytes, and each restores the other's chunk and writes it back unchanged.
# Exits 77 (skipped) where Wine cannot run 32-bit programs.
# Usage: chunks_under_wine.sh native-check Velmora.so windows-check.exe Velmora.dll work-dir
set -euo pipefail
native_check=$1 so=$2 windows_check=$3 dll=$4 work=$5
# shellcheck source=wine_env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
wine_setup "$windows_check" "$dll" "$work" wine-prefix
dir=$(realpath "$work")
same() { cmp "$1" "$2" || { echo "FAIL: $3" >&2; exit 1; }; }

"$native_check" --chunk "$so" - "$work/linux-made.chunk"
"$wine" "$windows_check" --chunk "$(realpath "$dll")" - "$dir/windows-made.chunk"
same "$work/linux-made.chunk" "$work/windows-made.chunk" "the two builds write the same song differently"

"$wine" "$windows_check" --chunk "$(realpath "$dll")" "$dir/linux-made.chunk" "$dir/windows-read.chunk"
same "$work/linux-made.chunk" "$work/windows-read.chunk" "the DLL does not give back the Linux build's chunk"
"$native_check" --chunk "$so" "$work/windows-made.chunk" "$work/linux-read.chunk"
same "$work/windows-made.chunk" "$work/linux-read.chunk" "the Linux build does not give back the DLL's chunk"
echo "PASS: the Linux build and the Windows DLL read and write each other's chunks byte for byte"
