#!/usr/bin/env bash
# A headless Ardour 7 session plays the same notes through the VST build (Velmora.so) and
# the LV2 build (Velmora.lv2), each with the program it opens with, and the two exports of
# the master bus are equal within 1e-6.
#
# usage: ardour_lv2_matches_vst.sh VELMORA.so VELMORA.lv2
# Needs Debian's "ardour" package (Ardour 7), lv2-dev and python3.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=ardour_lv2_env.sh
source "$here/ardour_lv2_env.sh"
[[ $# -eq 2 ]] || fail "usage: $0 VELMORA.so VELMORA.lv2"
vst=$(readlink -f "$1")
bundle=$(readlink -f "$2")
python=$(command -v python3) || fail "python3 not found"

start_ardour_check
fill_lv2_dir "$bundle" "$work/lv2"
scan_plugin "$vst"
# Chords, a repeated note and a held one, over the factory program's envelopes.
ardour_config 60:0.25:1.0 64:0.25:1.0 67:0.5:1.25 72:1.5:1.6 72:1.7:1.8 48:2.0:3.5
rate=48000
seconds=5.0

common=(PLAY_MODE=new PLAY_RATE=$rate PLAY_SECONDS=$seconds PLAY_EXPORT_NAME=take)
run_session "$work/vst.log" "${common[@]}" PLAY_TYPE=LXVST PLAY_PLUGIN_ID="$plugin_id" \
  PLAY_SESSION_DIR="$work/vst-session" PLAY_EXPORT_DIR="$work/vst-export"
run_session "$work/lv2.log" "${common[@]}" PLAY_TYPE=LV2 PLAY_PLUGIN_ID="$velmora_uri" \
  PLAY_SESSION_DIR="$work/lv2-session" PLAY_EXPORT_DIR="$work/lv2-export"

"$python" "$here/compare_exports.py" "$work/vst-export/take.wav" "$work/lv2-export/take.wav" 1e-6 0.01 \
  || fail "the LV2 build does not sound as the VST build"
echo "PASS: Ardour renders the same audio through Velmora.lv2 and Velmora.so"
