#!/usr/bin/env bash
# A song of Ardour 7 with Velmora.so playing a sample keeps it. A headless session with
# Velmora is made and saved (Ardour saves the plug-in's state chunk); the chunk of a song made
# in the plug-in (row 1 plays a WAV file in keys 48 to 72, its first modulation slot on
# "env row 2" / "sig width", values no host parameter range holds) takes its place, as if the
# musician had made it there. The reopened session exports and saves; the chunk Ardour saves
# is the song's, read with a reader of its own; the session, opened once more, exports the
# same audio, and the export plays the sample in the key range only.
#
# usage: ardour_vst_song.sh VELMORA.so MAKE_SONG_CHUNK
# Needs Debian's "ardour" package (Ardour 7) and python3.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../lv2/ardour_lv2_env.sh
source "$here/../lv2/ardour_lv2_env.sh"
[[ $# -eq 2 ]] || fail "usage: $0 VELMORA.so MAKE_SONG_CHUNK"
plugin=$(readlink -f "$1")
make_chunk=$(readlink -f "$2")
python=$(command -v python3) || fail "python3 not found"

start_ardour_check
scan_plugin "$plugin"
# A note in the key range, then one above it.
ardour_config 60:0.25:1.25 84:1.75:2.75
rate=48000
seconds=3.0

# The sample: one second of a 441 Hz sine, 16-bit mono at 44100 Hz.
mkdir -p "$work/library"
sample=$work/library/tone.wav
"$python" - "$sample" <<'PY'
import math, struct, sys
n = 44100
data = b"".join(struct.pack("<h", round(12000 * math.sin(2 * math.pi * i / 100))) for i in range(n))
head = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 1, n, 2 * n, 2, 16)
open(sys.argv[1], "wb").write(head + b"data" + struct.pack("<I", len(data)) + data)
PY
"$make_chunk" "$plugin_copy" "$sample" "$work/song.chunk" || fail "could not make the song's chunk"

song=$work/songs/song
run_session "$work/new.log" PLAY_MODE=new PLAY_TYPE=LXVST PLAY_PLUGIN_ID="$plugin_id" PLAY_RATE=$rate \
  PLAY_SECONDS=$seconds PLAY_EXPORT_NAME=take PLAY_SESSION_DIR="$song"
"$python" "$here/session_chunk.py" put "$song/play.ardour" "$work/song.chunk" \
  || fail "the new session holds no chunk of Velmora's"

run_session "$work/first.log" PLAY_MODE=reopen PLAY_SAVE=1 PLAY_RATE=$rate PLAY_SECONDS=$seconds \
  PLAY_EXPORT_NAME=take PLAY_SESSION_DIR="$song" PLAY_EXPORT_DIR="$work/export-first"
"$python" "$here/session_chunk.py" check "$song/play.ardour" "$work/song.chunk" "$sample" \
  || fail "the saved session does not hold the song"

run_session "$work/second.log" PLAY_MODE=reopen PLAY_RATE=$rate PLAY_SECONDS=$seconds PLAY_EXPORT_NAME=take \
  PLAY_SESSION_DIR="$song" PLAY_EXPORT_DIR="$work/export-second"

"$python" "$here/session_chunk.py" sound "$work/export-first/take.wav" 0.25 1.25 1.75 2.75 441 \
  || fail "the song does not play its sample in its key range"
"$python" "$here/../lv2/compare_exports.py" "$work/export-first/take.wav" "$work/export-second/take.wav" 1e-6 0.001 \
  || fail "the reopened song does not sound as it was saved"
echo "PASS: the song kept its sample, key range and modulation slot through a save and two reopenings"
