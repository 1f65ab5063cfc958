#!/usr/bin/env bash
# Opens Velmora.dll's editor under Wine on Xvfb in a window of the check program, as a Windows
# host does: the child window must have the editor's size, show the skin from the DLL's bitmap
# resources, and be gone after closing. Exits 77 (skipped) without 32-bit Wine, or without Xvfb
# unless VELMORA_REQUIRE_XVFB=1.
# Usage: editor_under_wine.sh windows-check.exe Velmora.dll work-dir
set -euo pipefail
windows_check=$1 dll=$2 work=$3
# shellcheck source=wine_env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
wine_setup "$windows_check" "$dll" "$work" wine-prefix-editor
require_xvfb_run

# Display numbers from 90 up, away from the ones the other X tests take from 0 up.
xvfb-run -a -n 90 wine "$windows_check" --editor "$(realpath "$dll")"
