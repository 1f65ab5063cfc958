#!/usr/bin/env bash
# Opens Velmora.dll's editor under Wine on Xvfb in a bare window that xembed_check takes in by
# XEmbed, as LMMS does, and checks that an area uncovered there is drawn again whole. Exits 77
# (skipped) without 32-bit Wine, or without Xvfb unless VELMORA_REQUIRE_XVFB=1.
# Usage: editor_embedded_under_wine.sh xembed-check windows-check.exe Velmora.dll work-dir
set -euo pipefail
xembed_check=$1 windows_check=$2 dll=$3 work=$4
# shellcheck source=wine_env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
# A prefix of its own: with the editor check's, both would share one wineserver across their two
# displays, and the other check's process died unmapping a window its display does not have.
wine_setup "$windows_check" "$dll" "$work" wine-prefix-embedded
require_xvfb_run

# Display numbers from 95 up, away from the other Wine check's and the other X tests'.
xvfb-run -a -n 95 -s "-screen 0 1024x768x24" \
  "$xembed_check" wine "$windows_check" --embeddable "$(realpath "$dll")" 8
