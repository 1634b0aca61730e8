// A write never changes what a later read makes of any other key, whatever the
// file holds: checked over many generated files, damaged in every way the
// alphabet allows (stray CRs, brackets, '=', comment marks, blanks, NULs, a
// byte-order mark).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/report.h"
#include "tests/engine/ini_store_fixture.h"

namespace {

using engine::IniStore;
using engine::LoadResult;
using engine::WriteResult;
using ini_testing::IniStoreTest;

constexpr std::uint32_t kSeed = 20240611;
constexpr int kFiles = 3000;
// Every so many cases the write goes to the disk in full (synced, which is slow);
// the others stop before the disk and read back the bytes the write would put there.
constexpr int kDiskEvery = 25;
constexpr int kMaxPieces = 60;
constexpr int kRandomKeys = 6;
// Generated values are whole numbers, so no key can read as this.
constexpr double kAbsent = -0.5;

// The progress file's own keys.
std::vector<std::string> keys_of_interest() {
    std::vector<std::string> keys{"coins"};
    for (int i = 0; i < 4; ++i) keys.push_back("hscore" + std::to_string(i));
    for (int i = 1; i < 4; ++i) keys.push_back("unlocked" + std::to_string(i));
    for (int i = 0; i < 10; ++i) keys.push_back("trophy" + std::to_string(i));
    return keys;
}

// Deterministic on every platform: the engine's own draws, not a library
// distribution whose algorithm may differ.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& from) {
        return from[below(from.size())];
    }

private:
    std::mt19937 engine_;
};

// Pieces of text a damaged or hand-edited progress file is made of.
const std::vector<std::string>& pieces() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> p = {"\r", "\n", "\r\n", "\r\r\n", "\n\r", "[", "]", "=", ";", "#", " ", "\t",
                                      std::string(1, '\0'), "0", "1", "7", "42", "-3", "+5", "2.5", "a", "x",
                                      "Z", "progress", "[progress]", "[ progress ]", "[progress]\r\r",
                                      "[note=x]", "[other]", "[]", "=1", "1\r", "\xEF\xBB\xBF"};
        for (const std::string& key : keys_of_interest()) p.push_back(key);
        return p;
    }();
    return all;
}

std::string generate_file(Draw& draw) {
    std::string bytes = draw.chance(20) ? "\xEF\xBB\xBF" : "";
    const std::size_t count = draw.below(kMaxPieces);
    for (std::size_t i = 0; i < count; ++i) bytes += draw.pick(pieces());
    return bytes;
}

std::string generate_name(Draw& draw) {
    std::string name;
    const std::size_t count = 1 + draw.below(3);
    for (std::size_t i = 0; i < count; ++i) name += draw.pick(pieces());
    return name;
}

using Reading = std::map<std::pair<std::string, std::string>, double>;

// What every key of interest, every key the file holds and the given keys read
// as in every section the file opens and in the given sections.
Reading read_all(const IniStore& store, const std::vector<std::string>& extra_sections,
                 const std::vector<std::string>& extra_keys) {
    std::vector<std::string> sections = store.sections();
    sections.insert(sections.end(), extra_sections.begin(), extra_sections.end());
    Reading reading;
    for (const std::string& section : sections) {
        std::vector<std::string> keys = keys_of_interest();
        const std::vector<std::string> held = store.keys(section);
        keys.insert(keys.end(), held.begin(), held.end());
        keys.insert(keys.end(), extra_keys.begin(), extra_keys.end());
        for (const std::string& key : keys) reading[{section, key}] = store.read(section, key, kAbsent);
    }
    return reading;
}

using KeyLists = std::map<std::string, std::set<std::string>>;

KeyLists key_lists(const IniStore& store) {
    KeyLists lists;
    for (const std::string& section : store.sections()) {
        const std::vector<std::string> keys = store.keys(section);
        lists[section] = std::set<std::string>(keys.begin(), keys.end());
    }
    return lists;
}

TEST_F(IniStoreTest, AWriteChangesTheReadingOfNoOtherKeyInAnyGeneratedFile) {
    Draw draw(kSeed);
    int written = 0;
    for (int n = 0; n < kFiles && !HasFailure(); ++n) {
        const std::string bytes = generate_file(draw);
        std::vector<std::string> random_keys;
        for (int k = 0; k < kRandomKeys; ++k) random_keys.push_back(generate_name(draw));
        // A file of its own for each case: truncating one file over and over makes
        // the file system flush it every time.
        const std::string path = (dir_ / ("case" + std::to_string(n) + ".ini")).string();
        put_at(path, bytes);
        IniStore store(path);
        ASSERT_EQ(store.load(), LoadResult::Read);

        const std::vector<std::string> seen = store.sections();
        std::string section = "progress";
        if (!seen.empty() && draw.chance(30)) section = draw.pick(seen);
        if (draw.chance(10)) section = generate_name(draw);
        std::string key = draw.pick(keys_of_interest());
        const std::vector<std::string> held = store.keys(section);
        if (!held.empty() && draw.chance(20)) key = draw.pick(held);
        if (draw.chance(10)) key = draw.pick(random_keys);
        const double value = static_cast<double>(draw.below(2000));
        SCOPED_TRACE("file " + std::to_string(n) + " \"" + engine::escape_control(bytes) + "\", writing [" +
                     engine::escape_control(section) + "] " + engine::escape_control(key) + "=" +
                     IniStore::format_number(value));

        const Reading before = read_all(store, {section}, random_keys);
        const KeyLists lists_before = key_lists(store);
        const bool to_disk = n % kDiskEvery == 0;
        if (!to_disk) store.set_fault_hook([](engine::WriteStep) { return false; });
        const WriteResult result = store.write(section, key, value);
        if (result == WriteResult::Refused) {  // a name that could not read back as itself
            EXPECT_EQ(read_all(store, {section}, random_keys), before);
            EXPECT_EQ(store.contents(), bytes);
            EXPECT_EQ(contents_of(path), bytes);
            continue;
        }
        ASSERT_EQ(result, to_disk ? WriteResult::Saved : WriteResult::Failed);
        ++written;
        const std::string written_path = to_disk ? path : path + ".written";
        if (to_disk) {
            EXPECT_EQ(contents_of(path), store.contents());
        } else {
            put_at(written_path, store.contents());
        }

        Reading expected = before;
        expected[{section, key}] = value;
        KeyLists lists_expected = lists_before;
        lists_expected[section].insert(key);
        IniStore reread(written_path);
        ASSERT_EQ(reread.load(), LoadResult::Read);
        EXPECT_EQ(read_all(store, {section}, random_keys), expected) << "in memory";
        EXPECT_EQ(read_all(reread, {section}, random_keys), expected) << "read back from the file";
        EXPECT_EQ(key_lists(reread), lists_expected);
    }
    // Most cases must write, or the property says little.
    EXPECT_GT(written, kFiles * 3 / 4);
}

}  // namespace
