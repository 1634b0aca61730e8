// A program saving its progress over and over, killed at random moments, and two
// programs saving into one folder at once: the file is always one whole version
// that was written, and the next start leaves nothing else in the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "tests/engine/ini_store_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::IniStore;
using engine::LoadResult;
using engine::WriteResult;
using engine::WriteStep;
using ini_testing::IniStoreTest;

constexpr const char* kStart = "; kept by hand\n[progress]\ncoins=1\nhscore0=0\n";
#if defined(__SANITIZE_ADDRESS__)
#define ZANDOO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANDOO_ASAN 1
#endif
#endif
// Under AddressSanitizer a fork copies the page tables of the sanitizer's shadow of
// this large test program (some 40 ms a fork, against a few in a plain build): there
// a tenth of the kills keeps the test to a few seconds.
#ifdef ZANDOO_ASAN
constexpr int kKills = 100;
#else
constexpr int kKills = 1000;
#endif
// A child stops by itself after so many writes, killed or not.
constexpr int kChildWrites = 40;
// After the child has said it saved 0 to this many times, it is killed within this
// many microseconds: a write takes two syncs, about a millisecond on a disk.
constexpr int kMaxWaitedWrites = 1;
constexpr int kMaxDelayMicroseconds = 1500;
constexpr std::uint32_t kSeed = 20250101;

// The n-th write of a saving program (from 1): the bank alone, then with the best
// score, then a trophy too, so the file changes length as well as content.
WriteResult nth_write(IniStore& store, int n, const std::string& key) {
    const double value = n * 37, best = n;
    switch (n % 3) {
        case 0: return store.write("progress", key, value);
        case 1: return store.write("progress", {{key, value}, {"hscore0", best}});
        default: return store.write("progress", {{key, value}, {"trophy" + std::to_string(n % 10), 1}});
    }
}

// The file after each of the writes from kStart (versions[0] is kStart itself):
// the same writes on a store whose every write stops before the disk.
std::vector<std::string> versions(const std::string& path, int writes, const std::string& key) {
    IniStoreTest::put_at(path, kStart);
    IniStore store(path);
    EXPECT_EQ(store.load(), LoadResult::Read);
    store.set_fault_hook([](WriteStep) { return false; });
    std::vector<std::string> all{store.contents()};
    for (int n = 1; n <= writes; ++n) {
        EXPECT_EQ(nth_write(store, n, key), WriteResult::Failed);
        all.push_back(store.contents());
    }
    return all;
}

void sleep_microseconds(long us) {
    timespec t{us / 1'000'000, (us % 1'000'000) * 1000};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// Reads one byte a saved write, as the child reports them; false at the end of the pipe.
bool next_report(int fd) {
    char c = 0;
    ssize_t n;
    do {
        n = ::read(fd, &c, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1;
}

void report_to(int fd) {
    const char c = 's';
    while (::write(fd, &c, 1) < 0 && errno == EINTR) {
    }
}

// A saving program: loads the file, says so, then writes kChildWrites times, saying
// each write that was saved. Exits 2 on anything unexpected.
[[noreturn]] void run_saver(const std::string& path, int report_fd, int go_fd, const std::string& key) {
    IniStore store(path);
    if (store.load() != LoadResult::Read) _exit(2);
    report_to(report_fd);
    if (go_fd >= 0 && !next_report(go_fd)) _exit(2);
    for (int n = 1; n <= kChildWrites; ++n) {
        if (nth_write(store, n, key) != WriteResult::Saved) _exit(2);
        report_to(report_fd);
    }
    _exit(0);
}

int index_of(const std::vector<std::string>& all, const std::string& bytes) {
    const auto it = std::find(all.begin(), all.end(), bytes);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

TEST_F(IniStoreTest, AProgramKilledAtRandomMomentsLeavesTheLastSavedFileOrTheOneUnderWay) {
    const std::vector<std::string> all = versions((dir_ / "scratch.ini").string(), kChildWrites, "coins");
    std::mt19937 draw(kSeed);
    int old_files = 0, new_files = 0, finished = 0, with_leftovers = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        put(kStart);
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe_fds[0]);
            run_saver(file_, pipe_fds[1], -1, "coins");
        }
        ::close(pipe_fds[1]);

        // Loaded, then saved `waited` times: then killed at a moment of chance.
        const int waited = std::uniform_int_distribution<int>(0, kMaxWaitedWrites)(draw);
        int saved = -1;
        while (saved < waited && next_report(pipe_fds[0])) ++saved;
        ASSERT_EQ(saved, waited) << "the child stopped before it was killed";
        sleep_microseconds(std::uniform_int_distribution<long>(0, kMaxDelayMicroseconds)(draw));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        while (next_report(pipe_fds[0])) ++saved;
        ::close(pipe_fds[0]);
        finished += WIFEXITED(status);

        // The file as the next start reads it: whole, and the last saved or the next.
        IniStore after(file_);
        ASSERT_EQ(after.load(), LoadResult::Read) << after.load_error();
        const int version = index_of(all, after.contents());
        ASSERT_GE(version, 0) << "a file that was never written: " << ::testing::PrintToString(after.contents());
        ASSERT_TRUE(version == saved || version == saved + 1)
            << "version " << version << " after " << saved << " saved writes";
        (version == saved ? old_files : new_files)++;

        // The next start clears what the killed write left, and only that.
        const std::size_t entries = folder_entries().size();
        with_leftovers += entries > 1;
        EXPECT_EQ(static_cast<std::size_t>(after.remove_stale_leftovers()), entries - 1);
        ASSERT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
        ASSERT_EQ(contents(), all[static_cast<std::size_t>(version)]);
    }
    RecordProperty("kills", kKills);
    RecordProperty("last_saved_file", old_files);
    RecordProperty("file_under_way", new_files);
    RecordProperty("leftovers_cleared", with_leftovers);
    std::cout << kKills - finished << " kills, " << finished << " children done first: " << old_files
              << " files as last saved, " << new_files << " as the write under way, " << with_leftovers
              << " with leftovers cleared at the next start\n";
}

TEST_F(IniStoreTest, TwoProgramsSavingIntoOneFolderNeverTearTheFile) {
    const std::vector<std::string> first = versions((dir_ / "scratch.ini").string(), kChildWrites, "coins");
    const std::vector<std::string> second = versions((dir_ / "scratch.ini").string(), kChildWrites, "runs");
    fs::remove(dir_ / "scratch.ini");
    put(kStart);

    struct Saver {
        pid_t pid = -1;
        int reports = -1, go = -1;
    };
    Saver savers[2];
    const char* const keys[] = {"coins", "runs"};
    for (int i = 0; i < 2; ++i) {
        int report[2], go[2];
        ASSERT_EQ(::pipe(report), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            ::close(go[1]);
            if (i == 1) {
                ::close(savers[0].reports);
                ::close(savers[0].go);
            }
            run_saver(file_, report[1], go[0], keys[i]);
        }
        ::close(report[1]);
        ::close(go[0]);
        savers[i] = {child, report[0], go[1]};
    }
    // Both have read the same file before either writes.
    for (const Saver& s : savers) ASSERT_TRUE(next_report(s.reports));
    for (const Saver& s : savers) report_to(s.go);

    // Reading while both write: every reading is one whole version of one of them.
    std::set<int> seen[2];
    int readings = 0;
    int running = 2;
    int statuses[2] = {0, 0};
    for (int bound = 0; running > 0 && bound < 1'000'000; ++bound) {
        IniStore reader(file_);
        ASSERT_EQ(reader.load(), LoadResult::Read) << reader.load_error();
        ++readings;
        const int a = index_of(first, reader.contents()), b = index_of(second, reader.contents());
        ASSERT_TRUE(a >= 0 || b >= 0) << "a torn file: " << ::testing::PrintToString(reader.contents());
        if (a > 0) seen[0].insert(a);
        if (b > 0) seen[1].insert(b);
        for (int i = 0; i < 2; ++i) {
            if (savers[i].pid > 0 && ::waitpid(savers[i].pid, &statuses[i], WNOHANG) == savers[i].pid) {
                savers[i].pid = -1;
                --running;
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (savers[i].pid > 0) ::waitpid(savers[i].pid, &statuses[i], 0);
        EXPECT_TRUE(WIFEXITED(statuses[i]) && WEXITSTATUS(statuses[i]) == 0) << "saver " << i << ": " << statuses[i];
        int saved = 0;
        while (next_report(savers[i].reports)) ++saved;
        EXPECT_EQ(saved, kChildWrites) << "saver " << i;
        ::close(savers[i].reports);
        ::close(savers[i].go);
    }
    // The last write wins whole, and whole writes leave nothing beside the file.
    EXPECT_TRUE(contents() == first.back() || contents() == second.back()) << ::testing::PrintToString(contents());
    EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
    std::cout << readings << " readings while two programs saved " << kChildWrites << " times each: "
              << seen[0].size() << " and " << seen[1].size() << " of their versions seen\n";
}

}  // namespace
