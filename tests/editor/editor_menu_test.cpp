// The editor's menu, headless on the scripted platform: the click on the panel's name, the
// entries, library sounds, preset files in and out, the manual, About and Escape.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/params/catalogue/row_catalogue.h"
#include "core/params/programs/preset_file.h"
#include "core/params/programs/sound_library.h"
#include "editor/logo_area.h"
#include "editor/synth_editor.h"
#include "editor/toolkit/png_file.h"
#include "editor/toolkit/popup_menu.h"
#include "tests/support/host_preset_file.h"
#include "tests/editor/menu_test_fixture.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

using Bytes = std::vector<unsigned char>;
using namespace rowlocal;

// Runs the menu from click to effect: the entry is found by its title and clicked, and the test
// then looks at the programs, the scripted files, the dialogs and messages shown, and the host's
// record. A dialog's answer has to be queued before the entry that opens it is chosen. The lists
// of dialogs and messages grow through a test, so checks use an index or a count taken before. A
// pointer to the open menu is used only until an entry is chosen.
class EditorMenuTest : public MenuTest {
protected:
    // Opens the logo menu and chooses the entry of this title at the top level.
    void choose(const char* title) {
        gui::CPopupMenu* m = openLogoMenu();
        // A failed assertion leaves only this helper and not the test that called it, so the test
        // goes on to its own checks.
        ASSERT_NE(m, nullptr);
        const int index = m->menuAt(0).find(title);
        ASSERT_GE(index, 0) << title;
        click(centre(m->entryRect(0, index)));
        // Choosing an entry must also close the menu, otherwise the next click would land in it.
        EXPECT_FALSE(frame().hasPopup());
    }
    // Builds a preset file in memory from a new record. Only row 1's frequency and the name are
    // changed, and a test can recognise a load by these two.
    Bytes programFile(float cutoff, const char* name) {
        ProgramRecord r;
        r.setNew();
        r.valueOf(rowParamIndex(0, kFrequency)) = cutoff;
        // A name too long for the record is cut to fit and still ends with a zero.
        snprintf(r.name, sizeof r.name, "%s", name);
        Bytes b(kProgramFileSize);
        writeProgramFile(b.data(), r);
        return b;
    }
};

TEST_F(EditorMenuTest, TheNameOnThePanelOpensTheMenuWithItsEntries) {
    // The name has no control under it: a click there reaches only the menu.
    for (int i = 0; i < kNumParams; ++i)
        if (gui::CControl* c = editor().control(i); c && frame().contains(c))
            EXPECT_TRUE(c->getViewSize().intersect(LogoArea::kRect).empty()) << "parameter " << i;
    gui::CPopupMenu* m = openLogoMenu();
    ASSERT_NE(m, nullptr);
    std::vector<std::string> titles;
    // Separators have no title to compare and are left out, so the list below fixes the order of
    // the entries but not the grouping.
    for (int i = 0; i < m->menuAt(0).count(); ++i)
        if (!m->menuAt(0).entry(i).separator) titles.push_back(m->menuAt(0).entry(i).title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Library", "Load preset…", "Save preset…", "Load bank…", "Save bank…",
                                                "Reset controllers to the factory map", "Sustain pedal holds notes",
                                                "Tuning", "Zoom", "Open manual", "About"}));
    // Library ▸ category ▸ sound, every sound once, under its category.
    const gui::CMenu& library = *m->menuAt(0).entry(0).submenu;
    // The count runs on across the categories without a reset. The menu must therefore list the
    // sounds in the library's own order, category after category.
    int sounds = 0;
    for (int c = 0; c < libraryCategoryCount(); ++c) {
        // Stops before entry(c) is read if the menu has fewer entries than the library has
        // categories.
        ASSERT_LT(c, library.count());
        EXPECT_EQ(library.entry(c).title, libraryCategory(c));
        for (int s = 0; s < library.entry(c).submenu->count(); ++s, ++sounds)
            EXPECT_STREQ(library.entry(c).submenu->entry(s).title.c_str(), librarySound(sounds).name);
    }
    EXPECT_EQ(sounds, librarySoundCount());
    // Escape from the host closes it; without a menu the key is not taken.
    EXPECT_EQ(dispatch(vst::effEditKeyDown, 0, 6), 1);
    EXPECT_FALSE(frame().hasPopup());
    // An answer of 0 tells the host that the editor did not use the key.
    EXPECT_EQ(dispatch(vst::effEditKeyDown, 0, 6), 0);
}

TEST_F(EditorMenuTest, ALibrarySoundLoadsIntoTheCurrentProgram) {
    if (librarySoundCount() == 0) GTEST_SKIP() << "the library has no sounds in this build";
    // A program other than the first, so a sound loaded into a fixed slot would be noticed.
    synth->setProgram(6);
    gui::CPopupMenu* m = openLogoMenu();
    ASSERT_NE(m, nullptr);
    click(centre(m->entryRect(0, 0)));  // Library
    ASSERT_EQ(m->levels(), 2);
    // Moving onto a category without a button opens its submenu as the third level; no click is
    // needed.
    frame().onMouseMoved({centre(m->entryRect(1, 0)), 0});  // its first category
    ASSERT_EQ(m->levels(), 3);
    click(centre(m->entryRect(2, 0)));
    ProgramRecord expected;
    // The same sound is loaded straight into a record, which gives the values to expect without
    // going through the menu.
    loadLibrarySound(librarySound(0), expected);
    EXPECT_EQ(synth->getProgram(), 6);
    EXPECT_STREQ(synth->program(6).name, librarySound(0).name);
    // The comparison starts at kGlobalFirst and so leaves out the keys of the keyboard, such as
    // index 0.
    for (int i = kGlobalFirst; i < kNumParams; ++i) ASSERT_EQ(synth->getParameter(i), expected.valueOf(i)) << i;
    // One update for the whole sound, not one for each parameter that changed.
    EXPECT_EQ(hostRecord().updateDisplay, 1);
}

TEST_F(EditorMenuTest, LoadPresetReplacesTheCurrentProgramAndTellsTheHost) {
    synth->setProgram(3);
    services.setFile("/songs/bright.fxp", programFile(0.25f, "Bright"));
    // The choice is queued first because the dialog is answered while the entry is being handled.
    services.queuePresetDialog("/songs/bright.fxp");
    choose("Load preset…");
    ASSERT_EQ(services.shownPresetDialogs().size(), 1u);
    EXPECT_EQ(services.shownPresetDialogs()[0].mode, FileDialogMode::Open);
    EXPECT_EQ(services.shownPresetDialogs()[0].kind, PresetFileKind::Program);
    EXPECT_EQ(synth->getParameter(rowParamIndex(0, kFrequency)), 0.25f);
    EXPECT_STREQ(synth->program(3).name, "Bright");
    EXPECT_EQ(hostRecord().updateDisplay, 1);
    EXPECT_TRUE(services.shownMessages().empty());
    // The next dialog starts at the file loaded last.
    choose("Load preset…");
    // No answer was queued for this second dialog; only the path it was opened with matters here.
    EXPECT_EQ(services.shownPresetDialogs()[1].initialPath, "/songs/bright.fxp");
}

TEST_F(EditorMenuTest, ARefusedFileChangesNothingAndSaysWhy) {
    Bytes other = programFile(0.25f, "Other");
    // In a VST preset file the four bytes from offset 16 hold the plug-in's ID. The rest of the
    // file stays as written, so the ID alone is the reason to refuse it.
    memcpy(&other[16], "AmSy", 4);
    services.setFile("/songs/other.fxp", other);
    services.setFile("/songs/amsynth.bank", Bytes{'a', 'm', 'S', 'y', 'n', 't', 'h', '\n'});
    struct Case {
        const char* entry;
        const char* path;
        const char* says;
    } cases[] = {
        {"Load preset…", "/songs/other.fxp", "another plug-in"},
        {"Load bank…", "/songs/amsynth.bank", "not a VST bank file"},
        {"Load bank…", "/songs/missing.fxb", "Could not read /songs/missing.fxb"},
    };
    const float before = synth->getParameter(rowParamIndex(0, kFrequency));
    for (const Case& c : cases) {
        // Messages of earlier cases stay in the list, so each case checks that exactly one was
        // added.
        const size_t shown = services.shownMessages().size();
        services.queuePresetDialog(c.path);
        choose(c.entry);
        ASSERT_EQ(services.shownMessages().size(), shown + 1) << c.path;
        EXPECT_NE(services.shownMessages().back().text.find(c.says), std::string::npos) << services.shownMessages().back().text;
    }
    // All three refusals are behind us here: value, program name and host display must be as they
    // were before the first.
    EXPECT_EQ(synth->getParameter(rowParamIndex(0, kFrequency)), before);
    EXPECT_STREQ(synth->program(0).name, "Velmo");
    EXPECT_EQ(hostRecord().updateDisplay, 0);
}

TEST_F(EditorMenuTest, SavedPresetAndBankLoadIntoAnotherInstance) {
    synth->setProgram(2);
    synth->setParameter(rowParamIndex(1, kFrequency), 0.125f);  // live, not stored yet
    synth->setProgramName("Saved");
    services.queuePresetDialog("/out/one.fxp");
    choose("Save preset…");
    services.queuePresetDialog("/out/all.fxb");
    choose("Save bank…");
    ASSERT_EQ(services.file("/out/one.fxp").size(), kProgramFileSize);
    ASSERT_EQ(services.file("/out/all.fxb").size(), kMaxPresetFileSize);
    EXPECT_EQ(services.shownPresetDialogs()[0].mode, FileDialogMode::Save);
    EXPECT_EQ(services.shownPresetDialogs()[1].kind, PresetFileKind::Bank);

    // A second instance with no editor, so the files alone carry the sound across.
    SynthEffect other(recordingHost, services);
    // The preset was saved from program 2 and is loaded while 9 is current; it must land in the
    // current program.
    other.setProgram(9);
    const Bytes one = services.file("/out/one.fxp");
    char why[160] = "";
    ASSERT_TRUE(other.loadPresetFile(one.data(), one.size(), PresetKind::Program, why, sizeof why)) << why;
    EXPECT_EQ(other.getParameter(rowParamIndex(1, kFrequency)), 0.125f);
    EXPECT_STREQ(other.program(9).name, "Saved");
    const Bytes all = services.file("/out/all.fxb");
    ASSERT_TRUE(other.loadPresetFile(all.data(), all.size(), PresetKind::Bank, why, sizeof why)) << why;
    for (int p = 0; p < kNumPrograms; ++p) {
        ProgramRecord mine;
        // Program 2 is current and holds the live edit, which program(2) may not have yet.
        // currentRecord gives the values as they were saved.
        if (p == 2)
            synth->currentRecord(mine);
        else
            mine = synth->program(p);
        // Compares the bytes of the values, so even a difference too small for a tolerance would
        // show.
        EXPECT_EQ(memcmp(mine.values, other.program(p).values, sizeof mine.values), 0) << "program " << p;
        EXPECT_STREQ(mine.name, other.program(p).name);
    }
    // A write that fails says so.
    services.setFailWrites(true);
    services.queuePresetDialog("/out/two.fxp");
    choose("Save preset…");
    // A failed write must leave no file behind as well as show the message.
    EXPECT_FALSE(services.hasFile("/out/two.fxp"));
    ASSERT_FALSE(services.shownMessages().empty());
    EXPECT_NE(services.shownMessages().back().text.find("Could not save /out/two.fxp"), std::string::npos);
}

// A host's own "save preset" and "save bank" write the plug-in's chunk; the menu loads them.
TEST_F(EditorMenuTest, PresetsAndBanksAHostSavedLoadThroughTheMenu) {
    // Wraps the chunk in a file as a host would. The VST flag asks for a single preset, hence the
    // negation of bank. The chunk's memory belongs to the plug-in, so it is copied at once, before
    // another getChunk call can reuse it.
    auto hostSaved = [&](bool bank) {
        void* data = nullptr;
        const int32_t size = synth->getChunk(&data, !bank);
        return hostPresetFile(Bytes(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size), bank);
    };
    synth->setProgram(2);
    synth->setParameter(rowParamIndex(1, kFrequency), 0.125f);
    synth->setProgramName("Host kept");
    services.setFile("/songs/host.fxp", hostSaved(false));
    ProgramRecord saved[kNumPrograms];
    for (int p = 0; p < kNumPrograms; ++p) saved[p] = synth->program(p);
    // Replaces the copy of program 2 with its live state, since the edit and the name above were
    // made on the current program.
    synth->currentRecord(saved[2]);
    services.setFile("/songs/host.fxb", hostSaved(true));
    Bytes damaged = hostSaved(false);
    // The header of a preset file with a chunk takes 60 bytes, so this changes the first byte of
    // the data and leaves the header whole.
    damaged[60] = 'X';
    services.setFile("/songs/damaged.fxp", damaged);

    synth->setProgram(7);
    services.queuePresetDialog("/songs/host.fxp");
    choose("Load preset…");
    EXPECT_TRUE(services.shownMessages().empty());
    EXPECT_EQ(synth->getParameter(rowParamIndex(1, kFrequency)), 0.125f);
    EXPECT_STREQ(synth->program(7).name, "Host kept");

    // Every name is overwritten first, so the names compared below can only have come back from
    // the bank file.
    for (int p = 0; p < kNumPrograms; ++p) synth->setProgramNameIndexed(p, "other");
    services.queuePresetDialog("/songs/host.fxb");
    choose("Load bank…");
    EXPECT_TRUE(services.shownMessages().empty());
    EXPECT_EQ(synth->getProgram(), 7);  // the current program stays current, as with any bank file
    for (int p = 0; p < kNumPrograms; ++p) {
        EXPECT_EQ(memcmp(saved[p].values, synth->program(p).values, sizeof saved[p].values), 0) << "program " << p;
        EXPECT_STREQ(saved[p].name, synth->program(p).name);
    }

    const ProgramRecord before = synth->program(7);
    services.queuePresetDialog("/songs/damaged.fxp");
    choose("Load preset…");
    ASSERT_EQ(services.shownMessages().size(), 1u);
    EXPECT_NE(services.shownMessages().back().text.find("data block is damaged"), std::string::npos)
        << services.shownMessages().back().text;
    // The damaged file must leave the program as the bank load left it, with no part of the data
    // taken over.
    EXPECT_EQ(memcmp(before.values, synth->program(7).values, sizeof before.values), 0);
}

// Zoom ▸ 100 % / 150 % / 200 %, a radio group on the current zoom; the menu itself is drawn in
// the zoomed frame and takes the pointer there.
TEST_F(EditorMenuTest, ZoomChoosesTheEditorsSizeAndKeepsIt) {
    // Each round opens the menu at the zoom chosen in the round before, so the menu is also used
    // at 200 and 150 percent.
    for (int percent : {200, 150, 100}) {
        // Doubling keeps 150 percent a whole number: the factors are 2, 3 and 4 for 100, 150 and
        // 200. At 150 a frame x of 101 becomes 101 * 3 / 2 = 151 in the window.
        const int factor2 = frame().scale().percent * 2 / 100;  // window pixels per two frame pixels
        auto windowPoint = [&](gui::CPoint p) { return gui::CPoint{p.x * factor2 / 2, p.y * factor2 / 2}; };
        frame().onMouseDown({windowPoint(centre(LogoArea::kRect)), gui::kLButton});
        frame().onMouseUp({windowPoint(centre(LogoArea::kRect)), 0});
        gui::CPopupMenu* m = menu();
        ASSERT_NE(m, nullptr);
        const int zoom = m->menuAt(0).find("Zoom");
        ASSERT_GE(zoom, 0);
        frame().onMouseMoved({windowPoint(centre(m->entryRect(0, zoom))), 0});
        ASSERT_EQ(m->levels(), 2);
        const gui::CMenu& steps = m->menuAt(1);
        ASSERT_EQ(steps.count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(steps.entry(i).mark, gui::CMenu::Mark::Radio);
            // Exactly the entry whose title names the current zoom may be marked, for example "150
            // %" at 150.
            EXPECT_EQ(steps.entry(i).marked, steps.entry(i).title == std::to_string(editor().zoomPercent()) + " %");
        }
        const int chosen = steps.find(std::to_string(percent) + " %");
        ASSERT_GE(chosen, 0);
        // For a person to look at the menu at each zoom when VELMORA_TEST_PICTURES names a folder.
        if (const char* folder = std::getenv("VELMORA_TEST_PICTURES"))
            gui::writePng(std::string(folder) + "/menu-at-" + std::to_string(editor().zoomPercent()) + ".png",
                          frame().buffer());
        const gui::CPoint at = windowPoint(centre(m->entryRect(1, chosen)));
        frame().onMouseDown({at, gui::kLButton});
        frame().onMouseUp({at, 0});
        // The new size is checked after an idle, with the frame fetched again. The menu pointers
        // from before the click are not used any more.
        editor().idle();
        ASSERT_NE(editor().frame(), nullptr);
        EXPECT_EQ(frame().scale().percent, percent);
        EXPECT_EQ(frame().buffer().width(), gui::Scale{percent}.px(SynthEditor::kWidth));
        // The chosen zoom is also handed to the platform's settings, apart from the frame that is
        // open now.
        EXPECT_EQ(services.editorZoomSetting(), percent);
    }
}

TEST_F(EditorMenuTest, ManualAndAbout) {
    services.setInstallationFolder("/opt/velmora");
    services.addOpenableDocument("/opt/velmora/poo/VelmoraManual.htm");
    choose("Open manual");
    EXPECT_EQ(services.openedDocuments(), std::vector<std::string>{"/opt/velmora/poo/VelmoraManual.htm"});
    choose("About");
    // This is the first message of the test, which also shows that opening the manual succeeded
    // without one.
    ASSERT_EQ(services.shownMessages().size(), 1u);
    // The project's version, as the build gives it.
    EXPECT_EQ(services.shownMessages()[0].text.rfind("Velmora " VELMORA_PROJECT_VERSION "\n", 0), 0u);
    EXPECT_NE(services.shownMessages()[0].text.find("Morvex"), std::string::npos);
}

TEST_F(EditorMenuTest, AContextMenuOpensAtAPointInsideTheFrame) {
    auto m = std::make_unique<gui::CMenu>();
    int chosen = 0;
    m->add("Learn MIDI controller", [&] { chosen = 1; });
    m->add("CC 74", nullptr).enabled = false;
    // The point is close to the lower right corner, so a menu opened down and to the right of it
    // would leave the frame. The editor takes over the menu here, m is empty afterwards, and the
    // test goes on with the returned pointer.
    gui::CPopupMenu* shown = editor().openMenu(std::move(m), {640, 420});
    ASSERT_NE(shown, nullptr);
    EXPECT_LE(shown->box(0).right, SynthEditor::kWidth);
    EXPECT_LE(shown->box(0).bottom, SynthEditor::kHeight);
    // Clicks the enabled entry, whose action sets chosen through a reference to the local
    // variable.
    click(centre(shown->entryRect(0, 0)));
    EXPECT_EQ(chosen, 1);
}

}  // namespace
}  // namespace velmora::test
