// What the audio thread locks when a host automates the sample parameters: nothing where
// nothing changes, never a lock it could wait for where something does, and never the row's
// lock held by another thread's file read.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/params/catalogue/row_catalogue.h"
#include "samples/sample_path.h"
#include "tests/samples/sample_file_builder.h"
#include "tests/support/lock_counter.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;
using namespace fixtures;

class AudioThreadLocksTest : public SynthTest {
protected:
    void SetUp() override {
        SynthTest::SetUp();
        synth->setSampleRate(44100.0f);
        synth->setBlockSize(kBlock);
        synth->resume();
    }

    std::string monoFile(const std::string& name, uint32_t frames) {
        return folder.write(name, waveFile(1, 44100, 16, waveSamples(16, std::vector<int32_t>(frames, 900))));
    }
    std::string stereoFile(const std::string& name, uint32_t frames) {
        return folder.write(name, waveFile(2, 44100, 16, waveSamples(16, std::vector<int32_t>(2 * frames, -900))));
    }
    void set(int row, int local, float value) { synth->setParameter(rowParamIndex(row, local), value); }
    float get(int row, int local) { return synth->getParameter(rowParamIndex(row, local)); }
    // Stores a path and writes the load point, as a song's restore does.
    void loadPoint(int row, const std::string& path) {
        writeStoredPath(synth->signal(row).values, path.c_str());
        set(row, kLoadPoint, 1.0f);
    }
    void block() {
        float left[kBlock], right[kBlock];
        float* outputs[2] = {left, right};
        synth->processReplacing(nullptr, outputs, kBlock);
    }
    // Runs f on a thread of its own that first renders a block, so that it is the audio thread.
    template <typename F>
    void onAudioThread(F&& f) {
        std::thread audio([&] {
            block();
            f();
        });
        audio.join();
    }

    static constexpr int kBlock = 64;
    TempFolder folder;
};

// A host that automates everything writes the signal views and load points again and again
// with the values they already hold: a loaded mono sample with a loop, the right channel of
// a stereo one, and an empty row.
TEST_F(AudioThreadLocksTest, UnchangedSignalViewsAndLoadPointsTakeNoLock) {
    for (bool editorOpen : {false, true}) {
        SCOPED_TRACE(editorOpen ? "editor open" : "editor closed");
        SetUp();
        if (editorOpen) ASSERT_TRUE(editorOf(*synth)->openHeadless());
        set(0, kSignalType, 1.0f);
        set(0, kLoopStart, 90.0f);
        set(0, kLoopEnd, 200.0f);
        loadPoint(0, monoFile("mono.wav", 3000));
        set(1, kSignalType, 1.0f);
        set(1, kChannel, 1.0f);
        loadPoint(1, stereoFile("stereo.wav", 2000));
        loadPoint(2, "");
        ASSERT_TRUE(synth->signal(0).sample.loaded);
        ASSERT_EQ(synth->signal(0).sample.loopFlag, 1);
        ASSERT_EQ(synth->signal(1).sample.keptChannel, 1);
        set(0, kSigWin, 77.0f);

        // A program change between two programs holding the same samples writes them too.
        // (A program's record takes the live values when it is left.)
        const int program = synth->getProgram();
        synth->setProgram(5);
        synth->setProgram(program);
        ASSERT_TRUE(synth->copyProgram(5));
        ASSERT_TRUE(synth->signal(0).sample.loaded);

        int locks = -1, tries = -1, programLocks = -1, programTries = -1;
        onAudioThread([&] {
            {
                LockWatch watch;
                for (int round = 0; round < 4; ++round) {
                    for (int row = 0; row < kNumRows; ++row)
                        for (int local : {kSigWin, kLoadPoint}) set(row, local, get(row, local));
                    block();
                }
                locks = watch.locks();
                tries = watch.tries();
            }
            LockWatch watch;
            synth->setProgram(5);
            synth->setProgram(program);
            programLocks = watch.locks();
            programTries = watch.tries();
        });
        EXPECT_EQ(locks, 0);
        EXPECT_EQ(tries, 0);
        EXPECT_EQ(programLocks, 0);
        EXPECT_EQ(programTries, 0);
        EXPECT_TRUE(synth->signal(0).sample.loaded);
        EXPECT_EQ(synth->signal(0).sample.loopFlag, 1);
        EXPECT_EQ(synth->signal(1).sample.keptChannel, 1);
        if (editorOpen) editorOf(*synth)->close();
        TearDown();
    }
}

// While another thread holds the row's lock (the editor drawing the signal view), a load
// point the audio thread must run only tries the lock and runs at the next block instead.
TEST_F(AudioThreadLocksTest, AChangeThatFindsTheLockTakenWaitsForTheNextBlock) {
    const std::string first = monoFile("first.wav", 1000), second = monoFile("second.wav", 2500);
    loadPoint(0, first);
    ASSERT_EQ(synth->signal(0).sample.slot.frameCount, 1000u);
    RowSample& sample = synth->signal(0).sample;

    std::atomic<bool> held{false}, release{false};
    std::thread gui([&] {
        std::lock_guard lock(sample.mutex);
        held = true;
        while (!release) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    int locks = -1;
    onAudioThread([&] {
        LockWatch watch;
        loadPoint(0, second);
        locks = watch.locks();
    });
    EXPECT_EQ(locks, 0);
    EXPECT_EQ(sample.slot.frameCount, 1000u) << "not loaded while the lock is taken";
    EXPECT_TRUE(sample.loadPointDeferred);
    release = true;
    gui.join();

    onAudioThread([] {});  // the next block
    EXPECT_FALSE(sample.loadPointDeferred);
    EXPECT_EQ(sample.slot.frameCount, 2500u);
    EXPECT_EQ(std::string(sample.path), second);
}

// A host's worker thread loads a sample through the load point; the fake platform holds the
// load in its file read. Meanwhile the row's lock is free, and the audio thread's automation
// of the same row (the same load point, the signal view, the loop markers) goes through
// without waiting. Released, the load publishes.
TEST_F(AudioThreadLocksTest, AFileReadHoldsNoLockTheAudioThreadCouldWaitFor) {
    const std::string path = monoFile("long.wav", 48000);
    set(0, kSignalType, 1.0f);
    onAudioThread([] {});
    RowSample& sample = synth->signal(0).sample;

    services.holdNextSampleRead();
    std::thread worker([&] { loadPoint(0, path); });
    services.waitForHeldSampleRead();

    EXPECT_TRUE(sample.mutex.try_lock()) << "the row's lock is free during the read";
    sample.mutex.unlock();
    int locks = -1;
    onAudioThread([&] {
        LockWatch watch;
        set(0, kLoadPoint, get(0, kLoadPoint));
        set(0, kSigWin, 90.0f);
        set(0, kLoopStart, 100.0f);
        set(0, kLoopEnd, 160.0f);
        locks = watch.locks();
    });
    EXPECT_EQ(locks, 0);
    EXPECT_FALSE(sample.loadPointDeferred);
    EXPECT_FALSE(sample.loaded) << "still reading";

    services.releaseSampleRead();
    worker.join();
    EXPECT_TRUE(sample.loaded);
    EXPECT_EQ(sample.slot.frameCount, 48000u);
    EXPECT_EQ(sample.loopFlag, 1) << "the markers set during the read";
}

}  // namespace
}  // namespace velmora::test
