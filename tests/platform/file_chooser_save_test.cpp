// The file chooser for preset files without a window: its filters and the save mode, the
// overwrite question answered by a script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/linux/dialogs/file_chooser_dialog.h"
#include "tests/platform/test_support.h"

namespace velmora::linux_platform {
namespace {

std::vector<std::string> names(const FileChooserModel& model) {
    std::vector<std::string> list;
    for (const FileChooserEntry& e : model.entries()) list.push_back(e.folder ? "/" + e.name : e.name);
    return list;
}

TEST(PresetChooser, ListsTheKindsFilesThenAllFiles) {
    test::TempFolder temp;
    for (const char* name : {"a.fxp", "B.FXP", "bank.fxb", "notes.txt", "sub/c.fxp"}) test::writeFile(temp / name, "x");
    FileChooserModel programs(nullptr, FileKind::Programs);
    programs.start((temp / "a.fxp").c_str(), temp.path().c_str());
    EXPECT_EQ(names(programs), (std::vector<std::string>{"/..", "/sub", "a.fxp", "B.FXP"}));
    // Row 2, because ".." is row 0 and the folder "sub" is row 1.
    EXPECT_EQ(programs.selected(), 2);
    // Index 0 is the kind's own filter and index 1 lists all files; the same folder is listed
    // again without a new start.
    programs.setFilterIndex(1);
    EXPECT_STREQ(filterName(FileKind::Programs, 1), "All files");
    EXPECT_EQ(names(programs), (std::vector<std::string>{"/..", "/sub", "a.fxp", "B.FXP", "bank.fxb", "notes.txt"}));
    FileChooserModel banks(nullptr, FileKind::Banks);
    banks.start(temp.path().c_str(), temp.path().c_str());
    EXPECT_EQ(names(banks), (std::vector<std::string>{"/..", "/sub", "bank.fxb"}));
    EXPECT_STREQ(filterName(FileKind::Banks, 0), "VST bank (.fxb)");
}

TEST(PresetChooser, SaveModeTakesANameAddsTheExtensionAndAsksBeforeReplacing) {
    test::TempFolder temp;
    for (const char* name : {"old.fxp", "sub/keep.txt", "sub.fxp/keep.txt"}) test::writeFile(temp / name, "x");
    struct Case {
        const char* what;
        std::string entry;        // where the dialog starts
        std::vector<std::string> typed;  // texts typed, each followed by Enter
        std::vector<bool> answers;       // the overwrite question's answers, in order
        std::string chosen;              // "" when the dialog stays open
        std::vector<std::string> asked;  // the files the question was about
    };
    // "old" gets .fxp first and is looked up after that, so the question is about old.fxp;
    // "live.bin" has an extension and keeps it. "sub" opens the folder instead of naming a file,
    // and "x" then becomes sub/x.fxp inside it. The folder "sub.fxp" is neither chosen nor asked
    // about.
    const Case cases[] = {
        {"a new name gets .fxp", temp / "old.fxp", {"song"}, {}, temp / "song.fxp", {}},
        {"a name with its extension", temp.path(), {"live.bin"}, {}, temp / "live.bin", {}},
        {"the entry's name, replaced", temp / "old.fxp", {""}, {true}, temp / "old.fxp", {temp / "old.fxp"}},
        {"the entry's name, kept", temp / "old.fxp", {""}, {false}, "", {temp / "old.fxp"}},
        {"typed without extension over an existing file", temp.path(), {"old"}, {true}, temp / "old.fxp",
         {temp / "old.fxp"}},
        {"a folder opens, then a name in it", temp.path(), {"sub", "x"}, {}, temp / "sub/x.fxp", {}},
        {"a missing folder", temp.path(), {"nowhere/x"}, {}, "", {}},
        {"a folder's name is no file name", temp.path(), {"sub.fxp"}, {}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> asked;
        size_t answer = 0;
        FileChooserDialog dialog(c.entry.c_str(), FileChooserSurroundings{temp.path(), "", "", {}}, nullptr,
                                 FileKind::Programs, FileDialogMode::Save, [&](const std::string& path) {
                                     asked.push_back(path);
                                     // A question beyond the script is answered with "no", so an
                                     // unexpected one replaces nothing and still shows up in the
                                     // asked list.
                                     return answer < c.answers.size() && c.answers[answer++];
                                 });
        for (const std::string& text : c.typed) {
            // Typing replaces the name offered from the entry: starting at old.fxp, "song" gives
            // song.fxp. With "" Enter comes alone and takes the offered name.
            if (!text.empty()) dialog.onText(text.c_str());
            dialog.onKey(DialogKey::Enter);
        }
        EXPECT_EQ(dialog.chosen(), !c.chosen.empty());
        // chosenPath is in normal form, so the expected path is brought into the same form; a
        // doubled slash or a dot would otherwise fail the comparison.
        if (!c.chosen.empty()) EXPECT_EQ(dialog.model().chosenPath(), std::filesystem::path(c.chosen).lexically_normal().string());
        // Compared in each case: an empty list proves that a new name or a folder is taken without
        // a question.
        EXPECT_EQ(asked, c.asked);
    }
}

}  // namespace
}  // namespace velmora::linux_platform
