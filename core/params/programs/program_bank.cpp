/*
 * Fills program records and carries values between them and a live instance. Value lists are
 * sparse: they are laid over a record, and values a list leaves out stay as they were, so
 * initFactoryPrograms needs records whose values are already set.
 */
#include "core/params/programs/program_bank.h"

#include <cstdio>

#include "core/params/programs/factory_programs.h"
#include "core/params/catalogue/global_catalogue.h"
#include "core/params/catalogue/row_catalogue.h"
#include "core/base/text_copy.h"

namespace velmora {

void ProgramRecord::setNew() {
    for (int k = 0; k < kGlobalCount; ++k) values[k] = kGlobalParams[k].newValue;
    for (int row = 0; row < kNumRows; ++row)
        for (int l = 0; l < kRowSize; ++l) values[kGlobalCount + kRowSize * row + l] = newRowValue(l);
}

void setProgramValues(ProgramRecord& record, const ProgramValue* list) {
    // Only -1 ends the list; other numbers out of range are skipped, and a repeated number takes
    // its last value.
    for (; list->number != -1; ++list)
        if (list->number >= 0 && list->number < kProgramValues) record.values[list->number] = float(list->value);
}

void switchProgram(ProgramRecord (&bank)[kNumPrograms], int current, int next, ProgramValues& values) {
    for (int index = kKeyboardFirst; index < kKeyboardCount; ++index) values.setValue(index, 0.0f);
    ProgramRecord* leaving = current >= 0 ? &bank[current] : nullptr;
    // Each live value is stored before the next record is read, so with next equal to current the
    // live values are kept, not undone.
    for (int index = kGlobalFirst; index < kNumParams; ++index) {
        if (leaving) {
            const float live = values.value(index);
            if (live != leaving->valueOf(index)) leaving->valueOf(index) = live;
        }
        values.setValue(index, bank[next].valueOf(index));
    }
}

void initFactoryPrograms(ProgramRecord (&bank)[kNumPrograms]) {
    for (int p = 0; p < kNumPrograms; ++p) snprintf(bank[p].name, sizeof bank[p].name, "program %02d", p + 1);
    for (int i = 0; i < kFactoryProgramCount; ++i) {
        const FactoryProgram& f = kFactoryPrograms[i];
        copyText(bank[i].name, f.name);
        setProgramValues(bank[i], f.values);
    }
}

}  // namespace velmora
