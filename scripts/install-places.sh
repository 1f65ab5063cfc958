# shellcheck shell=bash disable=SC2034
# Shared by install-plugin.sh, install-lv2.sh, uninstall.sh and build.sh (sourced, not run):
# where this user's copy of each format goes, and how a copy of ours is told and removed.
#
# One copy per format and user, for hosts that find two list Velmora twice ("Duplicate plugin"
# in every LV2 host) and load either one:
#   as root          $VELMORA_SYSTEM_LIB/vst and $VELMORA_SYSTEM_LIB/lv2 (/usr/local/lib/...),
#                    for every user of the machine and on Ardour's default search path;
#   as another user  ~/.vst (with ~/.lxvst as a link to it) and ~/.lv2.
# VELMORA_INSTALL_SCOPE=system or user chooses instead of the user id.
#
# The standalone program goes beside them: $VELMORA_SYSTEM_LIB/../bin (/usr/local/bin) as root,
# ~/.local/bin otherwise, with its desktop entry in share/applications under the same prefix
# (~/.local/share/applications).
#
# Sets: scope, system_lib, vst_dir, lv2_dir, bin_dir, apps_dir, vst_places, lv2_places,
# bin_places and apps_places (every folder an install of this or an earlier version may have
# put a copy into).

system_lib=${VELMORA_SYSTEM_LIB:-/usr/local/lib}
scope=${VELMORA_INSTALL_SCOPE:-}
if [[ -z $scope ]]; then
  if [[ $(id -u) -eq 0 ]]; then scope=system; else scope=user; fi
fi
case $scope in
  system | user) ;;
  *) echo "VELMORA_INSTALL_SCOPE is user or system, not \"$scope\"" >&2; exit 2 ;;
esac
[[ $system_lib == /* ]] || { echo "VELMORA_SYSTEM_LIB must be an absolute folder" >&2; exit 2; }
[[ ${HOME:-} == /* ]] || { echo "HOME must be an absolute folder" >&2; exit 2; }

if [[ $scope == system ]]; then
  vst_dir=$system_lib/vst
  lv2_dir=$system_lib/lv2
else
  vst_dir=$HOME/.vst
  lv2_dir=$HOME/.lv2
fi
system_prefix=$(dirname "$system_lib")
if [[ $scope == system ]]; then
  bin_dir=$system_prefix/bin
  apps_dir=$system_prefix/share/applications
else
  bin_dir=$HOME/.local/bin
  apps_dir=$HOME/.local/share/applications
fi
vst_places=("$HOME/.vst" "$HOME/.lxvst" "$system_lib/vst")
lv2_places=("$HOME/.lv2" "$system_lib/lv2")
bin_places=("$HOME/.local/bin" "$system_prefix/bin")
apps_places=("$HOME/.local/share/applications" "$system_prefix/share/applications")

# A Velmora.so in the folder that is ours: a regular file (not a link) that this user owns
# and that is the Velmora plug-in. A copy another user owns (root's system copy, as seen by a
# user) is left alone.
vst_copy_is_ours() {
  local file=$1/Velmora.so
  [[ -f $file && ! -L $file && -O $file ]] && grep -qaF 'Morvex SI' "$file"
}

lv2_copy_is_ours() {
  local bundle=$1/Velmora.lv2
  [[ -d $bundle && ! -L $bundle && -O $bundle && -f $bundle/manifest.ttl ]] &&
    grep -qF 'urn:morvex:velmora' "$bundle/manifest.ttl"
}

# The standalone program and its desktop entry as an install of ours left them.
standalone_is_ours() {
  local file=$1/velmora
  [[ -f $file && ! -L $file && -O $file ]] && grep -qaF 'Morvex SI' "$file"
}

desktop_entry_is_ours() {
  local file=$1/velmora.desktop
  [[ -f $file && ! -L $file && -O $file ]] && grep -qxF 'X-Velmora-Installed=true' "$file"
}

remove_standalone() {
  rm -f -- "$1/velmora"
  echo "  removed $1/velmora"
}

remove_desktop_entry() {
  rm -f -- "$1/velmora.desktop"
  echo "  removed $1/velmora.desktop"
}

# ~/.lxvst as the link an install made: a symbolic link to ~/.vst.
lxvst_link_is_ours() {
  [[ -L $HOME/.lxvst && $(readlink "$HOME/.lxvst") == "$HOME/.vst" ]]
}

# Removes a folder the install may have made once nothing is left in it.
remove_if_empty() { rmdir -- "$1" 2>/dev/null || true; }

# Removes Velmora.so and the manual folder beside it (when it holds our manual).
remove_vst_copy() {
  local dir=$1
  rm -f -- "$dir/Velmora.so"
  echo "  removed $dir/Velmora.so"
  if [[ -f $dir/poo/VelmoraManual.htm && ! -L $dir/poo ]]; then
    rm -rf -- "$dir/poo"
    echo "  removed $dir/poo"
  fi
  # The link points at the folder just emptied of Velmora.
  if [[ $dir == "$HOME/.vst" ]] && lxvst_link_is_ours; then
    rm -f -- "$HOME/.lxvst"
    echo "  removed $HOME/.lxvst (the link to $HOME/.vst)"
  fi
  # ~/.lxvst was a folder of the user's before any copy went in (an install only makes the link).
  [[ $dir == "$HOME/.lxvst" ]] || remove_if_empty "$dir"
}

remove_lv2_copy() {
  local dir=$1
  rm -rf -- "$dir/Velmora.lv2"
  echo "  removed $dir/Velmora.lv2"
  remove_if_empty "$dir"
}

# Says where a copy lies that is not this user's to remove, so that two copies do not go unseen.
warn_foreign_copy() {
  echo "  note: $1 belongs to another user; hosts will list Velmora twice until it is removed" \
       "(as its owner: scripts/uninstall.sh)" >&2
}

# Writes DEST: SRC without its debug information, which goes to DEBUG (SRC.debug beside SRC
# unless named) and is named in DEST's .gnu_debuglink (a debugger finds it beside the binary or
# through its debug-file-directory). OBJCOPY (objcopy) is the tool.
split_debug() {
  local src=$1 dest=$2 debug=${3:-$1.debug} objcopy=${OBJCOPY:-objcopy}
  mkdir -p "$(dirname "$debug")"
  "$objcopy" --only-keep-debug "$src" "$debug"
  "$objcopy" --strip-debug --add-gnu-debuglink="$debug" "$src" "$dest"
}
