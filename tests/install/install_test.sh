#!/usr/bin/env bash
# Runs install-plugin.sh, install-lv2.sh, install-standalone.sh and uninstall.sh with a private
# HOME and private system folders (VELMORA_SYSTEM_LIB), for each scope, over the copies an
# earlier version of the scripts left (one in ~ and one in the system folders for every format).
#
# usage: install_test.sh SCRIPTS_DIR Velmora.so Velmora.lv2 [velmora]
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ $# -eq 3 || $# -eq 4 ]] || fail "usage: $0 SCRIPTS_DIR Velmora.so Velmora.lv2 [velmora]"
scripts=$1 plugin=$2 bundle=$3 standalone=${4:-}
[[ -f $plugin && -f $bundle/manifest.ttl ]] || fail "build Velmora.so and Velmora.lv2 first"

work=$(mktemp -d "${TMPDIR:-/tmp}/install-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
# A build of our own, so the debug files the install writes beside it stay in here.
build=$work/build
mkdir -p "$build"
cp "$plugin" "$build/Velmora.so"
[[ -d $(dirname "$plugin")/poo ]] && cp -r "$(dirname "$plugin")/poo" "$build/poo"
mkdir -p "$build/poo" && [[ -f $build/poo/VelmoraManual.htm ]] || echo "<html></html>" >"$build/poo/VelmoraManual.htm"
cp -r "$bundle" "$build/Velmora.lv2"
[[ -z $standalone ]] || cp "$standalone" "$build/velmora"

# Runs a script in the private folders: run SCOPE SCRIPT ARGS... (SCOPE "" leaves it to the user id).
run() {
  local scope=$1 script=$2; shift 2
  HOME=$home VELMORA_SYSTEM_LIB=$system VELMORA_INSTALL_SCOPE=$scope "$scripts/$script" "$@" >"$work/out" 2>&1 ||
    { cat "$work/out"; fail "$script failed"; }
  cat "$work/out"
}

# What an earlier version left: a copy with debug information in ~ and in the system folders,
# ~/.lxvst as a link, and some files that are not ours.
old_layout() {
  local dir
  for dir in "$home/.vst" "$system/vst"; do
    mkdir -p "$dir/poo"
    cp "$build/Velmora.so" "$dir/Velmora.so"
    cp "$build/poo/VelmoraManual.htm" "$dir/poo/"
    echo other >"$dir/Other.so"
  done
  ln -s "$home/.vst" "$home/.lxvst"
  for dir in "$home/.lv2" "$system/lv2"; do
    mkdir -p "$dir"
    cp -r "$build/Velmora.lv2" "$dir/Velmora.lv2"
    mkdir -p "$dir/Other.lv2" && echo other >"$dir/Other.lv2/manifest.ttl"
  done
}

# The places that hold a copy of each format, one a line.
vst_copies() {
  local dir
  for dir in "$home/.vst" "$home/.lxvst" "$system/vst"; do
    [[ ! -L $dir && -e $dir/Velmora.so ]] && echo "$dir"
  done
  return 0
}
lv2_copies() {
  local dir
  for dir in "$home/.lv2" "$system/lv2"; do [[ -e $dir/Velmora.lv2 ]] && echo "$dir"; done
  return 0
}

# A binary as installed: no debug sections, a .gnu_debuglink, and the debug file beside the build.
check_stripped() {
  local installed=$1 debug=$2 sections
  sections=$(readelf -S -W "$installed")
  ! grep -q ' \.debug_' <<<"$sections" || fail "$installed still holds debug sections"
  grep -q ' \.gnu_debuglink ' <<<"$sections" || fail "$installed has no .gnu_debuglink"
  [[ $(readelf --string-dump=.gnu_debuglink "$installed") == *"$(basename "$debug")"* ]] ||
    fail "$installed does not name $(basename "$debug")"
  sections=$(readelf -S -W "$debug")
  grep -q ' \.debug_info ' <<<"$sections" || fail "no debug information in $debug"
}

check_installed() {
  local want_vst=$1 want_lv2=$2
  [[ $(vst_copies) == "$want_vst" ]] || fail "VST copies in: $(vst_copies | tr '\n' ' ') (want $want_vst)"
  [[ $(lv2_copies) == "$want_lv2" ]] || fail "LV2 copies in: $(lv2_copies | tr '\n' ' ') (want $want_lv2)"
  [[ -f $want_vst/poo/VelmoraManual.htm ]] || fail "no manual in $want_vst/poo"
  check_stripped "$want_vst/Velmora.so" "$build/Velmora.so.debug"
  local so
  for so in "$build"/Velmora.lv2/*.so; do
    check_stripped "$want_lv2/Velmora.lv2/$(basename "$so")" "$build/Velmora.lv2.debug/$(basename "$so").debug"
  done
  ! compgen -G "$build/Velmora.lv2/*.debug" >/dev/null || fail "debug files went into the built bundle"
  ! compgen -G "$want_lv2/Velmora.lv2/*.debug" >/dev/null || fail "debug files went into the LV2 folder"
  ! compgen -G "$want_vst/*.debug" >/dev/null || fail "debug files went into the VST folder"
  [[ $(stat -c %s "$want_vst/Velmora.so") -lt $(stat -c %s "$build/Velmora.so") ]] ||
    fail "the installed Velmora.so is not smaller than the build's"
}

# Everything of ours is gone, the files that are not ours stay.
check_uninstalled() {
  [[ -z $(vst_copies) && -z $(lv2_copies) ]] || fail "copies left: $(vst_copies) $(lv2_copies)"
  [[ ! -e $home/.lxvst && ! -L $home/.lxvst ]] || fail "the ~/.lxvst link is left"
  local dir
  for dir in "$home/.vst" "$system/vst"; do
    [[ ! -e $dir/poo ]] || fail "the manual folder is left in $dir"
    [[ -f $dir/Other.so ]] || fail "another plug-in went from $dir"
  done
  for dir in "$home/.lv2" "$system/lv2"; do [[ -f $dir/Other.lv2/manifest.ttl ]] || fail "another bundle went from $dir"; done
}

fresh() {
  rm -rf "${work:?}/home" "${work:?}/system"
  home=$work/home system=$work/system/lib
  mkdir -p "$home" "$system"
}

install_both() { run "$1" install-plugin.sh "$build/Velmora.so"; run "$1" install-lv2.sh "$build/Velmora.lv2"; }

echo "== as a user, over an earlier install"
fresh; old_layout
install_both user
check_installed "$home/.vst" "$home/.lv2"
[[ $(readlink "$home/.lxvst") == "$home/.vst" ]] || fail "the .lxvst link no longer points at .vst"
echo "== again (nothing to move)"
install_both user
check_installed "$home/.vst" "$home/.lv2"
run user uninstall.sh
check_uninstalled

echo "== as root, over an earlier install"
fresh; old_layout
install_both system
check_installed "$system/vst" "$system/lv2"
[[ ! -L $home/.lxvst ]] || fail "root's ~/.lxvst link to an emptied ~/.vst is left"
run system uninstall.sh
check_uninstalled

echo "== a user with ~/.lxvst as a folder of its own, holding an earlier copy"
fresh
mkdir -p "$home/.lxvst" && cp "$build/Velmora.so" "$home/.lxvst/Velmora.so"
install_both user
check_installed "$home/.vst" "$home/.lv2"
[[ -d $home/.lxvst && ! -L $home/.lxvst ]] || fail "the ~/.lxvst folder was replaced"
run user uninstall.sh
[[ -z $(vst_copies) && -z $(lv2_copies) ]] || fail "copies left: $(vst_copies) $(lv2_copies)"

echo "== the scope from the user id"
fresh
install_both ""
if [[ $(id -u) -eq 0 ]]; then check_installed "$system/vst" "$system/lv2"; else check_installed "$home/.vst" "$home/.lv2"; fi
run "" uninstall.sh
[[ -z $(vst_copies) && -z $(lv2_copies) ]] || fail "copies left: $(vst_copies) $(lv2_copies)"

if [[ $(id -u) -eq 0 ]] && id nobody >/dev/null 2>&1; then
  echo "== a user's install leaves the system copy another user owns, and says so"
  fresh
  mkdir -p "$system/vst" && cp "$build/Velmora.so" "$system/vst/Velmora.so" && chown nobody "$system/vst/Velmora.so"
  run user install-plugin.sh "$build/Velmora.so"
  [[ -f $system/vst/Velmora.so ]] || fail "another user's system copy was removed"
  grep -q "$system/vst/Velmora.so belongs to another user" "$work/out" || fail "no note of the other copy"
fi

if [[ -n $standalone ]]; then
  for scope in user system; do
    echo "== the standalone program as $scope, over a copy in the other place"
    fresh
    prefix=$(dirname "$system")
    if [[ $scope == user ]]; then
      bin=$home/.local/bin apps=$home/.local/share/applications old=$prefix/bin old_apps=$prefix/share/applications
    else
      bin=$prefix/bin apps=$prefix/share/applications old=$home/.local/bin old_apps=$home/.local/share/applications
    fi
    mkdir -p "$old" "$old_apps" "$bin"
    cp "$build/velmora" "$old/velmora"
    printf '[Desktop Entry]\nExec=%s/velmora\nX-Velmora-Installed=true\n' "$old" >"$old_apps/velmora.desktop"
    echo other >"$bin/other-program"
    run $scope install-standalone.sh "$build/velmora"
    [[ -x $bin/velmora ]] || fail "no velmora in $bin"
    check_stripped "$bin/velmora" "$build/velmora.debug"
    grep -qxF "Exec=$bin/velmora" "$apps/velmora.desktop" || fail "the desktop entry does not start $bin/velmora"
    grep -qxF "Name=Velmora" "$apps/velmora.desktop" || fail "the desktop entry has no name"
    [[ ! -e $old/velmora && ! -e $old_apps/velmora.desktop ]] || fail "the copy in $old is left"
    "$bin/velmora" --version | grep -qx "velmora 1.0" || fail "the installed velmora does not run"
    run $scope uninstall.sh
    [[ ! -e $bin/velmora && ! -e $apps/velmora.desktop ]] || fail "the standalone program is left in $bin"
    [[ -f $bin/other-program ]] || fail "another program went from $bin"
  done
fi

echo "PASS: one copy per format for each scope, without debug information, and uninstalled"
