# shellcheck shell=bash
# Shared by the Ardour checks of the LV2 build (sourced, not run), on top of
# tests/ardour/ardour_env.sh and lv2_env.sh: Ardour's user configuration for a headless
# session (the note player and a 32-bit float export preset) and a retried ardour-lua run.
#
#   ardour_config NOTE:ON:OFF...   writes the configuration; sets export_preset_id
#   run_session LOG VAR=VALUE...   runs ardour_session.lua with the variables
# The caller defines fail() and has run find_ardour_tools and make_private_home.

ardour_config() {
  local version config schedule="" n note on off
  version=$(basename "$lua_tool" | sed -n 's/^ardour\([0-9][0-9]*\)-lua$/\1/p')
  config=$XDG_CONFIG_HOME/ardour${version:-7}
  mkdir -p "$config/scripts" "$config/export"
  for n in "$@"; do
    IFS=: read -r note on off <<<"$n"
    schedule+="${schedule:+, }{ $note, $on, $off }"
  done
  sed "s/^local schedule = .*/local schedule = { $schedule }/" "$ardour_tests/note_player.lua" \
    >"$config/scripts/note_player.lua"
  grep -qF "local schedule = { $schedule }" "$config/scripts/note_player.lua" \
    || fail "could not write the note list into the note player"

  write_export_preset "$config/export"
}

# Ardour 7.3's luasession now and then dies of a signal while it saves or closes a session,
# whichever plug-in it plays: a run killed by a signal is tried again, twice at most. A new
# session starts in a fresh folder each time (the caller's PLAY_SESSION_DIR is removed first).
run_session() {
  local log=$1 attempt status
  shift
  for attempt in 1 2 3; do
    if [[ " $* " == *" PLAY_MODE=new "* ]]; then
      local var
      for var in "$@"; do [[ $var == PLAY_SESSION_DIR=* ]] && rm -rf "${var#PLAY_SESSION_DIR=}"; done
    fi
    env "$@" PLAY_PRESET="$export_preset_id" "$lua_tool" "$here/ardour_session.lua" </dev/null >"$log" 2>&1 \
      && status=0 || status=$?
    cat "$log"
    [[ $status -ge 128 && $attempt -lt 3 ]] || break
    echo "ardour-lua died of signal $((status - 128)); trying again ($attempt of 2)"
  done
  [[ $status -eq 0 ]] || fail "ardour-lua exited with status $status"
  grep -qx 'ardour session passed' "$log" || fail "the session script did not finish"
}
