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

  # 32-bit float at the session rate: no dither, no conversion, no tags.
  local format_id=5e0c7a31-8d2f-4b6a-a1c9-3f7e2b90d458
  export_preset_id=9a4f1c62-7b3e-4d05-8e21-c6d8f0a3b719
  cat >"$config/export/test-float.format" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<ExportFormatSpecification name="Test WAV float" id="$format_id" analyse="false">
  <Encoding id="F_WAV" type="T_Sndfile" extension="wav" name="WAV" has-sample-format="true" channel-limit="256"/>
  <SampleRate rate="SR_Session"/>
  <SRCQuality quality="SRC_SincBest"/>
  <EncodingOptions>
    <Option name="sample-format" value="SF_Float"/>
    <Option name="dithering" value="D_None"/>
    <Option name="tag-metadata" value="false"/>
    <Option name="tag-support" value="false"/>
    <Option name="broadcast-info" value="false"/>
  </EncodingOptions>
  <Processing>
    <Normalize enabled="false" loudness="no" dbfs="0" lufs="-23" dbtp="-1"/>
    <Silence>
      <Start><Trim enabled="false"/><Add enabled="false"><Duration format="Timecode" hours="0" minutes="0" seconds="0" frames="0"/></Add></Start>
      <End><Trim enabled="false"/><Add enabled="false"><Duration format="Timecode" hours="0" minutes="0" seconds="0" frames="0"/></Add></End>
    </Silence>
  </Processing>
</ExportFormatSpecification>
XML
  cat >"$config/export/test-float.preset" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="$export_preset_id" name="Test WAV float">
  <ExportFormat id="$format_id"/>
  <ExportFilename>
    <Folder relative="true" path="export"/>
    <Field name="label" enabled="false"/>
    <Field name="session" enabled="false"/>
    <Field name="snapshot" enabled="false"/>
    <Field name="timespan" enabled="true"/>
    <Field name="revision" enabled="false"/>
    <Field name="time" enabled="false" value="T_None"/>
    <Field name="date" enabled="false" value="D_None"/>
  </ExportFilename>
</ExportPreset>
XML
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
