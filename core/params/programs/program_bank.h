// The 33 stored programs. A program holds parameters 133..1869 and a name; the keyboard's
// parameters are not stored.
#pragma once

#include "core/params/param_map.h"

namespace velmora {

constexpr int kProgramValues = kNumParams - kGlobalFirst;  // 1737
constexpr int kProgramNameSize = 24;

struct ProgramRecord {
    float values[kProgramValues];  // values[k] belongs to parameter 133 + k
    char name[kProgramNameSize];

    // Every value as in a new program; the name is left alone.
    void setNew();
    float& valueOf(int index) { return values[index - kGlobalFirst]; }
    float valueOf(int index) const { return values[index - kGlobalFirst]; }
};

// One entry of a factory program's value list: a value number (parameter index − 133) and
// the value, given as a double and stored as the nearest float. A value number of −1 ends it.
struct ProgramValue {
    int number;
    double value;
};

void setProgramValues(ProgramRecord& record, const ProgramValue* list);

// Names every record ("program 01" .. "program 33") and writes the four factory programs.
void initFactoryPrograms(ProgramRecord (&bank)[kNumPrograms]);

// An instance's parameter values, as a program change reads and sets them.
class ProgramValues {
public:
    virtual float value(int index) = 0;
    virtual void setValue(int index, float value) = 0;

protected:
    ~ProgramValues() = default;
};

// Switches the instance from program `current` (-1: none) to `next`: the keyboard's keys go up,
// the leaving record takes every live value that differs from it, and every stored parameter
// is set from the next record.
void switchProgram(ProgramRecord (&bank)[kNumPrograms], int current, int next, ProgramValues& values);

}  // namespace velmora
