#!/usr/bin/env bash
# Installs a built Velmora.lv2 bundle where LV2 hosts look: ~/.lv2 and, where this user may
# write, /usr/local/lib/lv2 (both on the default LV2 path of Ardour, jalv, Carla and others).
set -euo pipefail
bundle=${1:?usage: install-lv2.sh path/to/Velmora.lv2}
[ -f "$bundle/manifest.ttl" ] || { echo "not an LV2 bundle: $bundle" >&2; exit 1; }

install_into() {
  local dir=$1
  mkdir -p "$dir"
  # The whole bundle is replaced, so files of an older build do not linger in it.
  rm -rf "$dir/Velmora.lv2.new"
  cp -r "$bundle" "$dir/Velmora.lv2.new"
  rm -rf "$dir/Velmora.lv2"
  mv "$dir/Velmora.lv2.new" "$dir/Velmora.lv2"
  echo "  $dir/Velmora.lv2"
}

echo "Installed the LV2 bundle:"
install_into "$HOME/.lv2"
if { [ -d /usr/local/lib/lv2 ] && [ -w /usr/local/lib/lv2 ]; } || { [ ! -e /usr/local/lib/lv2 ] && [ -w /usr/local/lib ]; }; then
  install_into /usr/local/lib/lv2
else
  echo "  (not in /usr/local/lib/lv2: no write access; ~/.lv2 is enough for every LV2 host)"
fi
