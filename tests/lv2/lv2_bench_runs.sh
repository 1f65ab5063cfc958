#!/usr/bin/env bash
# lv2bench (lilv-utils) instantiates Velmora through lilv and runs it, and reports a time.
# usage: lv2_bench_runs.sh BUNDLE
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=lv2_env.sh
source "$here/lv2_env.sh"
private_lv2_path "$(readlink -f "${1:?usage: $0 BUNDLE}")"
out=$(lv2bench -n 65536 -b 512 "$velmora_uri" 2>&1) || fail "lv2bench failed: $out"
echo "$out"
grep -qE "^[0-9.]+ +$velmora_uri\$" <<<"$out" || fail "lv2bench did not run Velmora"
echo "PASS: lv2bench ran Velmora"
