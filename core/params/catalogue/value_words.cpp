#include "core/params/catalogue/value_words.h"

namespace velmora {

const char* const kSourceNames[kModSources] = {
    "(no src)", "env row 1", "env row 2", "env row 3", "pitch bnd", "mod wheel", "key pitch", "key vel",
    "mono aft", "poly aft",  "foot ped",  "expr ped",  "breath",    "user cc",   "mouse x",   "mouse y",
};

const char* const kDestinationNames[kModDestinations] = {
    "(no dst)", "sig pitch", "sig width", "sig vol", "flt freq", "flt res", "flt vol", "mix pan", "env att", "env rel",
};

namespace {
const char* const kSignalTypes[] = {"off", "pulse", "saw", "noise", "sample"};
const char* const kFilterTypes[] = {"off", "low pass", "high pass", "band pass", "band reject", "distortion"};

template <int N>
const char* entry(const char* const (&names)[N], int index) {
    return index >= 0 && index < N ? names[index] : "error";
}
}  // namespace

const char* signalTypeName(int type) { return entry(kSignalTypes, type); }
const char* filterTypeName(int type) { return entry(kFilterTypes, type); }
const char* sourceName(int index) { return entry(kSourceNames, index); }
const char* destinationName(int index) { return entry(kDestinationNames, index); }

}  // namespace velmora
