#!/usr/bin/env bash
# Removes what install-plugin.sh and install-lv2.sh (of this or an earlier version) installed
# for this user: Velmora.so with its manual folder poo/ from the VST folders, ~/.lxvst when it
# is the link an install made, Velmora.lv2 from the LV2 folders, and the standalone program
# velmora with its desktop entry. As root that is the system
# copy in /usr/local/lib (and root's own); a user removes the copies in ~ and any system copy
# that user installed. Copies of other users are named and left. The same variables as the
# install choose the folders (see install-places.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=install-places.sh
source "$here/install-places.sh"

echo "Uninstalling Velmora:"
found=0
for place in "${vst_places[@]}"; do
  [[ ( -L $place && $place != "$vst_dir" ) || ! -e $place/Velmora.so ]] && continue
  found=1
  if vst_copy_is_ours "$place"; then remove_vst_copy "$place"; else warn_foreign_copy "$place/Velmora.so"; fi
done
# A link left behind without a copy in ~/.vst (removed by hand).
if lxvst_link_is_ours && [[ ! -e $HOME/.vst/Velmora.so ]]; then
  rm -f -- "$HOME/.lxvst"
  echo "  removed $HOME/.lxvst (the link to $HOME/.vst)"
  found=1
fi
for place in "${lv2_places[@]}"; do
  [[ ( -L $place && $place != "$lv2_dir" ) || ! -e $place/Velmora.lv2 ]] && continue
  found=1
  if lv2_copy_is_ours "$place"; then remove_lv2_copy "$place"; else warn_foreign_copy "$place/Velmora.lv2"; fi
done
for place in "${bin_places[@]}"; do
  [[ -L $place || ! -e $place/velmora ]] && continue
  found=1
  if standalone_is_ours "$place"; then remove_standalone "$place"; else echo "  note: $place/velmora is not ours to remove (another user's, or another program)" >&2; fi
done
for place in "${apps_places[@]}"; do
  [[ -L $place ]] && continue
  if desktop_entry_is_ours "$place"; then remove_desktop_entry "$place"; found=1; fi
done
[[ $found -eq 1 ]] || echo "  nothing installed"
