#!/usr/bin/env bash
# Builds Velmora.dll for 32-bit Windows hosts into build-win32/, with Debian's MinGW-w64
# cross compiler. The build-time tools (velmora-embed, velmora-skin, velmora-library-table) run
# on this machine, so they come from a native build first: the one named here, or build-winhost/.
# Usage: scripts/build-windows.sh [native-build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build-winhost}
cross=build-win32
jobs=${JOBS:-$(nproc)}  # parallel compile jobs

if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF
fi
cmake --build "$native" -j"$jobs" --target velmora-embed velmora-skin velmora-library-table

cmake -S . -B "$cross" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_HOST_TOOLS="$(realpath "$native")"
cmake --build "$cross" -j"$jobs" --target velmora_dll velmora-render-check
echo "Built $cross/Velmora.dll (its debug information beside it in Velmora.dll.debug)"
