#!/usr/bin/env bash
# Installs the standalone program velmora beside the plug-ins (see install-places.sh): as root
# /usr/local/bin, otherwise ~/.local/bin, without its debug information (that stays beside the
# build, in velmora.debug), and a desktop entry that starts it from the desktop's menu. A copy an
# earlier install left in the other place is removed when it is this user's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:?usage: install-standalone.sh path/to/velmora}
[[ -x $program ]] || { echo "not a program: $program" >&2; exit 1; }
# shellcheck source-path=SCRIPTDIR source=install-places.sh
source "$here/install-places.sh"

echo "Installed the standalone program:"
mkdir -p "$bin_dir" "$apps_dir"
# Written beside and renamed, so that a running velmora keeps its file.
split_debug "$program" "$bin_dir/.velmora.new"
chmod 0755 "$bin_dir/.velmora.new"
mv -f "$bin_dir/.velmora.new" "$bin_dir/velmora"
echo "  $bin_dir/velmora"
cat > "$apps_dir/.velmora.desktop.new" <<ENTRY
[Desktop Entry]
Type=Application
Name=Velmora
GenericName=Synthesizer
Comment=Play the Velmora synthesizer on its own, through JACK or ALSA
Exec=$bin_dir/velmora
Terminal=false
Categories=AudioVideo;Audio;Music;Midi;
Keywords=synthesizer;synth;MIDI;JACK;ALSA;
StartupWMClass=Velmora
X-Velmora-Installed=true
ENTRY
mv -f "$apps_dir/.velmora.desktop.new" "$apps_dir/velmora.desktop"
echo "  $apps_dir/velmora.desktop"
echo "Debug information: $program.debug"
case ":${PATH:-}:" in
  *":$bin_dir:"*) ;;
  *) echo "  note: $bin_dir is not on your PATH; start it as $bin_dir/velmora" ;;
esac

for place in "${bin_places[@]}"; do
  [[ -L $place || $place -ef $bin_dir || ! -e $place/velmora ]] && continue
  if standalone_is_ours "$place"; then remove_standalone "$place"; else echo "  note: $place/velmora is not ours to remove (another user's, or another program)" >&2; fi
done
for place in "${apps_places[@]}"; do
  [[ -L $place || $place -ef $apps_dir || ! -e $place/velmora.desktop ]] && continue
  if desktop_entry_is_ours "$place"; then remove_desktop_entry "$place"; fi
done
