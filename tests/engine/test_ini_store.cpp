/*
 * Checks a store that keeps numbers in an ini file: how text is parsed, which bytes a write
 * changes, and what is on disk after a write fails or its process dies. A test typically puts
 * bytes in the fixture's file, loads a store and compares values or the whole file. Reads pass a
 * default such as -1 or -7 that the file does not hold, so it marks an absent or unusable value.
 * What was saved is checked through a new store or the raw bytes, because a store keeps a failed
 * write in memory. The fault hook is asked before each step of a write: false fails the write
 * there, and exiting there stands for a crash.
 */
#include "engine/core/ini_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/ini_store_fixture.h"

namespace fs = std::filesystem;
using engine::IniStore;
using engine::LoadResult;
using engine::WriteResult;
using engine::WriteStep;
using ini_testing::IniStoreTest;
using ini_testing::kAllSteps;

namespace {

TEST_F(IniStoreTest, ValuesThatAreNotPlainDecimalsReadAsTheDefault) {
    // strtod alone would take 0x10, nan, inf and 1e5 whole, and would read 12abc as 12 and 1.2.3
    // as 1.2. The store must refuse them all: only an optional sign, digits and one point make a
    // number, with nothing left over.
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
    // The counterpart of the refused list. A leading zero does not mean octal, so 010 is 10; one
    // side of the point may be empty as long as the other has a digit; blanks and tabs around the
    // value are dropped.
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
        // Exact comparison is sound here because each expected value has an exact double, up to
        // 2^53 in the last row.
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
    // Of the lines that set coins, 11 stands before any section and does not count, so the one
    // inside the section gives 3 once the blanks around key and value are trimmed.
    EXPECT_EQ(store.read("progress", "coins", -1), 3);
    EXPECT_EQ(store.read("progress", "hscore0", -1), -1);
    EXPECT_EQ(store.read("progress", "hscore1", -1), -1);
    // The file names hscore2 twice, but in a comment and under [else]; neither may leak into
    // progress.
    EXPECT_EQ(store.read("progress", "hscore2", -1), -1);
    EXPECT_EQ(store.read("progress", "hscore3", -1), -1);
    EXPECT_EQ(store.read("progress", "trophy0", -1), -1);
    EXPECT_EQ(store.read("progress", "unlocked1", -1), 1);
    EXPECT_EQ(store.read("progress", "trophy9", -1), 1);
    // Key names are case-sensitive.
    EXPECT_EQ(store.read("progress", "COINS", -1), -1);
    // The other sections are kept and readable under their own names; they are just not mixed into
    // progress.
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
    // If the mark were kept, the first line would not be a section header and both keys would fall
    // outside progress. If the CR were kept, it would become part of the value, and "5\r" is not a
    // number.
    for (const std::string& text : variants) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_EQ(read_from(text, "coins"), 5);
        EXPECT_EQ(read_from(text, "hscore0"), 6);
    }
    // A mark anywhere but the start is part of the line.
    EXPECT_EQ(read_from("[progress]\n" + bom + "coins=5\n", "coins"), -7);
}

TEST_F(IniStoreTest, MissingOrEmptyFileIsAnEmptyStore) {
    IniStore missing(file_);
    // Missing and Read are told apart although both give an empty store: a file of zero bytes
    // counts as read.
    EXPECT_EQ(missing.load(), LoadResult::Missing);
    EXPECT_EQ(missing.read("progress", "coins", 0), 0);
    EXPECT_TRUE(missing.sections().empty());

    put("");
    IniStore empty(file_);
    EXPECT_EQ(empty.load(), LoadResult::Read);
    EXPECT_EQ(empty.read("progress", "coins", 0), 0);

    // A path through a file that is not a folder cannot hold a file either.
    IniStore through(file_ + "/ZND.ini");
    EXPECT_EQ(through.load(), LoadResult::Missing);
}

TEST_F(IniStoreTest, LoadReplacesWhatWasInMemory) {
    put("[progress]\ncoins=1\nhscore0=2\n");
    IniStore store(file_);
    store.load();
    // The second file lacks hscore0, so a load that merged into the old contents would still give
    // 2 for it below.
    put("[progress]\ncoins=3\n");
    store.load();
    EXPECT_EQ(store.read("progress", "coins", -1), 3);
    EXPECT_EQ(store.read("progress", "hscore0", -1), -1);
}

TEST_F(IniStoreTest, LineLengthBoundIsExact) {
    const std::size_t max = IniStore::kMaxLineBytes;
    auto padded = [](std::size_t length) {  // "coins=000…5", `length` bytes long
        // "coins=" takes 6 bytes and the final 5 takes one, hence length - 7 zeros between them.
        // The length must be at least 7, or the unsigned subtraction wraps. Leading zeros do not
        // change the value, so a line that is accepted reads as 5 whatever its length.
        return "coins=" + std::string(length - 7, '0') + "5";
    };
    EXPECT_EQ(read_from("[progress]\n" + padded(max) + "\n", "coins"), 5);
    EXPECT_EQ(read_from("[progress]\n" + padded(max) + "\r\n", "coins"), 5);  // CR is not counted
    EXPECT_EQ(read_from("[progress]\n" + padded(max), "coins"), 5);
    // One byte over the bound drops the whole line, so the default comes back and not a number cut
    // from its head. The same must hold when the file ends without a line end.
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
    // The two long lines must not push the file over its own bound, or the load would fail for a
    // reason this test is not about.
    ASSERT_LT(file.size(), IniStore::kMaxFileBytes);
    // Only the short line counts: 1 would mean that the head of the first long line was used, 9
    // the tail of the second.
    EXPECT_EQ(read_from(file, "coins"), 4);
    EXPECT_EQ(read_from(file, "hscore0"), 6);
}

TEST_F(IniStoreTest, FilesUpToTheBoundAreReadWhole) {
    const std::uintmax_t bound = IniStore::kMaxFileBytes;
    const std::string head = "[progress]\ncoins=3\nhscore1=8\n";

    // Far past the old 1 MiB bound, later values win as anywhere else.
    std::string many = head;
    while (many.size() < 10'000'000) many += "pad=1234567890\n";
    // coins is already 3 in the head, so reading 9 shows that the end of the file was reached,
    // while hscore1 shows that the start was kept.
    many += "coins=9\nhscore0=2\n";
    ASSERT_LT(many.size(), bound);
    EXPECT_EQ(read_from(many, "coins"), 9);
    EXPECT_EQ(read_from(many, "hscore1"), 8);
    EXPECT_EQ(read_from(many, "hscore0"), 2);

    // One 10 MB line is skipped; the section after it counts.
    const std::string one_line = head + std::string(10'000'000, 'x') + "\n[progress]\ncoins=5\n";
    EXPECT_EQ(read_from(one_line, "coins"), 5);
    EXPECT_EQ(read_from(one_line, "hscore1"), 8);

    // A file of exactly the bound is read to its last byte, final line end or not.
    std::string exact = head;
    // The 10 bytes held back are the '#', the line end and the 8 bytes of "coins=77", which brings
    // the file to the bound exactly. Losing just the last byte would make coins read 7.
    exact += "#" + std::string(bound - exact.size() - 10, '-') + "\n";
    exact += "coins=77";
    ASSERT_EQ(exact.size(), bound);
    EXPECT_EQ(read_from(exact, "coins"), 77);
}

TEST_F(IniStoreTest, AWriteThatWouldGrowTheFilePastTheBoundFails) {
    // It could not be read back: the next start would find the file unreadable.
    std::string full = "[progress]\ncoins=3\n";
    // The 2 bytes are the '#' and the line end. The file then has no room left, so the 10 bytes of
    // "hscore0=5" and its line end cannot fit.
    full += "#" + std::string(IniStore::kMaxFileBytes - full.size() - 2, '-') + "\n";
    ASSERT_EQ(full.size(), IniStore::kMaxFileBytes);
    put(full);
    IniStore store(file_);
    ASSERT_EQ(store.load(), LoadResult::Read);
    EXPECT_EQ(store.write("progress", "hscore0", 5), WriteResult::Failed);
    // The message has to name the limit, since no system call failed and there is no system error
    // text to explain the refusal.
    EXPECT_NE(store.write_error().find("16 MiB"), std::string::npos) << store.write_error();
    EXPECT_EQ(contents(), full);
    EXPECT_EQ(store.read("progress", "hscore0", -1), 5);  // still in memory

    // The bound is on the file written: a value replaced in place still fits.
    IniStore same_size(file_);
    // A new store is needed: the first one still holds the added hscore0 line in memory. Here
    // coins=3 becomes coins=4, the same number of bytes, so the file stays exactly at the bound.
    ASSERT_EQ(same_size.load(), LoadResult::Read);
    EXPECT_EQ(same_size.write("progress", "coins", 4), WriteResult::Saved);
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
    // Values that are awkward as plain decimals: 0.1 and a third have no exact binary form, and
    // the largest double takes 309 digits. The reader refuses exponents, so even these must be
    // written out in full and still fit in one line.
    const double values[] = {0,    1,   two53, -two53, 123456789012345.0, -3, 2.5, 0.1, 1.0 / 3.0, 1e300,
                             -1e-300, std::numeric_limits<double>::max(), std::numeric_limits<double>::min()};
    {
        IniStore store(file_);
        for (std::size_t i = 0; i < std::size(values); ++i) {
            ASSERT_EQ(store.write("progress", key_of(i), values[i]), WriteResult::Saved);
        }
    }
    // A second store takes the values from disk; asking the first would only show what it has in
    // memory.
    IniStore reread(file_);
    reread.load();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE("value " + IniStore::format_number(values[i]));
        // Compared without tolerance: the text must carry enough digits to give back the very same
        // double.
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
    // Each text is checked both ways, so what format_number writes is also what parse_number
    // accepts. Negative zero is written as "0" and loses its sign, and the comparison still holds
    // because 0 == -0.0.
    for (const auto& c : cases) {
        EXPECT_EQ(IniStore::format_number(c.value), c.text);
        // Starts at a value no case has, so a parse that reports success without storing a result
        // is noticed.
        double back = -7;
        EXPECT_TRUE(IniStore::parse_number(c.text, back));
        EXPECT_EQ(back, c.value);
    }
}

TEST_F(IniStoreTest, AWriteChangesOnlyTheLineOfItsKey) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        double value;
        // The exact bytes expected. The line of the key itself is written anew as key=value, so in
        // the second case its indentation and the "; old" after the number go, while the lines
        // around it stay as they were.
        std::string after;
    } cases[] = {
        {"a new key follows its section's last key, other sections stay where they are",
         "a=1\n[zeta]\nx=abc\n[progress]\ncoins=3\n", "progress", "hscore0", 5,
         "a=1\n[zeta]\nx=abc\n[progress]\ncoins=3\nhscore0=5\n"},
        {"a value is replaced in place; comments, blanks, the mark and CRLF stay",
         bom + "; my notes\r\n[progress]\r\n  coins = 3 ; old\r\n\r\nhscore0=1\r\n", "progress", "coins", 7,
         bom + "; my notes\r\n[progress]\r\ncoins=7\r\n\r\nhscore0=1\r\n"},
        {"a new key goes before the comments that lead into the next section",
         "[progress]\ncoins=1\n\n; zeta\n[zeta]\nx=1\n", "progress", "trophy0", 1,
         "[progress]\ncoins=1\ntrophy0=1\n\n; zeta\n[zeta]\nx=1\n"},
        {"a last line without a line end gets one", "[progress]\ncoins=1", "progress", "hscore0", 2,
         "[progress]\ncoins=1\nhscore0=2\n"},
        {"a new section goes at the end, ending its lines like the file",
         "[a]\r\nx=1", "progress", "coins", 4, "[a]\r\nx=1\r\n\r\n[progress]\r\ncoins=4\r\n"},
        {"of duplicate keys the one that counts is replaced", "[progress]\ncoins=1\ncoins=2\n", "progress", "coins", 3,
         "[progress]\ncoins=1\ncoins=3\n"},
        {"a section opened twice takes the new key where it was opened last",
         "[progress]\ncoins=1\n[x]\n[progress]\n", "progress", "hscore0", 5,
         "[progress]\ncoins=1\n[x]\n[progress]\nhscore0=5\n"},
        {"a line with a doubled CR keeps one CR, so its line end stays",
         "[progress]\ntrophy5=1\r\r\n[note=x]\r\r\ncoins=3\n", "progress", "trophy5", 1,
         "[progress]\ntrophy5=1\r\n[note=x]\r\r\ncoins=3\n"},
        {"a file of only the mark keeps it", bom, "progress", "coins", 1, bom + "[progress]\ncoins=1\n"},
        {"a first write creates the file", "", "progress", "coins", 25, "[progress]\ncoins=25\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.before);
        IniStore store(file_);
        // put() writes the empty text as well, so the last case loads an existing file of zero
        // bytes and gives Read, not Missing.
        ASSERT_EQ(store.load(), LoadResult::Read);
        ASSERT_EQ(store.write(c.section, c.key, c.value), WriteResult::Saved);
        EXPECT_EQ(contents(), c.after);
        // Nothing but the file may remain, so whatever a write creates on the way must be gone
        // once it reports Saved.
        EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
    }
}

// The two faults of a rewrite that did not keep lines verbatim.
TEST_F(IniStoreTest, DamagedLinesReadTheSameAfterAWrite) {
    const std::string file =
        "[progress]\n"
        "trophy5=1\r\r\n"  // reads as "1\r": not a number
        "[note=x]\r\r\n"   // reads as "[note=x]\r": a key line, not a section header
        "hscore2=40\n";
    put(file);
    IniStore store(file_);
    ASSERT_EQ(store.load(), LoadResult::Read);
    // Checks the starting point first: only one CR belongs to the line end, so the second one
    // spoils the value of trophy5 and keeps [note=x] from opening a section.
    ASSERT_EQ(store.read("progress", "trophy5", -1), -1);
    ASSERT_EQ(store.read("progress", "hscore2", -1), 40);
    // The first round adds the coins line and the second replaces it, so both kinds of change are
    // tried. If a write dropped the extra CR, trophy5 would turn into 1, and [note=x] would become
    // a section that takes hscore2 out of progress.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(store.write("progress", "coins", 10 + round), WriteResult::Saved);
        IniStore reread(file_);
        ASSERT_EQ(reread.load(), LoadResult::Read);
        EXPECT_EQ(reread.read("progress", "trophy5", -1), -1) << "round " << round;
        EXPECT_EQ(reread.read("progress", "hscore2", -1), 40) << "round " << round;
        EXPECT_EQ(reread.read("progress", "coins", -1), 10 + round);
        EXPECT_EQ(reread.sections(), std::vector<std::string>{"progress"});
    }
}

TEST_F(IniStoreTest, SectionsAndKeysAreListedOnceInTheirFileOrder) {
    put("k=0\n[b]\nx=1\ny=2\n[a]\nz=3\n[b]\nx=4\nw=5\nno key\n;c=1\n");
    IniStore store(file_);
    store.load();
    // k=0 stands before any header and adds no section. b is opened twice but listed once, at its
    // first place.
    EXPECT_EQ(store.sections(), (std::vector<std::string>{"b", "a"}));
    // x is set in both parts of b and keeps its first position; w comes from the second part. The
    // line without '=' and the comment add no key.
    EXPECT_EQ(store.keys("b"), (std::vector<std::string>{"x", "y", "w"}));
    EXPECT_EQ(store.keys("a"), std::vector<std::string>{"z"});
    // A section that does not exist gives an empty list, not an error.
    EXPECT_TRUE(store.keys("c").empty());
}

TEST_F(IniStoreTest, AFailedStepLeavesTheOldFileAndNoTemporaryFile) {
    // Written by hand, so no rendering of the store could reproduce it by accident.
    const std::string old_bytes = "# kept\r\n[progress]\r\ncoins=1\r\n";
    for (const bool had_file : {true, false}) {
        for (const WriteStep failing : kAllSteps) {
            SCOPED_TRACE(std::string(had_file ? "old file, " : "no file, ") + "failing step " +
                         std::to_string(static_cast<int>(failing)));
            // Clears what the previous round saved; removing a file that is not there is no error.
            fs::remove(file_);
            if (had_file) put(old_bytes);
            IniStore store(file_);
            store.load();

            std::vector<WriteStep> seen;
            // Records each step asked for and refuses just the one under test, so the record also
            // shows whether the write went on after the refusal.
            store.set_fault_hook([&](WriteStep step) {
                seen.push_back(step);
                return step != failing;
            });
            EXPECT_EQ(store.write("progress", "coins", 2), WriteResult::Failed);
            // A step refused by the hook is reported as an input/output error, with the system's
            // own text for EIO.
            EXPECT_EQ(store.write_error(), std::strerror(EIO));

            // The steps up to and including the failing one: if its value is 2, the first three.
            // This relies on kAllSteps listing the steps in the order of their enum values,
            // starting at 0.
            const std::vector<WriteStep> expected(std::begin(kAllSteps),
                                                  std::begin(kAllSteps) + static_cast<int>(failing) + 1);
            EXPECT_EQ(seen, expected);
            if (had_file) {
                EXPECT_EQ(contents(), old_bytes);
                EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
            } else {
                // Without an earlier file the folder must end up empty: neither a temporary file
                // nor a partial new one.
                EXPECT_TRUE(folder_entries().empty());
            }
            EXPECT_EQ(store.read("progress", "coins", -1), 2);  // still in memory

            store.set_fault_hook(nullptr);
            // Writes a different key on purpose. The coins value from the failed write is still in
            // memory and must reach the disk along with it, as the reread shows.
            ASSERT_EQ(store.write("progress", "hscore0", 3), WriteResult::Saved);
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
    ASSERT_EQ(store.write("progress", "coins", 1), WriteResult::Saved);
    // Compares the whole sequence, so a step that is skipped, repeated or out of order fails the
    // test.
    EXPECT_EQ(seen, std::vector<WriteStep>(std::begin(kAllSteps), std::end(kAllSteps)));
}

TEST_F(IniStoreTest, WriteIntoAMissingFolderFailsAndCreatesNothing) {
    const fs::path missing = dir_ / "missing";
    IniStore store((missing / "ZND.ini").string());
    EXPECT_EQ(store.write("progress", "coins", 5), WriteResult::Failed);
    // Here no hook is set: the error is the one the system gives for a path whose folder does not
    // exist.
    EXPECT_EQ(store.write_error(), std::strerror(ENOENT));
    // The store does not create folders on the way to its file.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(folder_entries().empty());
    EXPECT_EQ(store.read("progress", "coins", -1), 5);
}

TEST_F(IniStoreTest, ValuesAndNamesThatWouldNotReadBackAreRefused) {
    // Each row would come back changed or not at all. With the key a=b the line would be a=b=1,
    // which splits at the first '=' into key a; " coins" would lose its blank; ";coins" would be a
    // comment. In the last row the key alone fills the line bound and "=1" exceeds it.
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
        {"progress", std::string(IniStore::kMaxLineBytes, 'k'), 1},  // the line would be skipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.section) + " " + ::testing::PrintToString(c.key));
        IniStore store(file_);
        EXPECT_EQ(store.write(c.section, c.key, c.value), WriteResult::Refused);
        EXPECT_FALSE(fs::exists(file_));
        // Refused differs from Failed: a failed write keeps its value in memory, a refused one
        // changes neither the file nor the memory.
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
        // A stopped write may leave files behind, so each round starts from an empty folder.
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
        put(old_bytes);
        // The write runs in a child so that it can die for real while the parent lives on to
        // inspect the folder.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IniStore store(file_);
            store.load();
            store.set_fault_hook([&](WriteStep step) {
                // The hook runs before the step, so the steps ahead of stop_at are done and this
                // one is not. _exit skips destructors and exit handlers, which also keeps the
                // child from running the parent's test clean-up.
                if (step == stop_at) _exit(0);  // no clean-up of any kind runs
                return true;
            });
            store.write("progress", "coins", 2);
            // Reached only if the write returned without asking for stop_at. The different exit
            // code lets the parent tell that from a stop at the intended step.
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        IniStore after(file_);
        after.load();
        const double coins = after.read("progress", "coins", -1);
        // Either value is right, depending on whether the new file had taken the old one's place.
        // The default -1 would mean a lost or torn file.
        EXPECT_TRUE(coins == 1 || coins == 2) << "coins read as " << coins;
        EXPECT_EQ(after.read("progress", "hscore0", -1), 7) << "the other keys are never lost";
        if (coins == 1) {
            // If the old value is read, the file must be the old one byte for byte, not merely
            // similar.
            EXPECT_EQ(contents(), old_bytes);
        }
        // The next start clears what the stopped write left behind.
        after.remove_stale_leftovers();
        EXPECT_EQ(folder_entries(), std::set<std::string>{"ZND.ini"});
    }
}

// The same for a file the store could not read: stopped anywhere in its first
// write, the unread file is whole, at its own name or moved aside.
TEST_F(IniStoreTest, AProgramStoppedAtAnyStepNeverLosesAnUnreadFile) {
    std::string unread = "[progress]\ncoins=123\n";
    // Fills the file to one byte over the bound, the smallest size that load() must call
    // Unreadable.
    unread += std::string(IniStore::kMaxFileBytes + 1 - unread.size(), '#');
    const std::string source = (dir_ / "source").string();
    put_at(source, unread);
    const std::string aside = file_ + ".unread";
    for (const WriteStep stop_at : kAllSteps) {
        SCOPED_TRACE("stopped before step " + std::to_string(static_cast<int>(stop_at)));
        // Both names are cleared: copy_file fails if its target exists, and an aside file from the
        // round before would make this one look as if the move had happened.
        fs::remove(file_);
        fs::remove(aside);
        fs::copy_file(source, file_);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IniStore store(file_);
            // The test means nothing if the file was readable, so this has its own exit code,
            // apart from the 1 for a step never reached.
            if (store.load() != LoadResult::Unreadable) _exit(2);
            store.set_fault_hook([&](WriteStep step) {
                if (step == stop_at) _exit(0);
                return true;
            });
            store.write("progress", "coins", 2);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        const bool moved = fs::exists(aside);
        // The unread bytes must be complete under exactly the name that applies: aside if the move
        // was done, the original name if not.
        EXPECT_EQ(contents_of(moved ? aside : file_), unread);
        if (moved && fs::exists(file_)) {
            // Once the unread file is aside, a file at the original name can only be the finished
            // new one. It holds just the value written, since nothing could be taken over from the
            // file that was not read.
            EXPECT_EQ(contents(), "[progress]\ncoins=2\n");
        }
    }
}

}  // namespace
