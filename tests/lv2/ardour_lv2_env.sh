# shellcheck shell=bash
# Shared by the Ardour checks of the LV2 build (sourced, not run), on top of
# tests/ardour/ardour_env.sh and lv2_env.sh: a retried ardour-lua run.
#
#   run_session LOG VAR=VALUE...   runs ardour_session.lua with the variables
# The caller defines fail() and has run find_ardour_tools and make_private_home.

ardour_lv2_env_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Ardour 7.3's luasession now and then dies of a signal while it saves or closes a session,
# whichever plug-in it plays: a run killed by a signal is tried again, four times at most. A new
# session starts in a fresh folder each time (the caller's PLAY_SESSION_DIR is removed first).
run_session() {
  local log=$1 attempt status
  shift
  for attempt in 1 2 3 4 5; do
    if [[ " $* " == *" PLAY_MODE=new "* ]]; then
      local var
      for var in "$@"; do [[ $var == PLAY_SESSION_DIR=* ]] && rm -rf "${var#PLAY_SESSION_DIR=}"; done
    fi
    env "$@" PLAY_PRESET="$export_preset_id" "$lua_tool" "$ardour_lv2_env_dir/ardour_session.lua" </dev/null >"$log" 2>&1 \
      && status=0 || status=$?
    cat "$log"
    [[ $status -ge 128 && $attempt -lt 5 ]] || break
    echo "ardour-lua died of signal $((status - 128)); trying again ($attempt of 4)"
  done
  [[ $status -eq 0 ]] || fail "ardour-lua exited with status $status"
  grep -qx 'ardour session passed' "$log" || fail "the session script did not finish"
}
