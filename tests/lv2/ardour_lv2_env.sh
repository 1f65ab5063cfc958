# shellcheck shell=bash
# Shared by the Ardour checks of the LV2 build (sourced, not run): sources
# tests/ardour/ardour_env.sh and lv2_env.sh, and adds
#
#   run_session LOG VAR=VALUE...   runs ardour_session.lua with the variables (run_lua)
# The caller has run start_ardour_check and ardour_config.

ardour_lv2_env_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../ardour/ardour_env.sh
source "$ardour_lv2_env_dir/../ardour/ardour_env.sh"
# shellcheck source=lv2_env.sh
source "$ardour_lv2_env_dir/lv2_env.sh"

# A new session (PLAY_MODE=new) starts in a fresh PLAY_SESSION_DIR on each try.
run_session() {
  local log=$1 var fresh=()
  shift
  if [[ " $* " == *" PLAY_MODE=new "* ]]; then
    for var in "$@"; do [[ $var == PLAY_SESSION_DIR=* ]] && fresh+=(--fresh "${var#PLAY_SESSION_DIR=}"); done
  fi
  run_lua "${fresh[@]}" "$log" "$ardour_lv2_env_dir/ardour_session.lua" 'ardour session passed' \
    "$@" PLAY_PRESET="$export_preset_id"
}
