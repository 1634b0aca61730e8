// The progress file as the game uses it: what the player is told on standard
// error, what each write records, and progress that is never lost.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/report.h"
#include "game/shared/global.h"
#include "game/shared/progress.h"
#include "tests/engine/ini_store_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::IniStore;
using engine::WriteStep;
using game::Progress;

// Builds a file exactly one byte over the limit. The entries come first and are well formed, and
// the rest is padding with ';', so coins=900 or trophy3=1 showing up in a test would mean the
// refused file had been used after all.
std::string oversized() {
    std::string bytes = "[progress]\ncoins=900\ntrophy3=1\n";
    bytes += std::string(IniStore::kMaxFileBytes + 1 - bytes.size(), ';');
    return bytes;
}

class ProgressTest : public ini_testing::IniStoreTest {
protected:
    std::string dir() const { return dir_.string(); }
    // The lines the program would show, for a message text.
    static std::string line(const std::string& message) { return engine::report_program() + ": " + message + "\n"; }

    // Gains one entry per write, whether or not it reached the disk, so tests can check the saved
    // flag of each write in order.
    engine::FrameLog log;
};

TEST_F(ProgressTest, AnUnreadableFileIsToldOnceAndKeptAsideAtTheFirstWrite) {
    put(oversized());
    ::testing::internal::CaptureStderr();
    // Built after the capture starts, so anything printed during construction is counted too.
    Progress progress(dir(), log);
    game::Global g;
    progress.read_into(g);
    progress.write("coins", 12);
    progress.write("hscore0", 3);
    // Comparing the whole captured text, not searching in it, is what proves the message appears
    // once across the read and both writes.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              line("cannot read the progress file " + file_ + " (larger than 16 MiB): playing from a fresh start; "
                   "it will be kept as " + file_ + ".unread"));
    EXPECT_EQ(g.coins, 0);
    EXPECT_EQ(g.trophy[3], 0);
    EXPECT_EQ(contents_of(file_ + ".unread"), oversized());
    // Only the two written keys are here; nothing from the oversized file is merged in.
    EXPECT_EQ(contents(), "[progress]\ncoins=12\nhscore0=3\n");
    ASSERT_EQ(log.writes.size(), 2u);
    EXPECT_TRUE(log.writes[0].saved);
    EXPECT_TRUE(log.writes[1].saved);
}

TEST_F(ProgressTest, AnUnreadFileThatCannotBeMovedStopsEveryWriteAndIsToldOnce) {
    put(oversized());
    // Occupies every name the store may try: n = 0 gives ".unread", n = 1 gives ".unread.1", and
    // so on up to kMaxUnreadNames - 1.
    for (int n = 0; n < IniStore::kMaxUnreadNames; ++n)
        put_at(file_ + (n == 0 ? ".unread" : ".unread." + std::to_string(n)), "");
    ::testing::internal::CaptureStderr();
    Progress progress(dir(), log);
    for (int i = 0; i < 3; ++i) progress.write("coins", 10 + i);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              line("cannot read the progress file " + file_ +
                   " (larger than 16 MiB): playing from a fresh start; it will be kept where it is") +
                  line("cannot move the unread progress file " + file_ + " aside (every name up to " + file_ +
                       ".unread." + std::to_string(IniStore::kMaxUnreadNames - 1) +
                       " is taken): nothing will be saved in this launch"));
    EXPECT_EQ(contents(), oversized());
    ASSERT_EQ(log.writes.size(), 3u);
    for (const auto& w : log.writes) EXPECT_FALSE(w.saved);
    EXPECT_EQ(progress.read("coins"), 12) << "the game plays on from memory";
}

TEST_F(ProgressTest, AFailedWriteIsToldOnceAndTheNextWriteCarriesWhatItMissed) {
    put("[progress]\ncoins=40\n");
    Progress progress(dir(), log);
    bool failing = true;
    // Returning false makes that step fail. The flag is captured by reference, so the test can
    // switch the fault on and off between writes.
    progress.store().set_fault_hook([&](WriteStep step) { return !(failing && step == WriteStep::Sync); });

    ::testing::internal::CaptureStderr();
    progress.write("coins", 50);
    progress.write("hscore1", 9);
    EXPECT_TRUE(std::isnan(progress.stored("coins"))) << "the file's value is not known";
    failing = false;
    progress.write("trophy0", 1);
    failing = true;
    // Fails again after a successful save, yet the expected text still holds a single line for the
    // three failures.
    progress.write("coins", 60);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              line("cannot save the progress file " + file_ +
                   " (" + std::strerror(EIO) + "): playing on; the next save will try again"));

    ASSERT_EQ(log.writes.size(), 4u);
    EXPECT_FALSE(log.writes[0].saved);
    EXPECT_FALSE(log.writes[1].saved);
    EXPECT_TRUE(log.writes[2].saved);
    EXPECT_FALSE(log.writes[3].saved);
    // The third write also carried coins=50 and hscore1=9 from the two failed ones; 60 is absent
    // because the fourth write failed.
    EXPECT_EQ(contents(), "[progress]\ncoins=50\nhscore1=9\ntrophy0=1\n");
    EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});

    // Repeating the same value must still reach the file, although the game already holds 60 in
    // memory.
    failing = false;
    progress.write("coins", 60);
    EXPECT_EQ(progress.stored("coins"), 60);
}

TEST_F(ProgressTest, WithoutStorageNothingIsSavedOrTold) {
    ::testing::internal::CaptureStderr();
    Progress progress("", log);
    game::Global g;
    progress.read_into(g);
    progress.write("coins", 5);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(g.coins, 0);
    ASSERT_EQ(log.writes.size(), 1u);
    EXPECT_EQ(log.writes[0].key, "coins");
    EXPECT_EQ(log.writes[0].value, 5);
    EXPECT_FALSE(log.writes[0].saved);
}

TEST_F(ProgressTest, TheStartClearsWhatAKilledWriteLeftBehind) {
    put("[progress]\ncoins=7\n");
    // The write is cut short in a child process, so the parent survives to inspect the folder.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IniStore store(file_);
        store.load();
        store.set_fault_hook([](WriteStep step) {
            // _exit runs no destructors or exit handlers, so nothing gets a chance to tidy up, as
            // in a real kill.
            if (step == WriteStep::SyncDir) _exit(0);  // killed with a temporary and a backup on disk
            return true;
        });
        store.write("progress", "coins", 8);
        // Reached only if the hook never saw SyncDir; the status 1 then fails the parent's check.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Proves there are leftovers to clear; without it the check after the restart could pass
    // trivially.
    ASSERT_GT(folder_entries().size(), 1u);

    Progress progress(dir(), log);
    EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
    // 8, not 7: the new contents were already in place when the child stopped at SyncDir, and the
    // clean-up must not undo them.
    EXPECT_EQ(progress.read("coins"), 8);
}

}  // namespace
