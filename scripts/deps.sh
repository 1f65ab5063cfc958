#!/usr/bin/env bash
# Installs the Debian packages the build, the tests or the benchmarks need, when they are missing.
# Usage: scripts/deps.sh build|test|bench
set -euo pipefail

build_pkgs=(build-essential cmake pkg-config libx11-dev libsndfile1-dev libgtest-dev googletest libbenchmark-dev libstb-dev
            lv2-dev g++-mingw-w64-i686)
# The standalone program's audio and MIDI: JACK (PipeWire's JACK serves it too) and ALSA.
build_pkgs+=(libjack-jackd2-dev libasound2-dev)
# Third-party plug-ins and a real host that the tests load Velmora beside; fuzzing and X tools.
test_pkgs=(dpf-plugins-vst zynaddsubfx-vst lsp-plugins-vst ardour clang libclang-rt-14-dev xvfb xauth xdotool imagemagick)
# LV2 tools: listing (lilv-utils), validation (sordi) and a host library for the state test.
test_pkgs+=(lilv-utils sordi liblilv-dev)
# A JACK server with the dummy backend, and jack_lsp, for the standalone program's tests.
test_pkgs+=(jackd2)
# Wine for 32-bit Windows programs, which runs the DLL's check; wine32 is an i386 package.
test_pkgs+=(wine wine32:i386)

# The peers the side-by-side benchmark plays (amsynth's package holds its VST binary), and
# valgrind for the instruction counts.
bench_pkgs=(amsynth zynaddsubfx-vst valgrind)

want=("${build_pkgs[@]}")
case "${1:-build}" in
  build) ;;
  test) want+=("${test_pkgs[@]}") ;;
  bench) want+=("${bench_pkgs[@]}") ;;
  *) echo "usage: $0 build|test|bench" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null; then
  SUDO=(sudo)
else
  echo "Missing packages and no way to install them (run as root or install sudo): ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
for p in "${missing[@]}"; do
  if [[ $p == *:i386 ]] && ! { [ "$(dpkg --print-architecture)" = i386 ] || dpkg --print-foreign-architectures | grep -qx i386; }; then
    "${SUDO[@]}" dpkg --add-architecture i386
    break
  fi
done
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
