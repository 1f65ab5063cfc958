#!/usr/bin/env bash
# Checks that Ardour accepts a VST 2.x plug-in binary, headless:
#   1. Ardour's VST scanner scans it and files it as an instrument;
#   2. a Lua session on the Dummy backend, reading only the scan cache,
#      creates a MIDI track with it and sees the expected parameter and
#      program counts; the saved session holds the plug-in.
#
# usage: ardour_loads_plugin.sh PLUGIN.so EXPECTED_PARAMS EXPECTED_PROGRAMS
#
# Needs Debian's "ardour" package (Ardour 7). ARDOUR_LUA and
# ARDOUR_VST_SCANNER override where the tools are looked for.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=ardour_env.sh
source "$here/ardour_env.sh"

[[ $# -eq 3 ]] || fail "usage: $0 PLUGIN.so EXPECTED_PARAMS EXPECTED_PROGRAMS"
plugin=$(readlink -f "$1")
want_params=$2
want_programs=$3
[[ -f $plugin ]] || fail "no plug-in binary at $1"
[[ $want_params =~ ^[0-9]+$ && $want_programs =~ ^[0-9]+$ ]] || fail "counts must be numbers"

start_ardour_check

# ---- 1. the scanner ----
scan_plugin "$plugin"
[[ $(info_attr is_instrument) == 1 ]] || fail "the scanner does not class it as an instrument: $plugin_info"
[[ $(info_attr category) == Instrument ]] || fail "scanned category is not Instrument: $plugin_info"
echo "scanned: id=$plugin_id name=\"$(info_attr name)\" outputs=$(info_attr n_outputs) midi_in=$(info_attr n_midi_inputs)"

# ---- 2. a headless session ----
session_dir=$work/session
run_lua --once "$work/lua.log" "$here/session_check.lua" 'session check passed' \
  CHECK_PLUGIN_ID="$plugin_id" CHECK_PARAMS="$want_params" CHECK_PROGRAMS="$want_programs" \
  CHECK_SESSION_DIR="$session_dir"

session_file=$session_dir/check.ardour
[[ -f $session_file ]] || fail "no saved session at $session_file"
grep -q "unique-id=\"$plugin_id\"" "$session_file" || fail "the saved session does not hold the plug-in"

echo "PASS: Ardour scanned $(basename "$plugin") as an instrument and made a track with it" \
     "($want_params parameters, $want_programs programs)"
