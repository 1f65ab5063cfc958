// Which parameters the LV2 build offers as control ports, in port order: the named controls
// of the editor's panel, rows 1 to 3 first (each in parameter order), then the globals. The
// keyboard's keys (the keyboard is MIDI), module windows, hidden values and the buttons that
// act rather than set a sound (note markers, load, view help) are not ports; what of them a
// song needs travels as state. The generator of the Turtle files and the plug-in both use
// this list, so ports and descriptions cannot part.
#pragma once

#include "core/params/param_desc.h"
#include "core/params/param_map.h"

namespace velmora::lv2 {

// The ports before the control ports: the event input and two audio outputs.
constexpr int kEventsPort = 0;
constexpr int kLeftPort = 1;
constexpr int kRightPort = 2;
constexpr int kFirstControlPort = 3;

// Control ports can never outnumber the parameters.
constexpr int kMaxControlPorts = kNumParams;

// A port shows its parameter in the editor's display units: port = offset + value * span,
// where the catalogue's display range runs from offset to offset + span (falling ranges have a
// negative span).
//
// Whole-number ports (switches, the signal and filter types, the modulation menus and the
// value boxes) show the whole number the plug-in plays: the whole part of offset + value *
// span + bias, held to first..last. A port value comes back as the value of exactly that
// whole number, so port -> value -> port gives the port's number again, while a stored value
// between steps (a factory program's 0.50001) shows as its whole number and stays as it is.
struct PortScale {
    double offset = 0.0;
    double span = 1.0;
    bool whole = false;
    bool toggle = false;  // a switch: 0 or 1
    double bias = 0.0;
    int first = 0, last = 0;
    float toPort(float value) const;
    float fromPort(float port) const;
    // The port's range, lowest first.
    float lowest() const;
    float highest() const;
};

struct PortMap {
    int count = 0;
    int param[kMaxControlPorts];    // control port k's parameter index
    PortScale scale[kMaxControlPorts];
    int portOf[kNumParams];         // a parameter's control port number (0-based), or -1
    // The MIDI output follows the control ports, so that adding it moved none of them.
    int midiOutPort() const { return kFirstControlPort + count; }
};

PortScale portScale(int index, const ParamDesc& desc);

// The number of entries of a port that picks one of a list (the signal and filter types, the
// modulation menus), or 0.
int entryCount(int index, const ParamDesc& desc);

// True when the parameter with this descriptor is a control port.
bool isControlPort(int index, const ParamDesc& desc);

// Fills the map from every parameter's descriptor (all[0..kNumParams-1]).
void buildPortMap(const ParamDesc* all, PortMap& map);

}  // namespace velmora::lv2
