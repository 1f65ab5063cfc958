#!/usr/bin/env bash
# Sets everything up and runs the main job: builds Velmora, installs the plug-in where Linux
# hosts look for VST plug-ins, and renders the demo song.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF
cmake --build build -j"$(nproc)" --target velmora_plugin
scripts/install-plugin.sh build/Velmora.so
if [ -x scripts/render-demo.sh ]; then scripts/render-demo.sh build; fi
