// Several values of one section written at once: one replacement of the file
// that holds all of them, or, refused or failed, a disk that holds none.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ini_store.h"
#include "tests/engine/ini_store_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::IniStore;
using engine::WriteResult;
using engine::WriteStep;
using ini_testing::IniStoreTest;
using ini_testing::kAllSteps;

// An unlock's write: the bank after paying and the creature bought.
const std::vector<IniStore::Value> kUnlock{{"coins", 0}, {"unlocked1", 1}};

TEST_F(IniStoreTest, SeveralValuesReachTheDiskInOneReplacementOfTheFile) {
    const struct {
        const char* name;
        bool had_file;
        std::string old_bytes;
        std::string expected;  // the file after the write
    } cases[] = {
        {"first write", false, "", "[progress]\ncoins=0\nunlocked1=1\n"},
        {"one key there, one new", true, "[progress]\ncoins=150\nhscore0=4\n",
         "[progress]\ncoins=0\nhscore0=4\nunlocked1=1\n"},
        {"both there", true, "; mine\r\n[progress]\r\nunlocked1=0\r\ncoins=150\r\n",
         "; mine\r\n[progress]\r\nunlocked1=1\r\ncoins=0\r\n"},
        {"another section only, no last line end", true, "[other]\nx=1",
         "[other]\nx=1\n\n[progress]\ncoins=0\nunlocked1=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file_);
        if (c.had_file) put(c.old_bytes);
        IniStore store(file_);
        store.load();
        std::vector<WriteStep> seen;
        store.set_fault_hook([&](WriteStep step) {
            seen.push_back(step);
            return true;
        });
        ASSERT_EQ(store.write("progress", kUnlock), WriteResult::Saved);
        EXPECT_EQ(seen, std::vector<WriteStep>(std::begin(kAllSteps), std::end(kAllSteps)))
            << "one pass through the steps: one replacement of the file";
        EXPECT_EQ(contents(), c.expected);
        EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
        IniStore reread(file_);
        reread.load();
        EXPECT_EQ(reread.read("progress", "coins", -1), 0);
        EXPECT_EQ(reread.read("progress", "unlocked1", -1), 1);
    }
}

TEST_F(IniStoreTest, AKeyNamedTwiceInOneWriteHoldsTheLastValueOnOneLine) {
    IniStore store(file_);
    ASSERT_EQ(store.write("progress", {{"coins", 5}, {"coins", 7}}), WriteResult::Saved);
    EXPECT_EQ(contents(), "[progress]\ncoins=7\n");
}

TEST_F(IniStoreTest, OneValueThatWouldNotReadBackRefusesTheWholeWrite) {
    const std::string old_bytes = "[progress]\ncoins=150\nunlocked1=0\n";
    const struct {
        const char* name;
        std::string section;
        std::vector<IniStore::Value> values;
    } cases[] = {
        {"bad key last", "progress", {{"coins", 0}, {"unlocked=1", 1}}},
        {"bad key first", "progress", {{"", 1}, {"coins", 0}}},
        {"blank around a key", "progress", {{"coins", 0}, {"unlocked1 ", 1}}},
        {"not a number", "progress", {{"coins", 0}, {"unlocked1", std::nan("")}}},
        {"overlong line", "progress", {{"coins", 0}, {std::string(IniStore::kMaxLineBytes, 'k'), 1}}},
        {"bad section", "pro\ngress", {{"coins", 0}, {"unlocked1", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(old_bytes);
        IniStore store(file_);
        store.load();
        int steps = 0;
        store.set_fault_hook([&](WriteStep) {
            ++steps;
            return true;
        });
        EXPECT_EQ(store.write(c.section, c.values), WriteResult::Refused);
        EXPECT_EQ(steps, 0) << "nothing was tried on the disk";
        EXPECT_EQ(store.contents(), old_bytes) << "memory is as it was";
        EXPECT_EQ(store.read("progress", "coins", -1), 150);
        EXPECT_EQ(store.read("progress", "unlocked1", -1), 0);
        EXPECT_EQ(contents(), old_bytes);
        EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
    }
}

TEST_F(IniStoreTest, AFailedStepOfASeveralValuesWriteLeavesTheOldFileWithNeitherValue) {
    const std::string old_bytes = "[progress]\ncoins=150\nhscore0=4\n";
    for (const WriteStep failing : kAllSteps) {
        SCOPED_TRACE("failing step " + std::to_string(static_cast<int>(failing)));
        put(old_bytes);
        IniStore store(file_);
        store.load();
        store.set_fault_hook([&](WriteStep step) { return step != failing; });
        EXPECT_EQ(store.write("progress", kUnlock), WriteResult::Failed);
        EXPECT_EQ(store.write_error(), std::strerror(EIO));
        EXPECT_EQ(contents(), old_bytes);
        EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
        IniStore on_disk(file_);
        on_disk.load();
        EXPECT_EQ(on_disk.read("progress", "coins", -1), 150);
        EXPECT_EQ(on_disk.read("progress", "unlocked1", -1), -1);

        // Both stay in memory: the next write that succeeds carries them.
        store.set_fault_hook(nullptr);
        ASSERT_EQ(store.write("progress", "hscore0", 9), WriteResult::Saved);
        IniStore reread(file_);
        reread.load();
        EXPECT_EQ(reread.read("progress", "coins", -1), 0);
        EXPECT_EQ(reread.read("progress", "unlocked1", -1), 1);
        EXPECT_EQ(reread.read("progress", "hscore0", -1), 9);
    }
}

}  // namespace
