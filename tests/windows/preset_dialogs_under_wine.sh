#!/usr/bin/env bash
# The preset menu's Windows dialogs under Wine on Xvfb: each opens with its caption and the
# .fxp or .fxb file type, takes a typed name (the extension added when it has none), asks before
# overwriting, and gives nothing when cancelled. Exits 77 (skipped) without 32-bit Wine, or
# without Xvfb unless VELMORA_REQUIRE_XVFB=1.
# Usage: preset_dialogs_under_wine.sh windows-check.exe Velmora.dll work-dir
set -euo pipefail
windows_check=$1 dll=$2 work=$3
# shellcheck source=wine_env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
wine_setup "$windows_check" "$dll" "$work" wine-prefix
require_xvfb_run
folder="$work/folder"
rm -rf "$folder"
mkdir -p "$folder"
# Every Wine process runs on the Xvfb display: a Wine server started without one (winepath's,
# say) would leave the dialogs no desktop to open on. Z: is the root folder in a Wine prefix.
windows_folder="Z:$(realpath "$folder" | tr / '\\')"
# Display numbers from 110 up, away from the other X tests' (from 0 up, and from 90 up).
xvfb-run -a -n 110 "$wine" "$windows_check" --dialogs "$windows_folder"
