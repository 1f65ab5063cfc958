#!/usr/bin/env bash
# Builds everything and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
# Tests on, whatever an earlier set-up left in the cache; a run that finds no test fails.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=ON
cmake --build build -j"$(nproc)"
scripts/build-windows.sh build  # build-win32/Velmora.dll, which the windows_ tests check
VELMORA_REQUIRE_XVFB=1 ctest --test-dir build --output-on-failure --no-tests=error -j"$(nproc)"
