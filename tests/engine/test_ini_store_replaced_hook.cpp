// The hook after a replaced file is where the browser build sends the file system
// on to its lasting storage: it must come after every write that reached the
// file, with the new file already in place, and after no other.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/ini_store_fixture.h"

namespace ini_testing {
namespace {

using engine::IniStore;
using engine::WriteResult;
using engine::WriteStep;

class ReplacedHookTest : public IniStoreTest {
protected:
    void SetUp() override {
        IniStoreTest::SetUp();
        IniStore::set_replaced_hook([this](const std::string& path) {
            calls_.push_back(path);
            seen_.push_back(contents_of(path));
        });
    }
    void TearDown() override {
        IniStore::set_replaced_hook(nullptr);
        IniStoreTest::TearDown();
    }
    std::vector<std::string> calls_;
    std::vector<std::string> seen_;  // the file at each call
};

TEST_F(ReplacedHookTest, EachSavedWriteCallsItOnceWithTheNewFileInPlace) {
    IniStore store(file_);
    store.load();
    ASSERT_EQ(store.write("progress", "coins", 12), WriteResult::Saved);
    ASSERT_EQ(store.write("progress", {{"coins", 15}, {"sound", 0}}), WriteResult::Saved);
    ASSERT_EQ(calls_, (std::vector<std::string>{file_, file_}));
    EXPECT_EQ(seen_[0], "[progress]\ncoins=12\n");
    EXPECT_EQ(seen_[1], "[progress]\ncoins=15\nsound=0\n");
}

TEST_F(ReplacedHookTest, NoWriteThatLeftTheFileAsItWasCallsIt) {
    struct Case {
        const char* name;
        std::optional<WriteStep> failing;  // none: the value itself is refused
    };
    const Case cases[] = {
        {"refused", std::nullopt},
        {"open", WriteStep::Open},
        {"write", WriteStep::Write},
        {"flush", WriteStep::Flush},
        {"sync", WriteStep::Sync},
        {"close", WriteStep::Close},
        {"rename", WriteStep::Rename},
        {"folder sync", WriteStep::SyncDir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls_.clear();
        IniStore store(file_);
        store.load();
        if (c.failing) {
            const WriteStep failing = *c.failing;
            store.set_fault_hook([failing](WriteStep step) { return step != failing; });
            EXPECT_EQ(store.write("progress", "coins", 3), WriteResult::Failed);
        } else {
            EXPECT_EQ(store.write("progress", "coins", std::nan("")), WriteResult::Refused);
        }
        EXPECT_TRUE(calls_.empty());
        // The same store, its fault gone, calls it again.
        store.set_fault_hook(nullptr);
        EXPECT_EQ(store.write("progress", "coins", 4), WriteResult::Saved);
        EXPECT_EQ(calls_.size(), 1u);
    }
}

TEST_F(ReplacedHookTest, AHeldStoreNeverCallsIt) {
    // A folder where the file should be is unreadable, and with every name it
    // could be kept under taken it cannot be moved aside: the store holds every write.
    fs::create_directory(file_);
    put_at(file_ + ".unread", "kept");
    for (int n = 1; n < IniStore::kMaxUnreadNames; ++n) put_at(file_ + ".unread." + std::to_string(n), "kept");
    IniStore store(file_);
    ASSERT_EQ(store.load(), engine::LoadResult::Unreadable);
    ASSERT_EQ(store.unread_name(), "");
    EXPECT_EQ(store.write("progress", "coins", 5), WriteResult::Held);
    EXPECT_EQ(store.write("progress", "coins", 6), WriteResult::Held);
    EXPECT_TRUE(calls_.empty());
}

}  // namespace
}  // namespace ini_testing
