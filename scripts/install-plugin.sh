#!/usr/bin/env bash
# Installs a built Velmora.so (and its manual folder, when built) into the VST folders of
# Linux hosts: ~/.vst (REAPER, Bitwig and others), ~/.lxvst as a link to it, and, where this
# user may write, /usr/local/lib/vst, which is on Ardour's default search path.
set -euo pipefail
plugin=${1:?usage: install-plugin.sh path/to/Velmora.so}
built_dir=$(dirname "$plugin")

install_into() {
  local dir=$1
  mkdir -p "$dir"
  install -m 0755 "$plugin" "$dir/Velmora.so"
  if [ -d "$built_dir/poo" ]; then
    rm -rf "$dir/poo"
    cp -r "$built_dir/poo" "$dir/poo"
  fi
  echo "  $dir/Velmora.so"
  if [ -f "$dir/poo/VelmoraManual.htm" ]; then echo "  $dir/poo/VelmoraManual.htm (the manual)"; fi
}

echo "Installed the plug-in:"
install_into "$HOME/.vst"
if [ ! -e "$HOME/.lxvst" ]; then
  ln -s "$HOME/.vst" "$HOME/.lxvst"
  echo "  $HOME/.lxvst -> $HOME/.vst"
elif [ -L "$HOME/.lxvst" ]; then
  echo "  $HOME/.lxvst (a link, left as it is)"
else
  install_into "$HOME/.lxvst"
fi
if { [ -d /usr/local/lib/vst ] && [ -w /usr/local/lib/vst ]; } || { [ ! -e /usr/local/lib/vst ] && [ -w /usr/local/lib ]; }; then
  install_into /usr/local/lib/vst
else
  echo "  (not in /usr/local/lib/vst: no write access; Ardour users add ~/.vst in its plug-in paths)"
fi
cat <<MSG
To point a host elsewhere, copy Velmora.so with its poo/ folder into any folder the host scans
(for Ardour: Preferences > Plugins > VST > Linux VST Path, or the LXVST_PATH variable).
MSG
