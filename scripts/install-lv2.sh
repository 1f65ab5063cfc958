#!/usr/bin/env bash
# Installs a built Velmora.lv2 bundle into one folder on the default LV2 path of Ardour, jalv,
# Carla and others: as root /usr/local/lib/lv2, otherwise ~/.lv2 (see install-places.sh). The
# installed binaries have no debug information: that stays beside the built bundle, in
# Velmora.lv2.debug/ (Velmora.so.debug, Velmora_ui.so.debug), so that the bundle copied by hand
# stays as small. A copy an earlier install left in the other folder is removed when it is this
# user's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bundle=${1:?usage: install-lv2.sh path/to/Velmora.lv2}
[[ -f $bundle/manifest.ttl ]] || { echo "not an LV2 bundle: $bundle" >&2; exit 1; }
# shellcheck source-path=SCRIPTDIR source=install-places.sh
source "$here/install-places.sh"

echo "Installed the LV2 bundle:"
mkdir -p "$lv2_dir"
# The whole bundle is replaced, so files of an older build do not linger in it.
staging=$lv2_dir/.Velmora.lv2.new
rm -rf "$staging"
mkdir "$staging"
debug_dir=${bundle%/}.debug
for item in "$bundle"/*; do
  name=$(basename "$item")
  case $name in
    *.so) split_debug "$item" "$staging/$name" "$debug_dir/$name.debug"; chmod 0755 "$staging/$name" ;;
    *) cp -r "$item" "$staging/$name" ;;
  esac
done
rm -rf "$lv2_dir/Velmora.lv2"
mv "$staging" "$lv2_dir/Velmora.lv2"
echo "  $lv2_dir/Velmora.lv2"
echo "Debug information: $debug_dir/"

for place in "${lv2_places[@]}"; do
  [[ -L $place || $place -ef $lv2_dir || ! -e $place/Velmora.lv2 ]] && continue
  if lv2_copy_is_ours "$place"; then
    remove_lv2_copy "$place"
  else
    warn_foreign_copy "$place/Velmora.lv2"
  fi
done
