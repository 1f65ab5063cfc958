#!/usr/bin/env bash
# Renders the check's cases with Velmora.so natively and with Velmora.dll under Wine, and
# compares them sample for sample. Exits 77 (skipped) where Wine cannot run 32-bit programs.
# Usage: compare_under_wine.sh native-check Velmora.so windows-check.exe Velmora.dll work-dir
set -euo pipefail
native_check=$1 so=$2 windows_check=$3 dll=$4 work=$5
# shellcheck source=wine_env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
wine_setup "$windows_check" "$dll" "$work" wine-prefix
"$native_check" "$so" "$work/linux.f32" >"$work/linux.txt"
# Wine takes Unix paths for the program and, through its Z: drive, for its arguments.
"$wine" "$windows_check" "$(realpath "$dll")" "$(realpath "$work")/windows.f32" >"$work/windows.txt"
"$native_check" --compare "$work/linux.f32" "$work/windows.f32"
