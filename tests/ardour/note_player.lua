ardour {
	["type"]    = "dsp",
	name        = "Fixed Note Player",
	category    = "Utility",
	license     = "MIT",
	author      = "Velmora tests",
	description = [[Sends a fixed list of MIDI notes at fixed transport positions, while the transport rolls. Placed before an instrument it plays the instrument without a MIDI region.]]
}

-- Notes as { MIDI note, on (seconds), off (seconds) }, channel 1, velocity 100.
-- ardour_plays_plugin.sh rewrites this line with its own list.
local schedule = { { 69, 0.5, 1.5 }, { 76, 2.0, 3.0 } }

local events = {} -- { transport sample, MIDI bytes }, in time order

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

function dsp_init (rate)
	for _, n in ipairs (schedule) do
		events[#events + 1] = { math.floor (n[2] * rate + 0.5), { 0x90, n[1], 100 } }
		events[#events + 1] = { math.floor (n[3] * rate + 0.5), { 0x80, n[1], 0 } }
	end
	-- an off before an on at the same sample, so a repeated note starts anew
	table.sort (events, function (a, b)
		if a[1] ~= b[1] then return a[1] < b[1] end
		return a[2][1] < b[2][1]
	end)
end

-- Each cycle covers the transport samples [start, start + n_samples); an event
-- goes out in the cycle that holds its sample, at its offset in the cycle.
-- Events from the track's own input are dropped: only the list plays.
function dsp_run (_, _, n_samples)
	if not Session:transport_rolling () then return end
	local start = Session:transport_sample ()
	local out = 1
	for _, ev in ipairs (events) do
		local offset = ev[1] - start
		if offset >= 0 and offset < n_samples then
			midiout[out] = { time = offset + 1, data = ev[2] } -- times count from 1
			out = out + 1
		end
	end
end
