#!/usr/bin/env bash
# The DLL's per-user settings under Wine on Xvfb: a controller learned in the editor and the
# editor's zoom are kept in %APPDATA%\velmora\ (controllers, the EditorZoom line of velmora.conf,
# whose other lines stay) and a second process finds both. Exits 77 (skipped) without 32-bit
# Wine, or without Xvfb unless VELMORA_REQUIRE_XVFB=1.
# Usage: settings_under_wine.sh windows-check.exe Velmora.dll work-dir
set -euo pipefail
windows_check=$1 dll=$2 work=$3
# shellcheck source=wine_env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
wine_setup "$windows_check" "$dll" "$work" wine-prefix
require_xvfb_run
dll=$(realpath "$dll")
# The prefix is made on the first run; its wineserver, started without a display, must be gone
# before the checks start theirs on Xvfb. The user's settings of an earlier run go.
"$wine" cmd /c exit >/dev/null 2>&1 || true
wineserver -w
roaming=$(find "$WINEPREFIX/drive_c/users" -mindepth 3 -maxdepth 3 -path '*/AppData/Roaming' ! -path '*/Public/*' | head -n 1)
[ -n "$roaming" ] || { echo "no AppData\\Roaming in $WINEPREFIX" >&2; exit 1; }
settings="$roaming/velmora"
rm -rf "$settings"
mkdir -p "$settings"
printf 'SomeOtherSetting=1\nEditorZoom=100\n' >"$settings/velmora.conf"

# Display numbers from 100 up, away from the other Wine checks' and the other X tests'.
xvfb-run -a -n 100 "$wine" "$windows_check" --keep "$dll"
grep -q '^90 680 ' "$settings/controllers" || { echo "no controller 90 in $settings/controllers" >&2; exit 1; }
[ "$(cat "$settings/velmora.conf")" = $'SomeOtherSetting=1\nEditorZoom=200' ] ||
  { echo "velmora.conf is not as kept:" >&2; cat "$settings/velmora.conf" >&2; exit 1; }
[ -z "$(find "$settings" -name '*.*.*')" ] || { echo "a temporary file was left in $settings" >&2; exit 1; }
wineserver -w  # nothing of the first process's is left in memory
xvfb-run -a -n 100 "$wine" "$windows_check" --kept "$dll"
