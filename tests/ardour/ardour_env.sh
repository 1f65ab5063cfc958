# shellcheck shell=bash
# Shared by the Ardour checks (sourced, not run). Finds Ardour 7's tools, sets
# up a private headless home, lets Ardour's VST scanner file a plug-in and runs
# ardour-lua scripts.
#
#   fail MESSAGE...           "FAIL: MESSAGE" on stderr, exit status 1
#   start_ardour_check        find_ardour_tools, then make_private_home
#   find_ardour_tools         sets lua_tool, scanner, ardour_libs
#   make_private_home         sets work (removed on exit) and a fresh HOME
#   scan_plugin PLUGIN.so     scans a copy; sets plugin_copy, plugin_cache,
#                             plugin_info (the <VST2Info ...> tag), plugin_id
#   info_attr NAME            an attribute of plugin_info
#   write_export_preset DIR   a 32-bit float export preset; sets export_preset_id
#   ardour_config NOTE:ON:OFF...  Ardour's user configuration for a headless session: the
#                             note player with these notes and the export preset
#   run_lua [--once] [--fresh DIR]... LOG SCRIPT DONE [VAR=VALUE...]
#                             ardour-lua runs SCRIPT with the variables set
#
# ARDOUR_LUA and ARDOUR_VST_SCANNER override where the tools are looked for.

ardour_env_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

start_ardour_check() {
  find_ardour_tools
  make_private_home
}

find_ardour_tools() {
  lua_tool=${ARDOUR_LUA:-}
  if [[ -z $lua_tool ]]; then
    local name
    for name in ardour7-lua ardour8-lua ardour-lua; do
      if command -v "$name" >/dev/null; then lua_tool=$(command -v "$name"); break; fi
    done
  fi
  [[ -n $lua_tool ]] || fail "ardour-lua not found: install Debian's ardour package"

  scanner=${ARDOUR_VST_SCANNER:-}
  if [[ -z $scanner ]]; then
    local candidate
    for candidate in /usr/lib/ardour*/ardour-vst-scanner /usr/lib/ardour*/ardour*-vst-scanner \
                     /usr/lib/*/ardour*/ardour-vst-scanner /usr/lib/*/ardour*/ardour*-vst-scanner \
                     /usr/lib/ardour*/utils/ardour*-vst-scanner; do
      if [[ -x $candidate ]]; then scanner=$candidate; break; fi
    done
  fi
  [[ -n $scanner && -x $scanner ]] || fail "Ardour's VST scanner not found: install Debian's ardour package"
  ardour_libs=$(dirname "$scanner")
}

make_private_home() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/ardour-check.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  export HOME=$work/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  unset DISPLAY WAYLAND_DISPLAY
}

scan_plugin() {
  local plugin=$1
  # Ardour trusts a cache entry only if the cache file is newer than the binary,
  # in whole seconds; a binary from this very second would count as changed.
  # So scan a copy with an older time stamp.
  local vst_dir=$work/vst
  mkdir -p "$vst_dir"
  plugin_copy=$vst_dir/$(basename "$plugin")
  cp "$plugin" "$plugin_copy"
  touch -d '-1 hour' "$plugin_copy"
  export LXVST_PATH=$vst_dir

  echo "scanning $plugin_copy with $scanner"
  LD_LIBRARY_PATH=$ardour_libs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} "$scanner" -f -v "$plugin_copy" \
    || fail "the scanner rejected $plugin"

  plugin_cache=$(grep -rl --include='*.v2i' -F "binary=\"$plugin_copy\"" "$HOME" || true)
  [[ -n $plugin_cache && $(wc -l <<<"$plugin_cache") -eq 1 ]] || fail "no single scan cache file for $plugin_copy"
  echo "cache: $plugin_cache"
  [[ $plugin_cache -nt $plugin_copy ]] || fail "the cache file is not newer than the binary"

  plugin_info=$(grep -o '<VST2Info [^>]*>' "$plugin_cache" || true)
  [[ $(wc -l <<<"$plugin_info") -eq 1 && -n $plugin_info ]] || fail "expected exactly one plug-in in $plugin_cache"
  plugin_id=$(info_attr id)
  [[ -n $plugin_id ]] || fail "no id in the scan cache"
}

info_attr() { sed -n "s/.* $1=\"\\([^\"]*\\)\".*/\\1/p" <<<"$plugin_info"; }

# A 32-bit float WAV export preset at the session rate, no dither, no conversion, no tags, in
# FOLDER (the export folder of Ardour's private configuration); sets export_preset_id.
write_export_preset() {
  local folder=$1 format_id=7d3b8f0e-5c1a-4e2b-9f64-0a8c2d41b3e5
  export_preset_id=c2e9a4d7-1f36-4b58-8e0d-93b6f5a7c140
  cat >"$folder/test-float.format" <<EOF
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
EOF
  cat >"$folder/test-float.preset" <<EOF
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
EOF
}

ardour_config() {
  local version config schedule="" n note on off
  version=$(basename "$lua_tool" | sed -n 's/^ardour\([0-9][0-9]*\)-lua$/\1/p')
  config=$XDG_CONFIG_HOME/ardour${version:-7}
  mkdir -p "$config/scripts" "$config/export"
  for n in "$@"; do
    IFS=: read -r note on off <<<"$n"
    schedule+="${schedule:+, }{ $note, $on, $off }"
  done
  sed "s/^local schedule = .*/local schedule = { $schedule }/" "$ardour_env_dir/note_player.lua" \
    >"$config/scripts/note_player.lua"
  grep -qF "local schedule = { $schedule }" "$config/scripts/note_player.lua" \
    || fail "could not write the note list into the note player"

  write_export_preset "$config/export"
}

# ardour-lua runs SCRIPT with the variables set, stdin empty, its output into LOG and then shown;
# fails unless it exits 0 having printed the line DONE. Ardour 7.3's luasession now and then dies
# of a signal while it saves or closes a session, whichever plug-in it plays (seen with
# ZynAddSubFX as often as with Velmora, about one run in six, more often on a loaded machine):
# a run killed by a signal is tried again, four times at most, unless --once. The --fresh
# folders are removed before each run, so a new session or export starts in an empty place.
run_lua() {
  local attempts=5 fresh=() attempt status
  while [[ ${1-} == --* ]]; do
    case $1 in
      --once) attempts=1; shift ;;
      --fresh) fresh+=("$2"); shift 2 ;;
      *) fail "run_lua: unknown option $1" ;;
    esac
  done
  local log=$1 script=$2 done_line=$3
  shift 3
  for ((attempt = 1; ; attempt++)); do
    rm -rf "${fresh[@]}"
    env "$@" "$lua_tool" "$script" </dev/null >"$log" 2>&1 && status=0 || status=$?
    cat "$log"
    [[ $status -ge 128 && $attempt -lt $attempts ]] || break
    echo "ardour-lua died of signal $((status - 128)); trying again ($attempt of $((attempts - 1)))"
  done
  [[ $status -eq 0 ]] || fail "ardour-lua exited with status $status"
  grep -qx "$done_line" "$log" || fail "the session script did not finish"
}
