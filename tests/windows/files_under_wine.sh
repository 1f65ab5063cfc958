#!/usr/bin/env bash
# The Windows file layer of the editor's preset menu under Wine: whole files read, and replaced
# through a temporary file and a rename. Exits 77 (skipped) where Wine cannot run 32-bit programs.
# Usage: files_under_wine.sh windows-check.exe Velmora.dll work-dir
set -euo pipefail
windows_check=$1 dll=$2 work=$3
# shellcheck source=wine_env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
wine_setup "$windows_check" "$dll" "$work" wine-prefix
folder="$work/folder"
rm -rf "$folder"
mkdir -p "$folder"
"$wine" "$windows_check" --files "$(winepath -w "$folder" 2>/dev/null || echo "Z:$(realpath "$folder" | tr / '\\')")"
