/*
 * Holds the factory programs as lists of parameter number and value, each closed by a {-1, 0}
 * pair, and a table that joins the lists to their names.
 */
#include "core/params/programs/factory_programs.h"

namespace velmora {

namespace {

// Value numbers are parameter index − 133. Stepped values carry an excess of 0.00001 so
// that their truncation reads the intended step.
constexpr int v(int parameterIndex) { return parameterIndex - 133; }

// clang-format off
const ProgramValue kVelmo[] = {
    {v(139), 0.50001}, {v(141), 0.42722}, {v(679), 0.33334}, {v(680), 0.43173}, {v(681), 0.45361},
    {v(693), 0.91668}, {v(695), 0.3889},  {v(703), 0.19445}, {v(707), 2.00001}, {v(711), 2.00001},
    {v(716), 0.25001}, {v(718), 0.61707}, {v(725), 1.00001}, {v(1270), 0.30557}, {v(1271), 0.30557},
    {v(1272), 0.27779}, {v(1273), 0.16668}, {v(1274), 0.53708}, {v(1275), 0.25844},
    {-1, 0},
};

// v(1280), v(1284) and v(1288) fill the second row's first modulation slot: the amount is 2 *
// 0.00001 - 1, about -1, from source 2 (that row's envelope) to destination 3, the signal volume.
const ProgramValue kSimpleFm[] = {
    {v(139), 0.50001}, {v(141), 1.00001}, {v(693), 0.91668}, {v(695), 0.11112},
    {v(716), 0.50001}, {v(718), 1.00001}, {v(724), 0.35683}, {v(727), 1.00001},
    {v(1270), 0.00001}, {v(1272), 0.41668}, {v(1273), 0.45239}, {v(1280), 0.00001},
    {v(1284), 2.00001}, {v(1288), 3.00001},
    {-1, 0},
};

const ProgramValue kSimpleRm[] = {
    {v(139), 0.50001}, {v(141), 1.00001}, {v(693), 0.86112}, {v(695), 0.30557}, {v(707), 0.00001},
    {v(716), 0.50001}, {v(718), 1.00001}, {v(726), 1.00001}, {v(1270), 0.6389}, {v(1273), 1.00001},
    {v(1280), 0.00001}, {v(1284), 2.00001}, {v(1288), 2.00001},
    {-1, 0},
};

// The first row's first slot takes source 2, the second row's envelope, to destination 4, the
// filter frequency, with an amount of 2 * 0.69445 - 1 = 0.3889.
const ProgramValue kLpFilter[] = {
    {v(139), 0.25001}, {v(141), 0.69307}, {v(679), 0.33334}, {v(680), 0.13163}, {v(681), 0.59054},
    {v(703), 0.69445}, {v(707), 2.00001}, {v(711), 4.00001}, {v(1270), 0.80557}, {v(1273), 0.9762},
    {-1, 0},
};
// clang-format on

}  // namespace

const FactoryProgram kFactoryPrograms[kFactoryProgramCount] = {
    {"Velmo", kVelmo},
    {"Simple FM", kSimpleFm},
    {"Simple RM", kSimpleRm},
    {"LP Filter", kLpFilter},
};

}  // namespace velmora
