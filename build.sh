#!/usr/bin/env bash
# Sets everything up and runs the main job: builds Velmora, installs the plug-in where Linux
# hosts look for VST and LV2 plug-ins and the standalone program velmora beside them
# (scripts/uninstall.sh removes them), and renders the demo song.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF
cmake --build build -j"$(nproc)" --target velmora_plugin velmora_lv2_bundle velmora
scripts/build-windows.sh build  # build-win32/Velmora.dll, for 32-bit Windows hosts
scripts/install-plugin.sh build/Velmora.so
scripts/install-lv2.sh build/Velmora.lv2
scripts/install-standalone.sh build/velmora
if [ -x scripts/render-demo.sh ]; then scripts/render-demo.sh build; fi
# Last, so that it is the line a newcomer sees: the installed manual, for a browser.
source scripts/install-places.sh  # vst_dir: where install-plugin.sh put it
if [ -f "$vst_dir/poo/VelmoraManual.htm" ]; then
  echo "The manual: $vst_dir/poo/VelmoraManual.htm (open it in a browser; it starts with a first sound in five minutes)"
fi
