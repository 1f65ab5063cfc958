#!/usr/bin/env bash
# Instructions per voice and frame of Velmora's full patch with nine held voices, per kernel
# path, counted by callgrind on the built binary (velmora_callgrind_driver). Each path is run
# for two lengths and the counts subtracted, which removes loading, set-up and the attack.
#
# Usage: bench/callgrind_report.sh [BUILD_DIR] [--annotate]
#   BUILD_DIR   the build with velmora_callgrind_driver and Velmora.so (build-bench beside bench/)
#   --annotate  also list the functions the difference is spent in, per path
# Environment: KERNELS, narrowest first (portable avx2 avx512), SHORT and LONG seconds (2 and 6),
# VOICES (9), BLOCK frames (256), STAGGER frames between the notes' starts (0: together).
set -euo pipefail

build=$(dirname "$0")/../build-bench
annotate=0
for arg in "$@"; do
  case $arg in
    --annotate) annotate=1 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) build=$arg ;;
  esac
done
driver=$build/bench/velmora_callgrind_driver
plugin=$build/Velmora.so
kernels=${KERNELS:-portable avx2 avx512}
short=${SHORT:-2}
long=${LONG:-6}
voices=${VOICES:-9}
block=${BLOCK:-256}
stagger=${STAGGER:-0}
goal=100

for tool in valgrind callgrind_annotate; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian's valgrind package)" >&2; exit 1; }
done
[ -x "$driver" ] || { echo "no $driver: build the target velmora_callgrind_driver (bench/README.md)" >&2; exit 1; }
[ -f "$plugin" ] || { echo "no $plugin: build the target velmora_plugin" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# count KERNEL SECONDS: runs the driver under callgrind; leaves $work/KERNEL-SECONDS.{out,txt}.
count() {
  local name=$work/$1-$2
  if ! VELMORA_KERNEL=$1 valgrind --tool=callgrind --callgrind-out-file="$name.out" --log-file="$name.log" \
       "$driver" --plugin "$plugin" --block "$block" --stagger "$stagger" "$2" "$voices" >"$name.txt"; then
    return 1
  fi
}
field() { awk -v key="$1" '$1 == key { print $2 }' "$2"; }
total() { awk '$1 == "summary:" || $1 == "totals:" { print $2; exit }' "$1"; }

started=together
[ "$stagger" = 0 ] || started="$stagger frames apart"
echo "Instructions per voice and frame, full patch, $voices voices held (started $started), blocks of $block,"
echo "callgrind ($(valgrind --version));"
echo "the counts of ${long} s less those of ${short} s, on the built $(basename "$plugin")"
echo
widest=""
for k in $kernels; do
  if ! count "$k" "$short" || ! count "$k" "$long"; then
    printf '  %-9s could not be counted: %s\n' "$k" "$(grep -m1 -iE 'illegal|unhandled|signal|error' "$work/$k-$long.log" "$work/$k-$short.log" 2>/dev/null | head -1 || true)"
    continue
  fi
  ir_short=$(total "$work/$k-$short.out")
  ir_long=$(total "$work/$k-$long.out")
  frames=$(( $(field frames "$work/$k-$long.txt") - $(field frames "$work/$k-$short.txt") ))
  per=$(awk -v a="$ir_long" -v b="$ir_short" -v f="$frames" -v v="$voices" 'BEGIN { printf "%.1f", (a - b) / (f * v) }')
  note=""
  # valgrind runs the program on a processor of its own, which may lack what the path needs.
  case $k in
    avx2) [ "$(field avx2 "$work/$k-$long.txt")" = 1 ] || note="(valgrind's processor has no AVX2: not this path's count)" ;;
    avx512) [ "$(field avx512f "$work/$k-$long.txt")" = 1 ] || note="(valgrind's processor has no AVX-512: not this path's count)" ;;
  esac
  printf '  %-9s %7s instructions%s\n' "$k" "$per" "${note:+  $note}"
  # The paths come narrowest first: the last one counted for what it is is the widest.
  [ -z "$note" ] && widest="$k $per"
  if [ "$annotate" = 1 ]; then
    # Self counts per function in both runs; their difference per voice and frame, largest first.
    for s in "$short" "$long"; do
      callgrind_annotate --threshold=100 --inclusive=no "$work/$k-$s.out" 2>/dev/null |
        awk '/^ *[0-9,]+ / && !/PROGRAM TOTALS/ {
               line = $0; sub(/^ +/, "", line); n = line; sub(/ .*/, "", n); gsub(",", "", n)
               sub(/^[0-9,]+ +/, "", line); sub(/^\([^)]*\) +/, "", line); sub(/^\?\?\?:/, "", line)
               sub(/ \[[^]]*\]$/, "", line); print n "\t" line }' \
        >"$work/$k-$s.fn"
    done
    awk -F'\t' -v f="$frames" -v v="$voices" '
      FNR == NR { before[$2] = $1; next }
      { d = ($1 - before[$2]) / (f * v); if (d >= 0.5) printf "%10.1f  %s\n", d, $2 }' \
      "$work/$k-$short.fn" "$work/$k-$long.fn" | sort -rn | head -20
    echo
  fi
done
if [ -n "$widest" ]; then
  set -- $widest
  echo "Widest path counted, $1: $2 instructions per voice and frame (goal <= $goal):" \
       "$(awk -v p="$2" -v g="$goal" 'BEGIN { print (p <= g) ? "met" : "MISSED" }')"
fi
