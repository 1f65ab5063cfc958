// The four factory programs that the bank starts with.
#pragma once

#include "core/params/programs/program_bank.h"

namespace velmora {

struct FactoryProgram {
    const char* name;
    const ProgramValue* values;
};

constexpr int kFactoryProgramCount = 4;
extern const FactoryProgram kFactoryPrograms[kFactoryProgramCount];

}  // namespace velmora
