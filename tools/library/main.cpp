// Writes the sound library as .fxb banks: velmora-library-banks FOLDER. One bank per category
// ("Bass.fxb", its sounds in menu order) and "Selection.fxb", a whole bank of 33 programs: the
// four factory programs, then the selection in programs 5 to 33. Each file is written beside its
// name and renamed into place.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/params/programs/preset_file.h"
#include "core/params/programs/program_bank.h"
#include "core/params/programs/sound_library.h"

namespace {

bool writeBank(const std::string& path, const std::vector<velmora::ProgramRecord>& records) {
    std::vector<unsigned char> bytes(velmora::bankFileSize(int(records.size())));
    bytes.resize(velmora::writeBankFile(bytes.data(), records.data(), int(records.size())));
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "velmora-library-banks: cannot write %s\n", part.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(part, path, error);
    if (error) std::fprintf(stderr, "velmora-library-banks: cannot write %s\n", path.c_str());
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-library-banks FOLDER\n");
        return 2;
    }
    using namespace velmora;
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (int k = 0; k < libraryCategoryCount(); ++k) {
        std::vector<ProgramRecord> records;
        for (int i = 0; i < librarySoundCount(); ++i)
            if (std::string(librarySound(i).category) == libraryCategory(k)) {
                records.emplace_back();
                loadLibrarySound(librarySound(i), records.back());
            }
        if (!writeBank(folder + "/" + libraryCategory(k) + ".fxb", records)) return 1;
    }
    static ProgramRecord bank[kNumPrograms];
    for (ProgramRecord& r : bank) r.setNew();
    initFactoryPrograms(bank);
    fillSelection(bank);
    return writeBank(folder + "/Selection.fxb", std::vector<ProgramRecord>(std::begin(bank), std::end(bank))) ? 0 : 1;
}
