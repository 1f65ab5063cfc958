-- Run by ardour-lua (ardour7-lua) from ardour_plays_plugin.sh.
--
-- Creates a session on the "None (Dummy)" backend with one MIDI track whose
-- instrument is the scanned VST plug-in, puts the "Fixed Note Player" Lua DSP
-- (note_player.lua, installed in the user's script folder) before the
-- instrument, sets the instrument's parameters and exports the master bus,
-- not in real time, to a WAV file.
--
-- Input comes from the environment:
--   PLAY_PLUGIN_ID     VST unique ID, decimal, as in the scan cache
--   PLAY_SESSION_DIR   folder for the new session (must not exist)
--   PLAY_RATE          session sample rate
--   PLAY_PARAMS        instrument parameters, "INDEX=VALUE" separated by spaces
--                      (values are the plug-in's own 0 to 1 values)
--   PLAY_SECONDS       length of the export, from transport position 0
--   PLAY_PRESET        id of the export preset to use
--   PLAY_EXPORT_DIR    folder for the export
--   PLAY_EXPORT_NAME   name of the export (the file is NAME.wav)
-- Prints "play session passed" at the end; any failure raises an error.

local helpers = dofile (debug.getinfo (1, "S").source:match ("^@(.-)[^/]*$") .. "check_helpers.lua")
local need, check = helpers.need, helpers.check

local plugin_id = need ("PLAY_PLUGIN_ID")
local session_dir = need ("PLAY_SESSION_DIR")
local rate = math.tointeger (tonumber (need ("PLAY_RATE")))
local seconds = tonumber (need ("PLAY_SECONDS"))
local preset = need ("PLAY_PRESET")
local export_dir = need ("PLAY_EXPORT_DIR")
local export_name = need ("PLAY_EXPORT_NAME")

local params = {}
for index, value in string.gmatch (os.getenv ("PLAY_PARAMS") or "", "(%d+)=([-+%d.eE]+)") do
	params[#params + 1] = { math.tointeger (tonumber (index)), tonumber (value) }
end

helpers.use_dummy_backend ()

local session = create_session (session_dir, "play", rate)
check (session ~= nil, "session created in " .. session_dir)
check (session:nominal_sample_rate () == rate, "session rate " .. session:nominal_sample_rate ())

local info = helpers.find_plugin ("LXVST", plugin_id)
check (info ~= nil, "Ardour lists the scanned plug-in " .. plugin_id)

local tracks = helpers.new_instrument_track (session, info)
check (tracks:size () == 1, "one MIDI track with " .. info.name)
local track = tracks:front ()

helpers.add_note_player (session, track)

local first = track:nth_plugin (0)
local instrument = track:nth_plugin (1)
check (not first:isnil () and first:display_name () == "Fixed Note Player",
	"the note player comes first")
check (not instrument:isnil () and instrument:to_insert ():plugin (0):unique_id () == plugin_id,
	"the instrument follows it")

for _, p in ipairs (params) do
	local index, value = p[1], p[2]
	check (ARDOUR.LuaAPI.set_processor_param (instrument, index, value),
		string.format ("parameter %d set to %g", index, value))
	local now = ARDOUR.LuaAPI.get_processor_param (instrument, index)
	check (math.abs (now - value) < 1e-6, string.format ("parameter %d reads back %g", index, now))
end

helpers.export_master (session, preset, export_dir, export_name, seconds, rate)

session:save_state ("", false, false, false, false, false)
close_session ()
print ("play session passed")
