-- Run by ardour-lua (ardour7-lua) from ardour_lv2_matches_vst.sh, ardour_lv2_song.sh and
-- ../ardour/ardour_vst_song.sh.
--
-- PLAY_MODE=new: creates a session on the "None (Dummy)" backend with one MIDI track whose
-- instrument is the given plug-in (a VST by its unique ID, or an LV2 by its URI) and puts the
-- "Fixed Note Player" Lua DSP before it.
-- PLAY_MODE=reopen: opens the saved session (wherever its folder now is).
-- Then either loads the named preset into the instrument, exports the master bus, not in
-- real time, to a WAV file (when an export folder is given), and saves the session when it
-- is new, a preset was loaded or a save is asked for; then closes it.
--
-- Input comes from the environment:
--   PLAY_MODE          new or reopen
--   PLAY_TYPE          LXVST or LV2 (new)
--   PLAY_PLUGIN_ID     the VST unique ID (decimal) or the LV2 URI (new)
--   PLAY_PRESET_LABEL  a preset of the instrument to load, or empty
--   PLAY_SESSION_DIR   the session's folder (new: must not exist)
--   PLAY_RATE          session sample rate
--   PLAY_SECONDS       length of the export, from transport position 0
--   PLAY_PRESET        id of the export preset to use
--   PLAY_EXPORT_DIR    folder for the export, or empty for none
--   PLAY_EXPORT_NAME   name of the export (the file is NAME.wav)
--   PLAY_SAVE          1 to save a reopened session without loading a preset
-- Prints "ardour session passed" at the end; any failure raises an error.

local helpers = dofile (debug.getinfo (1, "S").source:match ("^@(.-)[^/]*$") .. "../ardour/check_helpers.lua")
local need, check = helpers.need, helpers.check

local mode = need ("PLAY_MODE")
local session_dir = need ("PLAY_SESSION_DIR")
local rate = math.tointeger (tonumber (need ("PLAY_RATE")))
local seconds = tonumber (need ("PLAY_SECONDS"))
local preset = need ("PLAY_PRESET")
local export_dir = os.getenv ("PLAY_EXPORT_DIR") or ""
local export_name = need ("PLAY_EXPORT_NAME")
local preset_label = os.getenv ("PLAY_PRESET_LABEL") or ""

helpers.use_dummy_backend ()

local session
if mode == "new" then
	local kind = need ("PLAY_TYPE")
	local plugin_id = need ("PLAY_PLUGIN_ID")
	session = create_session (session_dir, "play", rate)
	check (session ~= nil, "session created in " .. session_dir)

	local info = helpers.find_plugin (kind, plugin_id)
	check (info ~= nil, "Ardour lists the " .. kind .. " plug-in " .. plugin_id)

	local tracks = helpers.new_instrument_track (session, info)
	check (tracks:size () == 1, "one MIDI track with " .. info.name)
	local track = tracks:front ()

	helpers.add_note_player (session, track)
	local instrument = track:nth_plugin (1)
	check (not instrument:isnil () and instrument:to_insert ():plugin (0):unique_id () == plugin_id,
		"the instrument follows the note player")
else
	session = load_session (session_dir, "play")
	check (session ~= nil, "session reopened from " .. session_dir)
end
check (session:nominal_sample_rate () == rate, "session rate " .. session:nominal_sample_rate ())

if preset_label ~= "" then
	local track = session:route_by_name ("Instrument"):to_track ()
	check (not track:isnil (), "the session has its instrument track")
	local plugin = track:nth_plugin (1):to_insert ():plugin (0)
	local record = plugin:preset_by_label (preset_label)
	check (record ~= nil and record.valid, "the instrument offers the preset " .. preset_label)
	check (plugin:load_preset (record), "preset " .. preset_label .. " loaded")
end

if export_dir ~= "" then
	helpers.export_master (session, preset, export_dir, export_name, seconds, rate)
end

if mode == "new" or preset_label ~= "" or os.getenv ("PLAY_SAVE") == "1" then session:save_state ("", false, false, false, false, false) end
close_session ()
print ("ardour session passed")
