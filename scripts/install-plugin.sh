#!/usr/bin/env bash
# Installs a built Velmora.so (and its manual folder, when built) into one VST folder of Linux
# hosts: as root /usr/local/lib/vst, otherwise ~/.vst with ~/.lxvst as a link to it (see
# install-places.sh). The installed copy has no debug information: that stays beside the build
# in Velmora.so.debug. A copy an earlier install left in another of these folders is removed
# when it is this user's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
plugin=${1:?usage: install-plugin.sh path/to/Velmora.so}
[[ -f $plugin ]] || { echo "no plug-in at $plugin" >&2; exit 1; }
# shellcheck source-path=SCRIPTDIR source=install-places.sh
source "$here/install-places.sh"
built_dir=$(dirname "$plugin")

echo "Installed the plug-in:"
mkdir -p "$vst_dir"
# Written beside the old copy and renamed, so a host scanning meanwhile sees one whole binary.
split_debug "$plugin" "$vst_dir/.Velmora.so.new"
chmod 0755 "$vst_dir/.Velmora.so.new"
mv -f "$vst_dir/.Velmora.so.new" "$vst_dir/Velmora.so"
echo "  $vst_dir/Velmora.so"
if [[ -d $built_dir/poo ]]; then
  rm -rf "$vst_dir/poo"
  cp -r "$built_dir/poo" "$vst_dir/poo"
  echo "  $vst_dir/poo/VelmoraManual.htm (the manual)"
fi
if [[ $scope == user ]]; then
  if [[ ! -e $HOME/.lxvst && ! -L $HOME/.lxvst ]]; then
    ln -s "$HOME/.vst" "$HOME/.lxvst"
    echo "  $HOME/.lxvst -> $HOME/.vst"
  elif [[ -L $HOME/.lxvst ]]; then
    echo "  $HOME/.lxvst (a link, left as it is)"
  fi
fi

for place in "${vst_places[@]}"; do
  # A link (~/.lxvst to ~/.vst) or the folder just installed into holds no other copy.
  [[ -L $place || $place -ef $vst_dir || ! -e $place/Velmora.so ]] && continue
  if vst_copy_is_ours "$place"; then
    remove_vst_copy "$place"
  else
    warn_foreign_copy "$place/Velmora.so"
  fi
done
echo "Debug information: $plugin.debug"
if [[ $scope == user ]]; then
  echo "(Ardour searches /usr/local/lib/vst: install as root there, or add ~/.vst to its Linux VST path.)"
fi
