// A fixture that starts every test from an empty program on the instrument alone.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/params/catalogue/row_catalogue.h"
#include "tests/support/engine_rig.h"

namespace velmora::test {

constexpr double kRate = 44100.0;
constexpr double kCentreGain = 0.70710678118654757;  // sqrt(0.5)

// Frequency of a MIDI note from the instrument's note table.
inline double noteHz(int note) { return 8.175798915643817 * std::pow(1.0594630943593, note); }

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        synth = std::make_unique<EngineRig>();
        synth->setProgram(10);  // a new program: every row off
    }
    void set(int row, int local, float value) { synth->setParameter(rowParamIndex(row, local), value); }
    // Row r plays a pure sine (a saw at full width) at full level once its fast attack is over.
    void sineRow(int r) {
        using namespace rowlocal;
        set(r, kSignalType, 0.5f);
        set(r, kWidth, 1.0f);
        set(r, kSustain, 1.0f);
        set(r, kAttack, 1.0f);
    }
    const Voice& voice(int i) { return synth->engine().voices().voices[i]; }
    int voiceCount() { return synth->engine().voices().count; }

    std::unique_ptr<EngineRig> synth;
};

}  // namespace velmora::test
