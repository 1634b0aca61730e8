#include "engine/core/ini_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::IniStore;
using engine::WriteStep;

namespace {

// A fresh folder per test, removed afterwards.
class IniStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<unsigned> counter{0};
        dir_ = fs::temp_directory_path() /
               ("zandoo_ini_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = (dir_ / "ZND.ini").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void put(const std::string& bytes) const {
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good());
    }
    std::string contents() const {
        std::ifstream in(file_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Loads `bytes` as the progress file and returns what `key` reads as.
    double read_from(const std::string& bytes, const std::string& key, double fallback = -7) const {
        put(bytes);
        IniStore store(file_);
        store.load();
        return store.read("progress", key, fallback);
    }
    std::set<std::string> folder_entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir_;
    std::string file_;
};

constexpr WriteStep kAllSteps[] = {WriteStep::Open,  WriteStep::Write,  WriteStep::Flush,  WriteStep::Sync,
                                   WriteStep::Close, WriteStep::Rename, WriteStep::SyncDir};

TEST_F(IniStoreTest, ValuesThatAreNotPlainDecimalsReadAsTheDefault) {
    const std::string bad[] = {"",    "abc", "12abc", "0x10", "nan",      "NaN",   "inf",  "-inf",
                               "1e309", "+",  "-",     "1e5",  "1E5",      "2.5e1", ".",    "-.",
                               "1.2.3", "1 2", "--1",  "+-1",  "infinity", "0x1p3", "1,5",  "5%",
                               std::string("1") + std::string(400, '0')};  // beyond a double
    for (const std::string& value : bad) {
        SCOPED_TRACE("value '" + value + "'");
        EXPECT_EQ(read_from("[progress]\ncoins=" + value + "\n", "coins"), -7);
    }
}

TEST_F(IniStoreTest, PlainDecimalsReadAsNumbers) {
    const struct {
        std::string text;
        double expected;
    } good[] = {
        {"0", 0},      {"010", 10},  {"-3", -3},          {"2.5", 2.5},   {"+7", 7},
        {"5.", 5},     {".5", 0.5},  {"-0.25", -0.25},    {" 42 ", 42},   {"\t8\t", 8},
        {"000", 0},    {"1000000", 1e6}, {"9007199254740992", 9007199254740992.0},
    };
    for (const auto& c : good) {
        SCOPED_TRACE("value '" + c.text + "'");
        EXPECT_EQ(read_from("[progress]\ncoins=" + c.text + "\n", "coins"), c.expected);
    }
}

TEST_F(IniStoreTest, OnlyKeysInsideTheProgressSectionCount) {
    const std::string file =
        "coins=11\n"            // before any section
        "hscore0=12\n"
        "[other]\n"
        "hscore1=13\n"
        "[ progress ]\n"        // blanks around the name do not matter
        "  coins \t=\t 3 \n"
        "trophy0\n"             // no '=': ignored
        "=9\n"                  // no key: ignored
        "; hscore2=5\n"         // comments
        "# hscore3=6\n"
        "unlocked1=0\n"
        "unlocked1=1\n"         // the last duplicate wins
        "[else]\n"
        "hscore2=14\n"
        "[progress]\n"          // the section again: merged
        "trophy9=1\n";
    put(file);
    IniStore store(file_);
    store.load();
    EXPECT_EQ(store.read("progress", "coins", -1), 3);
    EXPECT_EQ(store.read("progress", "hscore0", -1), -1);
    EXPECT_EQ(store.read("progress", "hscore1", -1), -1);
    EXPECT_EQ(store.read("progress", "hscore2", -1), -1);
    EXPECT_EQ(store.read("progress", "hscore3", -1), -1);
    EXPECT_EQ(store.read("progress", "trophy0", -1), -1);
    EXPECT_EQ(store.read("progress", "unlocked1", -1), 1);
    EXPECT_EQ(store.read("progress", "trophy9", -1), 1);
    EXPECT_EQ(store.read("progress", "COINS", -1), -1);
    EXPECT_EQ(store.read("other", "hscore1", -1), 13);
    EXPECT_EQ(store.read("else", "hscore2", -1), 14);
}

TEST_F(IniStoreTest, ByteOrderMarkAndLineEndsReadLikeACleanFile) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string variants[] = {
        "[progress]\ncoins=5\nhscore0=6\n",
        bom + "[progress]\ncoins=5\nhscore0=6\n",
        "[progress]\r\ncoins=5\r\nhscore0=6\r\n",
        bom + "[progress]\r\ncoins=5\r\nhscore0=6\r\n",
        "[progress]\r\ncoins=5\r\nhscore0=6",  // no final line end
        bom + "[progress]\ncoins=5\nhscore0=6",
    };
    for (const std::string& text : variants) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_EQ(read_from(text, "coins"), 5);
        EXPECT_EQ(read_from(text, "hscore0"), 6);
    }
    // A mark anywhere but the start is part of the line.
    EXPECT_EQ(read_from("[progress]\n" + bom + "coins=5\n", "coins"), -7);
}

TEST_F(IniStoreTest, MissingEmptyOrUnreadableFileIsAnEmptyStore) {
    IniStore missing(file_);
    missing.load();
    EXPECT_EQ(missing.read("progress", "coins", 0), 0);

    EXPECT_EQ(read_from("", "coins", 0), 0);

    fs::remove(file_);
    fs::create_directory(file_);  // a folder where the file should be
    IniStore folder(file_);
    folder.load();
    EXPECT_EQ(folder.read("progress", "coins", 0), 0);
    EXPECT_FALSE(folder.write("progress", "coins", 1));
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
}

TEST_F(IniStoreTest, LoadReplacesWhatWasInMemory) {
    put("[progress]\ncoins=1\nhscore0=2\n");
    IniStore store(file_);
    store.load();
    put("[progress]\ncoins=3\n");
    store.load();
    EXPECT_EQ(store.read("progress", "coins", -1), 3);
    EXPECT_EQ(store.read("progress", "hscore0", -1), -1);
}

TEST_F(IniStoreTest, LineLengthBoundIsExact) {
    const std::size_t max = IniStore::kMaxLineBytes;
    auto padded = [](std::size_t length) {  // "coins=000…5", `length` bytes long
        return "coins=" + std::string(length - 7, '0') + "5";
    };
    EXPECT_EQ(read_from("[progress]\n" + padded(max) + "\n", "coins"), 5);
    EXPECT_EQ(read_from("[progress]\n" + padded(max) + "\r\n", "coins"), 5);  // CR is not counted
    EXPECT_EQ(read_from("[progress]\n" + padded(max), "coins"), 5);
    EXPECT_EQ(read_from("[progress]\n" + padded(max + 1) + "\n", "coins"), -7);
    EXPECT_EQ(read_from("[progress]\n" + padded(max + 1), "coins"), -7);
}

TEST_F(IniStoreTest, OverlongLinesAreSkippedWholeAndReadingGoesOn) {
    const std::size_t max = IniStore::kMaxLineBytes;
    const std::string file =
        "[progress]\n"
        "coins=4\n"
        // Read in part, its head would say coins=1.
        "coins=1" + std::string(50 * max, ' ') + "\n" +
        // Read in pieces, its tail would say coins=9 however it was cut.
        std::string(50 * max, ' ') + "coins=9\n" +
        "hscore0=6\n";
    ASSERT_LT(file.size(), IniStore::kMaxFileBytes);
    EXPECT_EQ(read_from(file, "coins"), 4);
    EXPECT_EQ(read_from(file, "hscore0"), 6);
}

TEST_F(IniStoreTest, NothingPastTheFileBoundIsRead) {
    const std::uintmax_t bound = IniStore::kMaxFileBytes;
    static_assert(IniStore::kMaxFileBytes < 10'000'000, "the cases below assume a 10 MB file passes the bound");
    const std::string head = "[progress]\ncoins=3\nhscore1=8\n";

    // 10 MB of short lines, with later values that would win were they read.
    std::string many = head;
    while (many.size() < 10'000'000) many += "pad=1234567890\n";
    many += "coins=9\nhscore0=2\n";
    EXPECT_EQ(read_from(many, "coins"), 3);
    EXPECT_EQ(read_from(many, "hscore1"), 8);
    EXPECT_EQ(read_from(many, "hscore0"), -7);

    // One 10 MB line, then a valid section beyond the bound.
    const std::string one_line = head + std::string(10'000'000, 'x') + "\n[progress]\ncoins=5\n";
    EXPECT_EQ(read_from(one_line, "coins"), 3);
    EXPECT_EQ(read_from(one_line, "hscore1"), 8);

    // A line that the bound cuts in two is not read as its first half.
    std::string cut = head;
    cut += "#" + std::string(bound - cut.size() - 10, '-') + "\n";  // ends 8 bytes before the bound
    cut += "coins=12345\n";
    ASSERT_EQ(cut.find("coins=12345"), bound - 8);
    cut += "pad=1\n";
    EXPECT_EQ(read_from(cut, "coins"), 3);

    // A file of exactly the bound is read to its last byte, final line end or not.
    std::string exact = head;
    exact += "#" + std::string(bound - exact.size() - 10, '-') + "\n";
    exact += "coins=77";
    ASSERT_EQ(exact.size(), bound);
    EXPECT_EQ(read_from(exact, "coins"), 77);
}

// Appended, not `"k" + std::to_string(i)`: GCC 12 at -O2 and above warns falsely
// (-Wrestrict) about that concatenation.
std::string key_of(std::size_t i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

TEST_F(IniStoreTest, NumbersRoundTripExactly) {
    const double two53 = 9007199254740992.0;
    const double values[] = {0,    1,   two53, -two53, 123456789012345.0, -3, 2.5, 0.1, 1.0 / 3.0, 1e300,
                             -1e-300, std::numeric_limits<double>::max(), std::numeric_limits<double>::min()};
    {
        IniStore store(file_);
        for (std::size_t i = 0; i < std::size(values); ++i) {
            ASSERT_TRUE(store.write("progress", key_of(i), values[i]));
        }
    }
    IniStore reread(file_);
    reread.load();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE("value " + IniStore::format_number(values[i]));
        EXPECT_EQ(reread.read("progress", key_of(i), -7), values[i]);
    }
}

TEST_F(IniStoreTest, NumbersAreWrittenAsPlainDecimalText) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {9007199254740992.0, "9007199254740992"},
        {123456789012345.0, "123456789012345"},
        {-3, "-3"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {1e22, "10000000000000000000000"},
        {1e-5, "0.00001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IniStore::format_number(c.value), c.text);
        double back = -7;
        EXPECT_TRUE(IniStore::parse_number(c.text, back));
        EXPECT_EQ(back, c.value);
    }
}

TEST_F(IniStoreTest, FileIsRenderedInAFixedOrderAndKeepsOtherContent) {
    put("a=1\n[zeta]\nx=abc\n[progress]\ncoins=3\n");
    IniStore store(file_);
    store.load();
    ASSERT_TRUE(store.write("progress", "hscore0", 5));
    ASSERT_TRUE(store.write("alpha", "k", 2));
    EXPECT_EQ(contents(),
              "a=1\n"
              "\n[alpha]\nk=2\n"
              "\n[progress]\ncoins=3\nhscore0=5\n"
              "\n[zeta]\nx=abc\n");
    EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
}

TEST_F(IniStoreTest, FirstWriteCreatesTheFile) {
    IniStore store(file_);
    store.load();
    ASSERT_TRUE(store.write("progress", "coins", 25));
    ASSERT_TRUE(store.write("progress", "unlocked2", 1));
    EXPECT_EQ(contents(), "[progress]\ncoins=25\nunlocked2=1\n");
}

TEST_F(IniStoreTest, AFailedStepLeavesTheOldFileAndNoTemporaryFile) {
    // Written by hand, so no rendering of the store could reproduce it by accident.
    const std::string old_bytes = "# kept\r\n[progress]\r\ncoins=1\r\n";
    for (const bool had_file : {true, false}) {
        for (const WriteStep failing : kAllSteps) {
            SCOPED_TRACE(std::string(had_file ? "old file, " : "no file, ") + "failing step " +
                         std::to_string(static_cast<int>(failing)));
            fs::remove(file_);
            if (had_file) put(old_bytes);
            IniStore store(file_);
            store.load();

            std::vector<WriteStep> seen;
            store.set_fault_hook([&](WriteStep step) {
                seen.push_back(step);
                return step != failing;
            });
            EXPECT_FALSE(store.write("progress", "coins", 2));

            const std::vector<WriteStep> expected(std::begin(kAllSteps),
                                                  std::begin(kAllSteps) + static_cast<int>(failing) + 1);
            EXPECT_EQ(seen, expected);
            if (had_file) {
                EXPECT_EQ(contents(), old_bytes);
                EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
            } else {
                EXPECT_TRUE(folder_entries().empty());
            }
            EXPECT_EQ(store.read("progress", "coins", -1), 2);  // still in memory

            store.set_fault_hook(nullptr);
            ASSERT_TRUE(store.write("progress", "hscore0", 3));
            EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
            IniStore reread(file_);
            reread.load();
            EXPECT_EQ(reread.read("progress", "coins", -1), 2);
            EXPECT_EQ(reread.read("progress", "hscore0", -1), 3);
        }
    }
}

TEST_F(IniStoreTest, ASuccessfulWriteGoesThroughEveryStepInOrder) {
    IniStore store(file_);
    std::vector<WriteStep> seen;
    store.set_fault_hook([&](WriteStep step) {
        seen.push_back(step);
        return true;
    });
    ASSERT_TRUE(store.write("progress", "coins", 1));
    EXPECT_EQ(seen, std::vector<WriteStep>(std::begin(kAllSteps), std::end(kAllSteps)));
}

TEST_F(IniStoreTest, WriteIntoAMissingFolderFailsAndCreatesNothing) {
    const fs::path missing = dir_ / "missing";
    IniStore store((missing / "ZND.ini").string());
    EXPECT_FALSE(store.write("progress", "coins", 5));
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(folder_entries().empty());
    EXPECT_EQ(store.read("progress", "coins", -1), 5);
}

TEST_F(IniStoreTest, ValuesAndNamesThatWouldNotReadBackAreRefused) {
    const struct {
        std::string section, key;
        double value;
    } cases[] = {
        {"progress", "coins", std::nan("")},
        {"progress", "coins", std::numeric_limits<double>::infinity()},
        {"progress", "", 1},
        {"progress", "a=b", 1},
        {"progress", "a\nb", 1},
        {"progress", " coins", 1},
        {"progress", "coins\t", 1},
        {"progress", ";coins", 1},
        {"progress", "#coins", 1},
        {"progress", "[coins", 1},
        {"pro\ngress", "coins", 1},
        {" progress", "coins", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.section) + " " + ::testing::PrintToString(c.key));
        IniStore store(file_);
        EXPECT_FALSE(store.write(c.section, c.key, c.value));
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_EQ(store.read(c.section, c.key, -7), -7);
    }
}

}  // namespace

namespace {

// The program stopping dead in the middle of a write (a crash, a killed app, a
// lost battery): whatever step it reached, the file reads either as the old
// one or as the complete new one, never torn or empty.
TEST_F(IniStoreTest, AProgramStoppedAtAnyStepLeavesTheOldOrTheNewFileWhole) {
    const std::string old_bytes = "[progress]\ncoins=1\nhscore0=7\n";
    for (const WriteStep stop_at : kAllSteps) {
        SCOPED_TRACE("stopped before step " + std::to_string(static_cast<int>(stop_at)));
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
        put(old_bytes);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IniStore store(file_);
            store.load();
            store.set_fault_hook([&](WriteStep step) {
                if (step == stop_at) _exit(0);  // no clean-up of any kind runs
                return true;
            });
            store.write("progress", "coins", 2);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        IniStore after(file_);
        after.load();
        const double coins = after.read("progress", "coins", -1);
        EXPECT_TRUE(coins == 1 || coins == 2) << "coins read as " << coins;
        EXPECT_EQ(after.read("progress", "hscore0", -1), 7) << "the other keys are never lost";
        if (coins == 1) {
            EXPECT_EQ(contents(), old_bytes);
        }
    }
}

}  // namespace
