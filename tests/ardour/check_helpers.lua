-- Helpers of the Ardour check scripts, returned as a table. ardour-lua sets no arg[0], so a
-- script finds this file from its own chunk name (debug.getinfo), which is its path. Loading it
-- unbuffers stdout, so the log shows how far a session got when ardour-lua dies.

io.stdout:setvbuf ("no")

local helpers = {}

-- The value of environment variable NAME; an error when it is unset or empty.
function helpers.need (name)
	local value = os.getenv (name)
	if value == nil or value == "" then error ("missing environment variable " .. name, 0) end
	return value
end

-- An error "check failed: MESSAGE" unless CONDITION holds, else prints "ok: MESSAGE".
function helpers.check (condition, message)
	if not condition then error ("check failed: " .. message, 0) end
	print ("ok: " .. message)
end

function helpers.use_dummy_backend ()
	helpers.check (AudioEngine:set_backend ("None (Dummy)", "", "") ~= nil, "Dummy backend selected")
end

-- The plug-in Ardour lists with this type (a name of ARDOUR.PluginType) and unique ID, or nil.
function helpers.find_plugin (kind, unique_id)
	local info = nil
	for candidate in ARDOUR.LuaAPI.list_plugins ():iter () do
		if candidate.type == ARDOUR.PluginType[kind] and candidate.unique_id == unique_id then info = candidate end
	end
	return info
end

-- A new MIDI track "Instrument" (one MIDI input, stereo out) with the plug-in INFO; returns
-- the list of tracks Ardour made.
function helpers.new_instrument_track (session, info)
	return session:new_midi_track (
		ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
		ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
		true, info, nil, nil, 1, "Instrument",
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
end

-- Puts the "Fixed Note Player" Lua DSP (note_player.lua in the user's script folder) first on
-- TRACK, before its instrument.
function helpers.add_note_player (session, track)
	local player = ARDOUR.LuaAPI.new_luaproc (session, "Fixed Note Player")
	helpers.check (not player:isnil (), "the Fixed Note Player script loads")
	helpers.check (track:add_processor_by_index (player, 0, nil, true) == 0, "the note player is added to the track")
end

-- Exports the master bus from transport position 0 for SECONDS, not in real time, with the
-- export preset PRESET to FOLDER/NAME.wav.
function helpers.export_master (session, preset, folder, name, seconds, rate)
	local export = session:simple_export ()
	helpers.check (export:set_preset (preset), "export preset " .. preset)
	export:set_name (name)
	export:set_folder (folder)
	export:set_range (0, math.floor (seconds * rate + 0.5))
	helpers.check (export:check_outputs (), "the export takes the master bus")
	helpers.check (export:run_export (), "export of " .. seconds .. " s to " .. folder .. "/" .. name .. ".wav")
end

return helpers
