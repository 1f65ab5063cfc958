#!/usr/bin/env bash
# A song of Ardour 7 with Velmora.lv2 playing a sample keeps it. A headless session with
# Velmora is made; a preset whose row 1 plays a WAV file is written into the song's folder
# (where a musician keeps the song's samples); the reopened session loads it, exports, saves
# and closes. The song's folder moves elsewhere, the preset goes away from the LV2 path, and
# the session, opened from its new place, exports the same audio.
#
# usage: ardour_lv2_song.sh VELMORA.lv2 MAKE_SONG_PRESET
# Needs Debian's "ardour" package (Ardour 7), lv2-dev and python3.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=ardour_lv2_env.sh
source "$here/ardour_lv2_env.sh"
[[ $# -eq 2 ]] || fail "usage: $0 VELMORA.lv2 MAKE_SONG_PRESET"
bundle=$(readlink -f "$1")
make_preset=$(readlink -f "$2")
python=$(command -v python3) || fail "python3 not found"

start_ardour_check
fill_lv2_dir "$bundle" "$work/lv2"
ardour_config 57:0.25:1.25 64:1.5:2.5
rate=48000
seconds=3.0

# The sample: a decaying 220 Hz tone, one second of 16-bit mono.
mkdir -p "$work/library"
"$python" - "$work/library/tone.wav" <<'PY'
import math, struct, sys
n = 48000
data = b"".join(struct.pack("<h", int(12000 * math.exp(-2 * i / n) * (math.sin(2 * math.pi * 220 * i / n)
                                    + 0.4 * math.sin(2 * math.pi * 440 * i / n)))) for i in range(n))
head = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 1, n, 2 * n, 2, 16)
open(sys.argv[1], "wb").write(head + b"data" + struct.pack("<I", len(data)) + data)
PY
song=$work/songs/song
run_session "$work/new.log" PLAY_MODE=new PLAY_RATE=$rate PLAY_SECONDS=$seconds PLAY_EXPORT_NAME=take \
  PLAY_TYPE=LV2 PLAY_PLUGIN_ID="$velmora_uri" PLAY_SESSION_DIR="$song"

# The preset with its sample inside the song's folder, found through the LV2 path.
"$make_preset" "$bundle" "$song/presets/velmora-song.lv2" "$work/library/tone.wav" "Sample song" \
  || fail "could not write the preset"
run_session "$work/preset.log" LV2_PATH="$LV2_PATH:$song/presets" PLAY_MODE=reopen PLAY_RATE=$rate \
  PLAY_SECONDS=$seconds PLAY_EXPORT_NAME=take PLAY_PRESET_LABEL="Sample song" \
  PLAY_SESSION_DIR="$song" PLAY_EXPORT_DIR="$work/export-before"
echo "the saved song:"; (cd "$song" && find . -path ./interchange -prune -o -print | sort | sed 's/^/  /')
[[ -n $(grep -rl 'urn:morvex:velmora#sample1' "$song/plugins" || true) ]] || fail "the saved song holds no sample of Velmora's"
! grep -rqF "$work/songs" "$song/plugins" || fail "the plug-in state names the song's folder by its absolute path"

# The song moves; the preset is no longer on the LV2 path to fall back on.
mkdir -p "$work/elsewhere"
mv "$work/songs" "$work/elsewhere/songs"
moved=$work/elsewhere/songs/song
run_session "$work/reopen.log" PLAY_MODE=reopen PLAY_RATE=$rate PLAY_SECONDS=$seconds PLAY_EXPORT_NAME=take \
  PLAY_SESSION_DIR="$moved" PLAY_EXPORT_DIR="$work/export-after"

"$python" "$here/compare_exports.py" "$work/export-before/take.wav" "$work/export-after/take.wav" 1e-6 0.01 \
  || fail "the reopened song does not sound as it was saved"
echo "PASS: the song restored its sample and its sound after its folder moved"
