#!/usr/bin/env bash
# The bundle's Turtle files validate with sord_validate (Debian's sordi) against the LV2
# schemas of lv2-dev that they use. The schemas alone must validate first, so an error found
# is one of ours.
#
# usage: lv2_validates.sh BUNDLE [LV2_SCHEMA_DIR]
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
bundle=$(readlink -f "${1:?usage: $0 BUNDLE [LV2_SCHEMA_DIR]}")
schemas=${2:-/usr/lib/lv2}
command -v sord_validate >/dev/null || fail "sord_validate not found: install Debian's sordi"

schema_files=()
for extension in atom buf-size core event instance-access midi options presets state time ui units urid schemas; do
  [[ -d $schemas/$extension.lv2 ]] || fail "no $extension.lv2 in $schemas: install Debian's lv2-dev"
  while IFS= read -r file; do schema_files+=("$file"); done < <(find "$schemas/$extension.lv2" -name '*.ttl' | sort)
done
ours=("$bundle"/*.ttl)
[[ ${#ours[@]} -eq 4 ]] || fail "expected manifest.ttl, Velmora.ttl, presets.ttl and library.ttl in $bundle"

sord_validate "${schema_files[@]}" >/dev/null 2>&1 || { sord_validate "${schema_files[@]}" 2>&1 | tail -20; fail "the schemas alone do not validate"; }
out=$(sord_validate "${schema_files[@]}" "${ours[@]}" 2>&1) && status=0 || status=$?
# Long lines are the presets' base64 values; the errors are what matters.
grep -E '^(error|warning)' -A4 <<<"$out" | cut -c1-200 | head -60 || true
[[ $status -eq 0 ]] || fail "sord_validate exit status $status"
grep -q 'Found 0 errors' <<<"$out" || fail "sord_validate found errors: $(grep Found <<<"$out")"
echo "PASS: $(grep Found <<<"$out")"
