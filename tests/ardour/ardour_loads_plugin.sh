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

fail() { echo "FAIL: $*" >&2; exit 1; }

[[ $# -eq 3 ]] || fail "usage: $0 PLUGIN.so EXPECTED_PARAMS EXPECTED_PROGRAMS"
plugin=$(readlink -f "$1")
want_params=$2
want_programs=$3
[[ -f $plugin ]] || fail "no plug-in binary at $1"
[[ $want_params =~ ^[0-9]+$ && $want_programs =~ ^[0-9]+$ ]] || fail "counts must be numbers"

# ---- find Ardour's tools ----
lua_tool=${ARDOUR_LUA:-}
if [[ -z $lua_tool ]]; then
  for name in ardour7-lua ardour8-lua ardour-lua; do
    if command -v "$name" >/dev/null; then lua_tool=$(command -v "$name"); break; fi
  done
fi
[[ -n $lua_tool ]] || fail "ardour-lua not found: install Debian's ardour package"

scanner=${ARDOUR_VST_SCANNER:-}
if [[ -z $scanner ]]; then
  for candidate in /usr/lib/ardour*/ardour-vst-scanner /usr/lib/ardour*/ardour*-vst-scanner \
                   /usr/lib/*/ardour*/ardour-vst-scanner /usr/lib/*/ardour*/ardour*-vst-scanner \
                   /usr/lib/ardour*/utils/ardour*-vst-scanner; do
    if [[ -x $candidate ]]; then scanner=$candidate; break; fi
  done
fi
[[ -n $scanner && -x $scanner ]] || fail "Ardour's VST scanner not found: install Debian's ardour package"
ardour_libs=$(dirname "$scanner")

# ---- a private, headless environment ----
work=$(mktemp -d "${TMPDIR:-/tmp}/ardour-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
unset DISPLAY WAYLAND_DISPLAY

# Ardour trusts a cache entry only if the cache file is newer than the binary,
# in whole seconds; a binary from this very second would count as changed.
# So scan a copy with an older time stamp.
vst_dir=$work/vst
mkdir -p "$vst_dir"
copy=$vst_dir/$(basename "$plugin")
cp "$plugin" "$copy"
touch -d '-1 hour' "$copy"
export LXVST_PATH=$vst_dir

# ---- 1. the scanner ----
echo "scanning $copy with $scanner"
LD_LIBRARY_PATH=$ardour_libs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} "$scanner" -f -v "$copy" \
  || fail "the scanner rejected $plugin"

cache=$(grep -rl --include='*.v2i' -F "binary=\"$copy\"" "$HOME" || true)
[[ -n $cache && $(wc -l <<<"$cache") -eq 1 ]] || fail "no single scan cache file for $copy"
echo "cache: $cache"
[[ $cache -nt $copy ]] || fail "the cache file is not newer than the binary"

info=$(grep -o '<VST2Info [^>]*>' "$cache" || true)
[[ $(wc -l <<<"$info") -eq 1 && -n $info ]] || fail "expected exactly one plug-in in $cache"
attr() { sed -n "s/.* $1=\"\\([^\"]*\\)\".*/\\1/p" <<<"$info"; }
plugin_id=$(attr id)
[[ -n $plugin_id ]] || fail "no id in the scan cache"
[[ $(attr is_instrument) == 1 ]] || fail "the scanner does not class it as an instrument: $info"
[[ $(attr category) == Instrument ]] || fail "scanned category is not Instrument: $info"
echo "scanned: id=$plugin_id name=\"$(attr name)\" outputs=$(attr n_outputs) midi_in=$(attr n_midi_inputs)"

# ---- 2. a headless session ----
session_dir=$work/session
CHECK_PLUGIN_ID=$plugin_id CHECK_PARAMS=$want_params CHECK_PROGRAMS=$want_programs \
CHECK_SESSION_DIR=$session_dir \
  "$lua_tool" "$here/session_check.lua" </dev/null >"$work/lua.log" 2>&1 \
  && lua_status=0 || lua_status=$?
cat "$work/lua.log"
[[ $lua_status -eq 0 ]] || fail "ardour-lua exited with status $lua_status"
grep -qx 'session check passed' "$work/lua.log" || fail "the session script did not finish"

session_file=$session_dir/check.ardour
[[ -f $session_file ]] || fail "no saved session at $session_file"
grep -q "unique-id=\"$plugin_id\"" "$session_file" || fail "the saved session does not hold the plug-in"

echo "PASS: Ardour scanned $(basename "$plugin") as an instrument and made a track with it" \
     "($want_params parameters, $want_programs programs)"
