#!/usr/bin/env bash
# Renders the demo song through the built plug-in: builds what it needs in the given build
# folder (the plug-in, velmora-render, the demo song's writer and the manual), writes the song
# as BUILD/demo.mid, renders it to BUILD/demo.wav and draws the editor's picture BUILD/editor.png.
# Usage: scripts/render-demo.sh BUILD_FOLDER (a folder configured with cmake)
set -euo pipefail
build=${1:?usage: render-demo.sh BUILD_FOLDER}
build=$(cd -- "$build" && pwd)

cmake --build "$build" -j"$(nproc)" --target velmora_plugin velmora-render velmora-demo-song velmora_manual
"$build/tools/velmora-demo-song" "$build/demo.mid"
# The demo's own program changes pick the four factory programs, one per section.
"$build/velmora-render" --plugin "$build/Velmora.so" --normalise=-1 --output "$build/demo.wav" -- "$build/demo.mid"
echo "The demo song: $build/demo.wav (its MIDI file: $build/demo.mid)"
"$build/velmora-render" --plugin "$build/Velmora.so" --program 1 --editor-png "$build/editor.png"
