// Loading, the entry call and unloading.
#include "tests/host/fake_plugin_fixture.h"

#include <ostream>
#include <string>

using vsthost::Plugin;

namespace {

struct BadBinary {
    const char* name;
    std::string path;
    std::string expectedError;  // a part of the error text
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is reported by
// its short name instead of a dump of the struct's bytes.
void PrintTo(const BadBinary& bad, std::ostream* out) { *out << bad.name; }

class LoadErrorTest : public ::testing::TestWithParam<BadBinary> {};

// A failed load must leave an object that can still be used: it has no effect, its getters answer
// zero or empty, and processReplacing refuses the block.
TEST_P(LoadErrorTest, FailsWithAClearError) {
    const BadBinary& bad = GetParam();
    Plugin plugin;
    EXPECT_FALSE(plugin.load(bad.path));
    EXPECT_FALSE(plugin.isLoaded());
    EXPECT_EQ(plugin.effect(), nullptr);
    EXPECT_NE(plugin.error().find(bad.expectedError), std::string::npos) << plugin.error();
    EXPECT_NE(plugin.error().find(bad.path), std::string::npos) << plugin.error();
    // Calls on a plug-in that failed to load are harmless no-ops.
    EXPECT_EQ(plugin.numParams(), 0);
    EXPECT_EQ(plugin.effectName(), "");
    plugin.start(48000.0, 64);
    vsthost::AudioBlock block(2, 2, 64);
    EXPECT_FALSE(plugin.processReplacing(block, 64));
}

// The last argument turns each row's name into the test's suffix, as in
// FailsWithAClearError/bad_magic. GoogleTest needs these to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Binaries, LoadErrorTest,
    ::testing::Values(
        BadBinary{"missing", "/nonexistent/velmora-no-such-plugin.so", "cannot load"},
        BadBinary{"not_a_library", CMAKE_LISTS_PATH, "cannot load"},
        BadBinary{"no_entry", ENTRY_NONE_PATH, "neither VSTPluginMain nor main"},
        BadBinary{"null_effect", ENTRY_NULL_PATH, "returned no effect"},
        BadBinary{"bad_magic", ENTRY_BAD_MAGIC_PATH, "bad effect magic 0x4e6f7065"}),
    [](const auto& info) { return std::string(info.param.name); });

// The id 'Main' shows which effect was loaded. A load that succeeds must also leave error() empty.
TEST(LoadTest, FallsBackToTheMainEntry) {
    Plugin plugin;
    ASSERT_TRUE(plugin.load(ENTRY_MAIN_ONLY_PATH)) << plugin.error();
    EXPECT_EQ(plugin.uniqueId(), vsthost::fourCC('M', 'a', 'i', 'n'));
    EXPECT_TRUE(plugin.error().empty());
}

}  // namespace

TEST_F(FakePluginTest, AnswersTheVersionAskedBeforeTheEffectExists) {
    EXPECT_EQ(state().hostVersionAtEntry, 2400);
    // Asked again with the effect known, through the registry.
    EXPECT_EQ(act(fake::kHostVersion), 2400);
}

// The counters add up over the whole test and are not reset between steps. Two starts give mainsOn
// 2; the restart and the destructor each suspend once, giving mainsOff 2.
TEST_F(FakePluginTest, StartSendsTheLifecycleInOrderAndTheDestructorUndoesIt) {
    plugin().start(48000.0, 256);
    EXPECT_EQ(state().opens, 1);
    EXPECT_FLOAT_EQ(state().sampleRate, 48000.0f);
    EXPECT_EQ(state().blockSize, 256);
    EXPECT_EQ(state().mainsOn, 1);
    EXPECT_EQ(state().startProcess, 1);
    EXPECT_TRUE(plugin().isResumed());

    // Restarting with other settings suspends first and does not reopen.
    plugin().start(44100.0, 128);
    EXPECT_EQ(state().opens, 1);
    EXPECT_EQ(state().stopProcess, 1);
    EXPECT_EQ(state().mainsOff, 1);
    EXPECT_FLOAT_EQ(state().sampleRate, 44100.0f);
    EXPECT_EQ(state().blockSize, 128);
    EXPECT_EQ(state().mainsOn, 2);

    // The counters are read after the plug-in object is gone, so they have to outlive it.
    destroyPlugin();
    EXPECT_EQ(state().stopProcess, 2);
    EXPECT_EQ(state().mainsOff, 2);
    EXPECT_EQ(state().closes, 1);
}

// Without start() there is nothing to suspend, hence mainsOff 0. The second unload must find
// nothing left to close.
TEST_F(FakePluginTest, UnloadClosesOnceEvenWithoutOpen) {
    plugin().unload();
    EXPECT_EQ(state().closes, 1);
    EXPECT_EQ(state().mainsOff, 0);
    EXPECT_FALSE(plugin().isLoaded());
    plugin().unload();
    EXPECT_EQ(state().closes, 1);
}

TEST_F(FakePluginTest, ReloadingClosesTheFirstInstance) {
    ASSERT_TRUE(plugin().load(FAKE_PLUGIN_PATH)) << plugin().error();
    EXPECT_EQ(state().closes, 1);
    EXPECT_TRUE(plugin().isLoaded());
}
