// Progress the store could not read is never destroyed, and what killed writes
// left behind is cleared without touching a write still under way.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/ini_store_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::IniStore;
using engine::LoadResult;
using engine::WriteResult;
using engine::WriteStep;
using ini_testing::IniStoreTest;

constexpr const char* kNewFile = "[progress]\ncoins=5\n";

// What may stand at the path that the store cannot read.
struct UnreadCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;  // a part of load_error()
};

std::string oversized() {
    std::string bytes = "[progress]\ncoins=900\nhscore0=77\n";
    bytes += std::string(IniStore::kMaxFileBytes + 1 - bytes.size(), ';');
    return bytes;
}

const UnreadCase kUnreadCases[] = {
    {"larger_than_the_bound", [](const std::string& p) { IniStoreTest::put_at(p, oversized()); }, "16 MiB"},
    {"a_folder",
     [](const std::string& p) {
         fs::create_directory(p);
         IniStoreTest::put_at(p + "/inside", "kept");
     },
     "not a regular file"},
    {"a_pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
};

class UnreadableFile : public IniStoreTest, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(UnreadableFile, IsKeptAsideAtTheFirstWriteAndNeverOverwritten) {
    GetParam().make(file_);
    const auto type_before = fs::symlink_status(file_).type();
    const std::string bytes_before = fs::is_regular_file(file_) ? contents() : "";

    IniStore store(file_);
    ASSERT_EQ(store.load(), LoadResult::Unreadable);
    EXPECT_NE(store.load_error().find(GetParam().reason), std::string::npos) << store.load_error();
    EXPECT_EQ(store.read("progress", "coins", -1), -1) << "a fresh start";
    EXPECT_EQ(store.unread_name(), file_ + ".unread");
    EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"}) << "reading moves nothing";

    ASSERT_EQ(store.write("progress", "coins", 5), WriteResult::Saved);
    EXPECT_EQ(store.kept_as(), file_ + ".unread");
    EXPECT_EQ(folder_entries(), (std::set<std::string>{"ZND.ini", "ZND.ini.unread"}));
    EXPECT_EQ(contents(), kNewFile);
    const std::string aside = file_ + ".unread";
    EXPECT_EQ(fs::symlink_status(aside).type(), type_before);
    if (type_before == fs::file_type::regular) {
        EXPECT_EQ(contents_of(aside), bytes_before);
    }
    if (type_before == fs::file_type::directory) {
        EXPECT_EQ(contents_of(aside + "/inside"), "kept");
    }

    // Later writes go to the new file only.
    ASSERT_EQ(store.write("progress", "hscore0", 8), WriteResult::Saved);
    EXPECT_EQ(folder_entries(), (std::set<std::string>{"ZND.ini", "ZND.ini.unread"}));
    EXPECT_EQ(contents(), "[progress]\ncoins=5\nhscore0=8\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableFile, ::testing::ValuesIn(kUnreadCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A file the player may not read (copied in by another user, say). Root reads
// everything, so the store runs in a child as an ordinary user.
TEST_F(IniStoreTest, AFileWithoutReadPermissionIsKeptAside) {
    const std::string old_bytes = "[progress]\ncoins=31\n";
    put(old_bytes);
    ASSERT_EQ(::chmod(file_.c_str(), 0), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    constexpr uid_t kNobody = 65534;
    enum Exit { kOk = 0, kNoDrop = 3, kNotUnreadable = 4, kWrongReason = 5, kNotSaved = 6 };

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) _exit(kNoDrop);
        IniStore store(file_);
        if (store.load() != LoadResult::Unreadable) _exit(kNotUnreadable);
        if (store.load_error() != std::strerror(EACCES)) _exit(kWrongReason);
        if (store.write("progress", "coins", 5) != WriteResult::Saved) _exit(kNotSaved);
        _exit(kOk);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoDrop) GTEST_SKIP() << "cannot run as an ordinary user here";
    ASSERT_EQ(WEXITSTATUS(status), kOk);

    const std::string aside = file_ + ".unread";
    ASSERT_EQ(::chmod(aside.c_str(), 0600), 0);
    EXPECT_EQ(contents_of(aside), old_bytes);
    EXPECT_EQ(contents(), kNewFile);
}

TEST_F(IniStoreTest, AnUnreadFileTakesTheFirstFreeNumberedName) {
    put(oversized());
    put_at(file_ + ".unread", "first");
    put_at(file_ + ".unread.1", "second");
    put_at(file_ + ".unread.3", "fourth");
    IniStore store(file_);
    ASSERT_EQ(store.load(), LoadResult::Unreadable);
    EXPECT_EQ(store.unread_name(), file_ + ".unread.2");
    ASSERT_EQ(store.write("progress", "coins", 5), WriteResult::Saved);
    EXPECT_EQ(store.kept_as(), file_ + ".unread.2");
    EXPECT_EQ(contents_of(file_ + ".unread.2"), oversized());
    EXPECT_EQ(contents_of(file_ + ".unread"), "first");
    EXPECT_EQ(contents_of(file_ + ".unread.1"), "second");
    EXPECT_EQ(contents_of(file_ + ".unread.3"), "fourth");
    EXPECT_EQ(contents(), kNewFile);
}

TEST_F(IniStoreTest, AnUnreadFileThatCannotBeMovedHoldsEveryWrite) {
    put(oversized());
    for (int n = 0; n < IniStore::kMaxUnreadNames; ++n)
        put_at(file_ + (n == 0 ? ".unread" : ".unread." + std::to_string(n)), "");
    const std::set<std::string> before = folder_entries();

    IniStore store(file_);
    ASSERT_EQ(store.load(), LoadResult::Unreadable);
    EXPECT_EQ(store.unread_name(), "");
    EXPECT_EQ(store.write("progress", "coins", 5), WriteResult::Held);
    EXPECT_NE(store.write_error().find("taken"), std::string::npos) << store.write_error();
    // A name freed later does not undo the decision: this launch writes nothing.
    fs::remove(file_ + ".unread");
    EXPECT_EQ(store.write("progress", "hscore0", 6), WriteResult::Held);

    EXPECT_EQ(contents(), oversized());
    EXPECT_EQ(folder_entries().size(), before.size() - 1) << "no temporary file either";
    EXPECT_EQ(store.read("progress", "coins", -1), 5) << "the game plays on from memory";
    EXPECT_EQ(store.read("progress", "hscore0", -1), 6);
    EXPECT_EQ(store.kept_as(), "");
}

TEST_F(IniStoreTest, AnUnreadFileGoneByTheFirstWriteLeavesNothingToKeep) {
    put(oversized());
    IniStore store(file_);
    ASSERT_EQ(store.load(), LoadResult::Unreadable);
    fs::remove(file_);
    ASSERT_EQ(store.write("progress", "coins", 5), WriteResult::Saved);
    EXPECT_EQ(store.kept_as(), "");
    EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
    EXPECT_EQ(contents(), kNewFile);
}

TEST_F(IniStoreTest, OnlyAnUnreadableLoadMovesTheFileAside) {
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "a readable file" : "no file");
        fs::remove(file_);
        if (exists) put("[progress]\ncoins=1\n");
        IniStore store(file_);
        ASSERT_EQ(store.load(), exists ? LoadResult::Read : LoadResult::Missing);
        EXPECT_EQ(store.load_error(), "");
        ASSERT_EQ(store.write("progress", "coins", 5), WriteResult::Saved);
        EXPECT_EQ(store.kept_as(), "");
        EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
    }

    // Loading again after the file was mended forgets the unreadable one.
    put(oversized());
    IniStore store(file_);
    ASSERT_EQ(store.load(), LoadResult::Unreadable);
    put("[progress]\ncoins=2\n");
    ASSERT_EQ(store.load(), LoadResult::Read);
    EXPECT_EQ(store.load_error(), "");
    EXPECT_EQ(store.read("progress", "coins", -1), 2);
    ASSERT_EQ(store.write("progress", "coins", 3), WriteResult::Saved);
    EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
}

// A process id that belonged to a process that has ended.
pid_t ended_process() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

void age(const std::string& path, std::chrono::seconds by) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - by);
}

TEST_F(IniStoreTest, StaleLeftoversAreRemovedAndNothingElse) {
    const std::string dead = std::to_string(ended_process());
    const std::string live = std::to_string(::getpid());
    const std::vector<std::string> removed = {
        "ZND.ini.tmp." + dead + ".0",
        "ZND.ini.old." + dead + ".12",
        "ZND.ini.tmp." + live + ".1",  // aged below: a live process would have finished long ago
        "ZND.ini.tmp.0.0",             // no process has these numbers
        "ZND.ini.old.99999999999999999999.0",
    };
    const std::vector<std::string> kept = {
        "ZND.ini",
        "ZND.ini.unread",
        "ZND.ini.tmp." + live + ".0",  // fresh, its process alive: it may be mid-write
        "ZND.ini.tmp." + live + ".2",  // alive and not a minute old
        "ZND.ini.tmp." + dead,
        "ZND.ini.tmp." + dead + ".0.x",
        "ZND.ini.tmp." + dead + ".x",
        "ZND.ini.tmp..0",
        "ZND.ini.tmp." + dead + ".",
        "ZND.ini.new." + dead + ".0",
        "other.ini.tmp." + dead + ".0",
        "xZND.ini.tmp." + dead + ".0",
        "target",
    };
    for (const auto& name : removed) put_at((dir_ / name).string(), "x");
    for (const auto& name : kept) put_at((dir_ / name).string(), "x");
    age((dir_ / ("ZND.ini.tmp." + live + ".1")).string(), std::chrono::seconds(IniStore::kStaleAfterSeconds + 60));
    age((dir_ / ("ZND.ini.tmp." + live + ".2")).string(), std::chrono::seconds(IniStore::kStaleAfterSeconds / 2));
    // Right names, wrong kinds: not files a write makes.
    const std::string folder = "ZND.ini.tmp." + dead + ".3";
    const std::string link = "ZND.ini.old." + dead + ".4";
    fs::create_directory(dir_ / folder);
    fs::create_symlink(dir_ / "target", dir_ / link);

    IniStore store(file_);
    EXPECT_EQ(store.remove_stale_leftovers(), static_cast<int>(removed.size()));
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert(folder);
    expected.insert(link);
    EXPECT_EQ(folder_entries(), expected);
}

// Another launch writing at the very moment this one starts keeps its write.
TEST_F(IniStoreTest, ALeftoverOfAWriteUnderWayIsNotRemoved) {
    put("[progress]\ncoins=1\n");
    int to_parent[2];
    int to_child[2];
    ASSERT_EQ(::pipe(to_parent), 0);
    ASSERT_EQ(::pipe(to_child), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IniStore store(file_);
        store.load();
        store.set_fault_hook([&](WriteStep step) {
            if (step != WriteStep::Rename) return true;
            char byte = 1;
            if (::write(to_parent[1], &byte, 1) != 1 || ::read(to_child[0], &byte, 1) != 1) _exit(3);
            return true;
        });
        _exit(store.write("progress", "coins", 2) == WriteResult::Saved ? 0 : 4);
    }
    char byte = 0;
    ASSERT_EQ(::read(to_parent[0], &byte, 1), 1);  // the child's temporary file is written, not yet renamed
    ASSERT_EQ(folder_entries().size(), 2u);

    IniStore starting(file_);
    EXPECT_EQ(starting.remove_stale_leftovers(), 0);
    EXPECT_EQ(folder_entries().size(), 2u);

    ASSERT_EQ(::write(to_child[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (const int fd : {to_parent[0], to_parent[1], to_child[0], to_child[1]}) ::close(fd);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contents(), "[progress]\ncoins=2\n");
    EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
}

}  // namespace
