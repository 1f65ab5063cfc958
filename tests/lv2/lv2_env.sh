# shellcheck shell=bash
# Shared by the LV2 checks (sourced, not run): a private LV2 path that holds a copy of the
# bundle and links to the extension bundles of lv2-dev (which describe no plug-in), so the tools
# see Velmora.lv2 and no other plug-in of this machine.
#
#   private_lv2_path BUNDLE   sets work (removed on exit), lv2_dir and LV2_PATH
#   fill_lv2_dir BUNDLE DIR   the same into a folder of the caller's; sets LV2_PATH
# LV2_EXTENSION_DIR overrides where the extension bundles are (/usr/lib/lv2). The caller defines fail().

velmora_uri=urn:morvex:velmora

private_lv2_path() {
  local bundle=$1
  work=$(mktemp -d "${TMPDIR:-/tmp}/lv2-check.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  lv2_dir=$work/lv2
  fill_lv2_dir "$bundle" "$lv2_dir"
}

fill_lv2_dir() {
  local bundle=$1 dir=$2
  [[ -f $bundle/manifest.ttl ]] || fail "no bundle at $bundle"
  mkdir -p "$dir"
  cp -r "$bundle" "$dir/Velmora.lv2"
  local extension
  for extension in "${LV2_EXTENSION_DIR:-/usr/lib/lv2}"/*.lv2; do
    [[ -f $extension/manifest.ttl ]] && ! grep -q 'lv2:binary' "$extension/manifest.ttl" || continue
    ln -s "$extension" "$dir/$(basename "$extension")"
  done
  [[ -e $dir/core.lv2 ]] || fail "no LV2 extension bundles: install Debian's lv2-dev"
  export LV2_PATH=$dir
}
