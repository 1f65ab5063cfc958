// The sample file chooser's folder listing, filters, selection and navigation, on a real
// temporary folder.
#include "platform/linux/dialogs/file_chooser_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/test_support.h"

namespace velmora::linux_platform {
namespace {

using test::TempFolder;

// Keeps each reported path in call order, repeats included, so a test can check both what was
// announced and how often.
struct RecordingHook final : SampleDialogHook {
    bool onSelectionChanged(const char* path) override {
        paths.push_back(path);
        return true;
    }
    std::vector<std::string> paths;
};

std::vector<std::string> names(const FileChooserModel& model) {
    std::vector<std::string> result;
    for (const FileChooserEntry& entry : model.entries()) result.push_back((entry.folder ? "/" : "") + entry.name);
    return result;
}

// Matches the name exactly, case included. A name that is not listed gives -1, the value
// selected() also has when nothing is selected.
int indexOf(const FileChooserModel& model, const std::string& name) {
    for (size_t i = 0; i < model.entries().size(); ++i)
        if (model.entries()[i].name == name) return int(i);
    return -1;
}

// Sample files of every case, other files, sub-folders, a hidden file and symbolic links.
class FileChooserModelTest : public ::testing::Test {
protected:
    // "wav" and "scl" are extensions without a dot, "long.wave" only begins like one, and
    // ".hidden.wav" fits but is hidden: the expected lists below hold none of them.
    void SetUp() override {
        for (const char* name : {"kick.wav", "Snare.WAV", "bell.aif", "pad.AIFF", "Zap.aiff", "notes.txt",
                                 "long.wave", "wav", ".hidden.wav", "Drums/tom.wav", "ambient/air.aif", "just.SCL",
                                 "a432.kbm", "scl"})
            test::writeFile(temp_ / name, "x");
        std::filesystem::create_directory(temp_ / "Empty");
        // A link counts as what it leads to, so "linked" is listed among the folders and
        // "alias.wav" among the files; "dangling.wav" leads nowhere and appears in no expected
        // list.
        std::filesystem::create_symlink(temp_ / "Drums", temp_ / "linked");
        std::filesystem::create_symlink(temp_ / "kick.wav", temp_ / "alias.wav");
        std::filesystem::create_symlink(temp_ / "missing.wav", temp_ / "dangling.wav");
    }

    TempFolder temp_;
    RecordingHook hook_;
    // Declared after the hook whose address it takes: members are destroyed in reverse order, so
    // the hook outlives the model.
    FileChooserModel model_{&hook_};
};

TEST_F(FileChooserModelTest, TheTuningChoosersListScalaFiles) {
    FileChooserModel scales(nullptr, FileKind::Scales), mappings(nullptr, FileKind::KeyMappings);
    scales.start((temp_ / "").c_str(), nullptr);
    mappings.start((temp_ / "").c_str(), nullptr);
    // Sorting ignores case: byte order would put "Drums" ('D' is 68) before "ambient" ('a' is 97).
    // Extensions ignore it too, so "just.SCL" passes the .scl filter.
    EXPECT_EQ(names(scales), (std::vector<std::string>{"/..", "/ambient", "/Drums", "/Empty", "/linked", "just.SCL"}));
    EXPECT_EQ(names(mappings), (std::vector<std::string>{"/..", "/ambient", "/Drums", "/Empty", "/linked", "a432.kbm"}));
    EXPECT_STREQ(filterName(FileKind::Scales, 0), "Scala scales (.scl)");
    EXPECT_STREQ(filterName(FileKind::KeyMappings, 0), "Scala keyboard mappings (.kbm)");
}

TEST_F(FileChooserModelTest, ListsFoldersFirstThenTheFilesOfTheFilterWithoutRegardToCase) {
    struct Case {
        SampleFilter filter;
        std::vector<std::string> expected;
    };
    // The same five folder rows open each list, since a filter only touches files. AllCompatible
    // merges the other two lists in one order, which is why Snare.WAV stands between pad.AIFF and
    // Zap.aiff.
    const Case cases[] = {
        {SampleFilter::AllCompatible,
         {"/..", "/ambient", "/Drums", "/Empty", "/linked", "alias.wav", "bell.aif", "kick.wav", "pad.AIFF", "Snare.WAV",
          "Zap.aiff"}},
        {SampleFilter::Wave, {"/..", "/ambient", "/Drums", "/Empty", "/linked", "alias.wav", "kick.wav", "Snare.WAV"}},
        {SampleFilter::Aiff, {"/..", "/ambient", "/Drums", "/Empty", "/linked", "bell.aif", "pad.AIFF", "Zap.aiff"}},
    };
    model_.start((temp_ / "").c_str(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(filterName(FileKind::Samples, int(c.filter)));
        model_.setFilter(c.filter);
        EXPECT_EQ(model_.filter(), c.filter);
        EXPECT_EQ(names(model_), c.expected);
    }
    EXPECT_STREQ(filterName(FileKind::Samples, int(SampleFilter::AllCompatible)), "All compatible samples (.wav .aif .aiff)");
    EXPECT_STREQ(filterName(FileKind::Samples, int(SampleFilter::Wave)), "Wave files (.wav)");
    EXPECT_STREQ(filterName(FileKind::Samples, int(SampleFilter::Aiff)), "Aiff files (.aif .aiff)");
    EXPECT_TRUE(hook_.paths.empty());
}

// The folder comes from the entry path if it exists, else from home, and at last it is "/". A file
// is selected only if the resulting list holds it.
TEST_F(FileChooserModelTest, StartsInTheFolderOfTheEntryPathWithItsFileSelected) {
    struct Case {
        const char* what;
        std::string entry;
        std::string home;
        std::string folder;
        std::string selected;  // "" for none
    };
    const std::string home = temp_ / "Drums";
    // "linked/tom.wav" opens Drums, the link's target, unlike a link opened from the list, which
    // keeps its own name. "gone.wav" still has a folder to open, only no row to select;
    // "nowhere/kick.wav" has neither and falls back to home.
    const Case cases[] = {
        {"a listed file", temp_ / "Snare.WAV", home, temp_.path(), "Snare.WAV"},
        {"a file inside a linked folder", temp_ / "linked/tom.wav", home, temp_ / "Drums", "tom.wav"},
        {"a folder", temp_ / "ambient", home, temp_ / "ambient", ""},
        {"a missing file in a folder", temp_ / "gone.wav", home, temp_.path(), ""},
        {"a file the filter leaves out", temp_ / "notes.txt", home, temp_.path(), ""},
        {"a missing folder", temp_ / "nowhere/kick.wav", home, home, ""},
        {"empty", "", home, home, ""},
        {"nothing usable", temp_ / "nowhere/kick.wav", temp_ / "no home", "/", ""},
    };
    // One model serves all the cases, so each start has to replace the folder and the selection
    // left by the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model_.start(c.entry.c_str(), c.home.c_str());
        EXPECT_EQ(model_.folder(), c.folder);
        EXPECT_EQ(model_.selected(), c.selected.empty() ? -1 : indexOf(model_, c.selected));
        if (!c.selected.empty()) {
            EXPECT_EQ(model_.fullPath(model_.selected()), c.folder + "/" + c.selected);
        }
    }
    // The first two cases selected a file inside start, yet no path was reported: opening is
    // silent.
    EXPECT_TRUE(hook_.paths.empty());

    // A path relative to the working folder.
    test::ScopedWorkingFolder inside(temp_.path());
    model_.start("ambient/air.aif", nullptr);
    EXPECT_EQ(model_.folder(), temp_ / "ambient");
    EXPECT_EQ(model_.selected(), indexOf(model_, "air.aif"));
}

// The rows are 0 "..", 1 to 4 the folders, 5 alias.wav, 6 bell.aif, 7 kick.wav, 8 pad.AIFF, 9
// Snare.WAV and 10 Zap.aiff. start selects row 7 without a report.
TEST_F(FileChooserModelTest, TheHookHearsEachNewlySelectedFileButNoFolder) {
    model_.start((temp_ / "kick.wav").c_str(), nullptr);
    const int kick = indexOf(model_, "kick.wav");
    model_.select(kick);                            // already selected
    model_.select(indexOf(model_, "bell.aif"));     // file
    model_.select(indexOf(model_, "Drums"));        // folder
    model_.select(indexOf(model_, "bell.aif"));     // file again after the folder
    model_.moveSelection(1);                        // the next row: kick.wav
    model_.moveSelection(100);                      // clamped to the last row
    model_.moveSelection(100);                      // nowhere further
    model_.select(-1);
    model_.moveSelection(-1);                       // from nothing upwards: the last row
    // Nine calls give five reports: row 6 twice, as Drums came in between, then 7, then 10
    // (clamped from 107), and 10 again because the selection had been cleared. The row already
    // selected, the folder and -1 report nothing.
    EXPECT_EQ(hook_.paths, (std::vector<std::string>{temp_ / "bell.aif", temp_ / "bell.aif", temp_ / "kick.wav",
                                                     temp_ / "Zap.aiff", temp_ / "Zap.aiff"}));
    // Clamped at the other end, from 10 - 100 to row 0, a folder, so the count stays at five.
    model_.moveSelection(-100);
    EXPECT_EQ(model_.selected(), 0);  // ".."
    EXPECT_EQ(hook_.paths.size(), 5u);
}

// Activating ".." and calling goUp both lead to the parent and select the folder just left, so the
// user keeps their place.
TEST_F(FileChooserModelTest, FoldersOpenAndTheParentComesBackWithTheFolderSelected) {
    model_.start((temp_ / "").c_str(), nullptr);
    EXPECT_EQ(model_.activate(indexOf(model_, "linked")), FileChooserModel::Activation::Navigated);
    EXPECT_EQ(model_.folder(), temp_ / "linked");  // the way the user went, not the link's target
    EXPECT_EQ(names(model_), (std::vector<std::string>{"/..", "tom.wav"}));
    EXPECT_EQ(model_.selected(), -1);

    EXPECT_EQ(model_.activate(0), FileChooserModel::Activation::Navigated);  // ".."
    EXPECT_EQ(model_.folder(), temp_.path());
    EXPECT_EQ(model_.selected(), indexOf(model_, "linked"));

    ASSERT_TRUE(model_.goUp());
    EXPECT_EQ(model_.folder(), std::filesystem::path(temp_.path()).parent_path().string());
    // goUp has selected the temporary folder in its parent's list, so selected() is a real row and
    // can serve as an index.
    EXPECT_EQ(model_.entries()[size_t(model_.selected())].name, std::filesystem::path(temp_.path()).filename());

    model_.start("/", nullptr);
    EXPECT_EQ(model_.folder(), "/");
    // The root has no parent: goUp fails and there is no ".." row, so row 0 is an ordinary entry.
    EXPECT_FALSE(model_.goUp());
    ASSERT_FALSE(model_.entries().empty());
    EXPECT_NE(model_.entries()[0].name, "..");
    EXPECT_TRUE(hook_.paths.empty());
}

TEST_F(FileChooserModelTest, OnlyAnExistingRegularFileCanBeChosen) {
    model_.start((temp_ / "kick.wav").c_str(), nullptr);
    EXPECT_EQ(model_.activate(-1), FileChooserModel::Activation::Nothing);
    EXPECT_EQ(model_.activate(int(model_.entries().size())), FileChooserModel::Activation::Nothing);

    // Gone since it was listed.
    std::filesystem::remove(temp_ / "bell.aif");
    // The list dates from the time of opening, so indexOf still finds bell.aif. activate looks at
    // the disk again before it chooses anything.
    EXPECT_EQ(model_.activate(indexOf(model_, "bell.aif")), FileChooserModel::Activation::Nothing);
    EXPECT_EQ(model_.chosenPath(), "");
    // A folder gone since: the list is brought up to date.
    std::filesystem::remove(temp_ / "Empty");
    // Navigated although the folder stays the same: the list was read anew, so row numbers fetched
    // earlier may no longer fit.
    EXPECT_EQ(model_.activate(indexOf(model_, "Empty")), FileChooserModel::Activation::Navigated);
    EXPECT_EQ(model_.folder(), temp_.path());
    EXPECT_EQ(indexOf(model_, "Empty"), -1);

    model_.select(indexOf(model_, "alias.wav"));
    // A link to a regular file can be chosen, and the path keeps the link's own name.
    EXPECT_EQ(model_.activateSelected(), FileChooserModel::Activation::Chosen);
    EXPECT_EQ(model_.chosenPath(), temp_ / "alias.wav");
}

// The selection follows the name, not the row: bell.aif is row 6 among all samples but row 5 under
// Aiff, where alias.wav is gone. Wave leaves it out, which clears the selection.
TEST_F(FileChooserModelTest, TheSelectionSurvivesAFilterThatStillListsIt) {
    model_.start((temp_ / "bell.aif").c_str(), nullptr);
    model_.setFilter(SampleFilter::Aiff);
    EXPECT_EQ(model_.selected(), indexOf(model_, "bell.aif"));
    model_.setFilter(SampleFilter::Wave);
    EXPECT_EQ(model_.selected(), -1);
    EXPECT_TRUE(hook_.paths.empty());
}

TEST_F(FileChooserModelTest, AnUnreadableFolderListsOnlyItsParent) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    const std::string locked = temp_ / "Drums";
    chmod(locked.c_str(), 0);
    model_.start((locked + "/tom.wav").c_str(), nullptr);
    // start has already taken the list, so giving the rights back does not alter it and lets the
    // folder be cleared away later.
    chmod(locked.c_str(), 0755);
    EXPECT_EQ(model_.folder(), locked);
    EXPECT_EQ(names(model_), (std::vector<std::string>{"/.."}));
    EXPECT_EQ(model_.selected(), -1);
}

// One text per place, such as "recent Empty=/tmp/x/Empty", compares order, label, folder and the
// recent flag at once.
std::vector<std::string> placeLabels(const FileChooserModel& model) {
    std::vector<std::string> result;
    for (const FileChooserPlace& place : model.places())
        result.push_back((place.recent ? "recent " : "") + place.label + "=" + place.folder);
    return result;
}

TEST_F(FileChooserModelTest, WithoutASampleItStartsInTheLastUsedFolderThatStillExists) {
    struct Case {
        const char* what;
        std::string entry;
        std::vector<std::string> recent;
        std::string folder;
    };
    const std::string home = temp_ / "Empty";
    // The sample's folder is tried first, then the recent folders in order, then home. Home is
    // "Empty", which no case names as recent, so a fallback to it cannot be mistaken for a
    // remembered folder.
    const Case cases[] = {
        {"the last used folder", "", {temp_ / "ambient", temp_ / "Drums"}, temp_ / "ambient"},
        {"the last one is gone", "", {temp_ / "gone", temp_ / "Drums"}, temp_ / "Drums"},
        {"all are gone", "", {temp_ / "gone"}, home},
        {"a recent folder that is a file", "", {temp_ / "kick.wav"}, home},
        {"the sample's folder comes first", temp_ / "Drums/tom.wav", {temp_ / "ambient"}, temp_ / "Drums"},
        {"a sample whose folder is gone", temp_ / "gone/tom.wav", {temp_ / "ambient"}, temp_ / "ambient"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileChooserSurroundings surroundings;
        surroundings.home = home;
        surroundings.recentFolders = c.recent;
        model_.start(c.entry.c_str(), surroundings);
        EXPECT_EQ(model_.folder(), c.folder);
    }
}

TEST_F(FileChooserModelTest, PlacesAreHomeDesktopMusicTheSampleFolderAndRecentOnesThatExistEachOnce) {
    FileChooserSurroundings surroundings;
    surroundings.home = temp_.path();
    surroundings.desktop = temp_ / "no desktop";
    surroundings.music = temp_ / "ambient/";
    // Only Empty remains of these five: "gone" is missing, "linked" is Drums again, and the last
    // two repeat Home and Music. Music was given as "ambient/", so a closing slash does not make a
    // different folder.
    surroundings.recentFolders = {temp_ / "Empty", temp_ / "gone", temp_ / "linked", temp_.path(), temp_ / "ambient"};
    model_.start((temp_ / "Drums/tom.wav").c_str(), surroundings);
    // The linked folder is the sample's folder under another name.
    EXPECT_EQ(placeLabels(model_), (std::vector<std::string>{"Home=" + temp_.path(),
                                                             "Music=" + (temp_ / "ambient"),
                                                             "Sample folder=" + (temp_ / "Drums"),
                                                             "recent Empty=" + (temp_ / "Empty")}));
    EXPECT_EQ(model_.currentPlace(), 2);

    EXPECT_EQ(model_.openPlace(1), FileChooserModel::Activation::Navigated);
    EXPECT_EQ(model_.folder(), temp_ / "ambient");
    EXPECT_EQ(model_.currentPlace(), 1);
    EXPECT_EQ(model_.selected(), -1);
    EXPECT_EQ(model_.openPlace(4), FileChooserModel::Activation::Nothing);  // no such place
    // A place removed while the dialog is open.
    std::filesystem::remove(temp_ / "Empty");
    // Unlike a vanished folder in the list, a vanished place gives Nothing and leaves the current
    // folder open.
    EXPECT_EQ(model_.openPlace(3), FileChooserModel::Activation::Nothing);
    EXPECT_EQ(model_.folder(), temp_ / "ambient");
    EXPECT_TRUE(hook_.paths.empty());
}

TEST_F(FileChooserModelTest, ATypedFolderIsOpenedAndATypedFileIsChosen) {
    using Activation = FileChooserModel::Activation;
    struct Case {
        const char* what;
        std::string typed;
        Activation result;
        std::string folder;  // afterwards
        std::string chosen;  // "" for none
    };
    const std::string top = temp_.path(), drums = temp_ / "Drums";
    // All cases but "ambient" start in Drums, so "./../ambient/./air.aif" steps up, enters ambient
    // and loses its dots. A chosen file leaves the current folder as it was, the filter has no say
    // over typed names, and ".." at the root stays at "/".
    const Case cases[] = {
        {"a sub-folder", "ambient", Activation::Navigated, top + "/ambient", ""},
        {"the parent, relative", "../Drums/", Activation::Navigated, drums, ""},
        {"an absolute folder through a link", top + "/linked", Activation::Navigated, drums, ""},
        {"a file in the current folder", "tom.wav", Activation::Chosen, drums, drums + "/tom.wav"},
        {"a file elsewhere, with dots", "./../ambient/./air.aif", Activation::Chosen, drums, top + "/ambient/air.aif"},
        {"a file the filter leaves out", top + "/notes.txt", Activation::Chosen, drums, top + "/notes.txt"},
        {"a missing name", "snare.wav", Activation::Nothing, drums, ""},
        {"a missing folder", top + "/gone/", Activation::Nothing, drums, ""},
        {"the home folder", "~", Activation::Navigated, top, ""},
        {"below the home folder", "~/Drums", Activation::Navigated, drums, ""},
        {"nothing", "", Activation::Nothing, drums, ""},
        {"above the root", "/../..", Activation::Navigated, "/", ""},
    };
    FileChooserSurroundings surroundings;
    surroundings.home = top;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh model for each case, so that a path chosen in one cannot show up in the next.
        FileChooserModel model(&hook_);
        model.start((c.typed == "ambient" ? top : drums).c_str(), surroundings);
        EXPECT_EQ(model.takeTyped(c.typed), c.result);
        EXPECT_EQ(model.folder(), c.folder);
        EXPECT_EQ(model.chosenPath(), c.chosen);
    }
    EXPECT_TRUE(hook_.paths.empty());
}

}  // namespace
}  // namespace velmora::linux_platform
