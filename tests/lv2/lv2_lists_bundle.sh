#!/usr/bin/env bash
# lv2ls and lv2info (Debian's lilv-utils) list the bundle: the one plug-in, every port of its
# description in order with a symbol and a name, the presets (the 33 programs and the sound
# library) by name, and no error or warning from lilv.
#
# usage: lv2_lists_bundle.sh BUNDLE PRESET_COUNT PRESET_NAME...   (names that must be among them)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=lv2_env.sh
source "$here/lv2_env.sh"
[[ $# -ge 2 ]] || fail "usage: $0 BUNDLE PRESET_COUNT [PRESET_NAME...]"
private_lv2_path "$(readlink -f "$1")"
expected=$2
shift 2

listed=$(lv2ls 2>"$work/ls.err")
[[ ! -s $work/ls.err ]] || fail "lv2ls reported: $(cat "$work/ls.err")"
[[ $listed == "$velmora_uri" ]] || fail "lv2ls lists '$listed', not just $velmora_uri"

lv2info "$velmora_uri" >"$work/info" 2>"$work/info.err" || fail "lv2info failed: $(cat "$work/info.err")"
[[ ! -s $work/info.err ]] || fail "lv2info reported: $(cat "$work/info.err")"
! grep -qiE 'error|warning' "$work/info" || fail "lv2info output mentions an error: $(grep -iE 'error|warning' "$work/info")"
grep -qx $'\tName:              Velmora' "$work/info" || fail "no plug-in name"
grep -q 'Class:             Instrument' "$work/info" || fail "not classed as an instrument"
grep -q $'\t\t\tClass:  http://lv2plug.in/ns/extensions/ui#X11UI' "$work/info" || fail "no X11 UI"

# Every port of the description, numbered 0.. without a gap, each with a symbol and a name.
declared=$(grep -c 'lv2:index ' "$lv2_dir/Velmora.lv2/Velmora.ttl")
ports=$(grep -cE $'^\tPort [0-9]+:$' "$work/info")
[[ $ports -eq $declared && $ports -gt 3 ]] || fail "lv2info lists $ports ports, the description has $declared"
for ((p = 0; p < ports; p++)); do
  block=$(awk -v want="	Port $p:" '$0 == want {on = 1; next} /^\tPort [0-9]+:$/ {on = 0} on' "$work/info")
  grep -q 'Symbol:' <<<"$block" || fail "port $p has no symbol"
  grep -q 'Name:' <<<"$block" || fail "port $p has no name"
done
symbols=$(grep -E $'^\t\tSymbol:' "$work/info" | awk '{print $2}')
[[ $(sort <<<"$symbols" | uniq -d) == "" ]] || fail "port symbols repeat: $(sort <<<"$symbols" | uniq -d)"
grep -qx 'events' <<<"$symbols" || fail "no event input"
! grep -qE '^key' <<<"$symbols" || fail "keyboard keys are ports"
echo "ok: $ports ports ($(grep -c 'Scale Points' "$work/info") with scale points)"

presets=$(awk '/^\tPresets:/ {on = 1; sub(/^\tPresets: */, ""); if ($0 != "") print; next}
               on && NF {sub(/^[ \t]+/, ""); print; next} on {exit}' "$work/info")
count=$(grep -c . <<<"$presets" || true)
[[ $count -eq $expected ]] || fail "lv2info lists $count presets, not $expected"
for name in "$@"; do grep -qxF "$name" <<<"$presets" || fail "no preset named '$name'"; done
[[ $(sort <<<"$presets" | uniq -d) == "" ]] || fail "preset names repeat"
echo "PASS: lv2ls and lv2info list Velmora with $ports ports and $count presets, no error"
