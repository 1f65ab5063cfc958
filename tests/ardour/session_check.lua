-- Run by ardour-lua (ardour7-lua) from ardour_loads_plugin.sh.
--
-- Creates a session on the "None (Dummy)" backend, finds the scanned VST
-- plug-in in Ardour's plug-in list (which comes from the scan cache only),
-- adds a MIDI track with it as the instrument, checks the parameter and
-- program counts Ardour sees, and saves the session.
--
-- Input comes from the environment (ardour-lua's argument passing differs
-- between versions):
--   CHECK_PLUGIN_ID       VST unique ID, decimal, as in the scan cache
--   CHECK_PARAMS          expected parameter count
--   CHECK_PROGRAMS        expected program (factory preset) count
--   CHECK_SESSION_DIR     folder for the new session (must not exist)
-- Prints "session check passed" at the end; any failure raises an error.

local helpers = dofile (debug.getinfo (1, "S").source:match ("^@(.-)[^/]*$") .. "check_helpers.lua")
local need, check = helpers.need, helpers.check

local plugin_id = need ("CHECK_PLUGIN_ID")
local want_params = tonumber (need ("CHECK_PARAMS"))
local want_programs = tonumber (need ("CHECK_PROGRAMS"))
local session_dir = need ("CHECK_SESSION_DIR")

helpers.use_dummy_backend ()

local session = create_session (session_dir, "check", 48000)
check (session ~= nil, "session created in " .. session_dir)

local info = helpers.find_plugin ("LXVST", plugin_id)
check (info ~= nil, "Ardour lists the scanned plug-in " .. plugin_id)
print ("plugin: " .. info.name .. " by " .. info.creator .. " from " .. info.path)
check (info:is_instrument (), "Ardour classes " .. info.name .. " as an instrument")

local factory_programs = 0
for preset in info:get_presets (false):iter () do
	if not preset.user then factory_programs = factory_programs + 1 end
end
check (factory_programs == want_programs,
	"program count " .. factory_programs .. " (expected " .. want_programs .. ")")

local tracks = helpers.new_instrument_track (session, info)
check (tracks:size () == 1, "one MIDI track created")

local track = tracks:front ()
local insert = track:nth_plugin (0)
check (not insert:isnil (), "the track has a plug-in")
local plugin = insert:to_insert ():plugin (0)
check (plugin:unique_id () == plugin_id, "the track's instrument is " .. plugin:name ())
check (plugin:parameter_count () == want_params,
	"parameter count " .. plugin:parameter_count () .. " (expected " .. want_params .. ")")

session:save_state ("", false, false, false, false, false)
close_session ()
print ("session check passed")
