#!/usr/bin/env bash
# Checks that Ardour plays a VST 2.x instrument, headless, end to end:
#   1. Ardour's VST scanner files the plug-in;
#   2. a Lua session on the Dummy backend at 48 kHz makes a MIDI track with it,
#      puts the "Fixed Note Player" Lua DSP (note_player.lua) before it, which
#      sends the notes below at fixed transport positions, sets the given
#      parameters and exports the master bus to a 32-bit float WAV file;
#   3. check_export.py finds each note in both channels at its time, pitch and
#      level as a pure sine, and silence everywhere else.
# The parameters must therefore make the instrument sound a sine of the note's
# pitch, with a fast attack and release and a steady level PEAK while held.
#
# usage: ardour_plays_plugin.sh PLUGIN.so PEAK [INDEX=VALUE ...]
#   PEAK         expected peak value per channel of one held note
#   INDEX=VALUE  a parameter of the plug-in (its own 0 to 1 value)
#
# Needs Debian's "ardour" package (Ardour 7) and python3. ARDOUR_LUA and
# ARDOUR_VST_SCANNER override where the tools are looked for.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=ardour_env.sh
source "$here/ardour_env.sh"

# MIDI note:key down:key up, in seconds of transport time
notes=(69:0.5:1.5 76:2.0:3.0)
export_seconds=4.0
rate=48000

[[ $# -ge 2 ]] || fail "usage: $0 PLUGIN.so PEAK [INDEX=VALUE ...]"
plugin=$(readlink -f "$1")
peak=$2
shift 2
[[ -f $plugin ]] || fail "no plug-in binary at $1"
[[ $peak =~ ^[0-9]*\.?[0-9]+$ ]] || fail "PEAK must be a number"
for setting in "$@"; do
  [[ $setting =~ ^[0-9]+=[-+]?[0-9]*\.?[0-9]+$ ]] || fail "not INDEX=VALUE: $setting"
done
python=$(command -v python3) || fail "python3 not found"

start_ardour_check

# ---- 1. the scanner ----
scan_plugin "$plugin"
[[ $(info_attr is_instrument) == 1 ]] || fail "the scanner does not class it as an instrument: $plugin_info"
echo "scanned: id=$plugin_id name=\"$(info_attr name)\""

# ---- Ardour's user configuration: the note player and an export format ----
ardour_config "${notes[@]}"

# ---- 2. a headless session that plays and exports ----
export_dir=$work/export
run_lua --fresh "$work/session" --fresh "$export_dir" \
  "$work/lua.log" "$here/play_session.lua" 'play session passed' \
  PLAY_PLUGIN_ID="$plugin_id" PLAY_SESSION_DIR="$work/session" PLAY_RATE="$rate" \
  PLAY_PARAMS="$*" PLAY_SECONDS="$export_seconds" PLAY_PRESET="$export_preset_id" \
  PLAY_EXPORT_DIR="$export_dir" PLAY_EXPORT_NAME=take

wav=$export_dir/take.wav
[[ -s $wav ]] || fail "no export at $wav"

# ---- 3. the export ----
"$python" "$here/check_export.py" "$wav" "$rate" "$peak" "${notes[@]}" \
  || fail "the export does not hold the notes as played"

echo "PASS: Ardour played ${#notes[@]} notes into $(basename "$plugin") and exported them" \
     "at the right time, pitch and level"
