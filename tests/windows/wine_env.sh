# shellcheck shell=bash
# Shared by the checks that run the Windows build under Wine (sourced, not run).
#
#   wine_setup WINDOWS_CHECK DLL WORK PREFIX_NAME
#       fails when the Windows build is missing, exits 77 (skipped) where Wine cannot run
#       32-bit programs, and otherwise sets wine and a quiet Wine prefix of our own in WORK
#       (made on the first run).
#   require_xvfb_run
#       exits 77 (skipped) without xvfb-run, or fails when VELMORA_REQUIRE_XVFB=1.
wine_setup() {
  local windows_check=$1 dll=$2 work=$3 prefix=$4 f
  for f in "$windows_check" "$dll"; do
    [ -f "$f" ] || { echo "no $f: build it with scripts/build-windows.sh" >&2; exit 1; }
  done
  wine=$(command -v wine || true)
  if [ -z "$wine" ] || [ ! -d /usr/lib/i386-linux-gnu/wine ]; then
    echo "Wine for 32-bit programs is not installed (wine32): skipped"
    exit 77
  fi
  mkdir -p "$work"
  export WINEPREFIX="$work/$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

require_xvfb_run() {
  command -v xvfb-run >/dev/null && return 0
  [ "${VELMORA_REQUIRE_XVFB:-0}" = 1 ] && { echo "xvfb-run is missing" >&2; exit 1; }
  echo "no xvfb-run: skipped"
  exit 77
}
