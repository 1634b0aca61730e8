// The progress reader and writer on any bytes as the file: loading never fails
// but as a file the store could not read, and a write never changes what a later
// read of the file makes of any key but the ones it wrote, which read as written.
//
// The input is the file, its last bytes taken away to choose the writes: how
// many, into which section (one the file names, the game's, or a name of their
// own, which may be one the store must refuse) and which keys (the same), with
// which values (whole numbers, fractions, or any double, NaN and infinities
// among them). Each write really replaces the file; a new store loads it after
// every write and must read every key the file ever named as expected.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/core/ini_store.h"

namespace {

namespace fs = std::filesystem;
using engine::IniStore;
using engine::LoadResult;
using engine::WriteResult;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "ini_store fuzz: %s\n", what.c_str());
    std::abort();
}

// A folder of this process's own for the file, in memory where the system has one,
// removed at the end.
struct Folder {
    fs::path dir;
    Folder() {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        dir = base / ("zandoo_fuzz_ini_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const std::string& file_path() {
    static const Folder folder;
    static const std::string path = (folder.dir / "ZND.ini").string();
    return path;
}

void put(const std::string& bytes) {
    std::ofstream out(file_path(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fault("cannot write the input file");
}

std::string on_disk() {
    std::ifstream in(file_path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// What the store promises to read back as itself, said again here on its own.
bool readable_section(const std::string& s) {
    return s.find_first_of("\r\n") == std::string::npos && (s.empty() || (!blank(s.front()) && !blank(s.back())));
}
bool readable_key(const std::string& k) {
    return !k.empty() && k.find_first_of("\r\n=") == std::string::npos && !blank(k.front()) && !blank(k.back()) &&
           k.front() != ';' && k.front() != '#' && k.front() != '[';
}

// Two readings agree: the same number, or both the fallback.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

using Name = std::pair<std::string, std::string>;  // section, key
constexpr double kNothing = std::numeric_limits<double>::quiet_NaN();

// Every key of every section the store lists.
std::set<Name> listed(const IniStore& store) {
    std::set<Name> names;
    for (const std::string& section : store.sections())
        for (const std::string& key : store.keys(section)) names.insert({section, key});
    return names;
}

const char* const kGameSections[] = {"progress", "Progress", "", "progress "};
const char* const kGameKeys[] = {"coins", "hscore0", "unlocked3", "trophy9", "time_played", "coins_earned"};

std::string pick(FuzzedDataProvider& in, const std::vector<std::string>& from, const char* const* fixed,
                 std::size_t fixed_count) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0:
            if (!from.empty()) return from[in.ConsumeIntegralInRange<std::size_t>(0, from.size() - 1)];
            [[fallthrough]];
        case 1: return fixed[in.ConsumeIntegralInRange<std::size_t>(0, fixed_count - 1)];
        default: return in.ConsumeBytesAsString(in.ConsumeIntegralInRange(0, 6));
    }
}

double value(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return in.ConsumeIntegralInRange(-2, 2000);
        case 1: return static_cast<double>(in.ConsumeIntegral<std::int64_t>());
        case 2: return in.ConsumeIntegralInRange(-100000, 100000) / 64.0;
        default: return in.ConsumeFloatingPoint<double>();
    }
}

struct Choice {
    bool section_known = true;  // an index into the file's sections, or a name of its own
    std::size_t section_index = 0;
    std::string section;
    struct Key {
        bool known = true;
        std::size_t index = 0;
        std::string name;
        double value = 0;
    };
    std::vector<Key> keys;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The writes are chosen from the input's end, so that a plain INI file as input
    // keeps most of its text; the names they use from the file are looked up once
    // the file is loaded.
    FuzzedDataProvider in(data, size);
    std::vector<Choice> writes(in.ConsumeIntegralInRange(1, 3));
    for (Choice& w : writes) {
        w.section_known = in.ConsumeBool();
        if (w.section_known) w.section_index = in.ConsumeIntegral<std::uint8_t>();
        else w.section = pick(in, {}, kGameSections, std::size(kGameSections));
        w.keys.resize(in.ConsumeIntegralInRange(1, 3));
        for (Choice::Key& k : w.keys) {
            k.known = in.ConsumeBool();
            if (k.known) k.index = in.ConsumeIntegral<std::uint8_t>();
            else k.name = pick(in, {}, kGameKeys, std::size(kGameKeys));
            k.value = value(in);
        }
    }
    const std::string file = in.ConsumeRemainingBytesAsString();

    put(file);
    IniStore store(file_path());
    if (store.load() != LoadResult::Read) fault("a regular file of " + std::to_string(file.size()) + " bytes is unread");
    if (store.contents() != file) fault("the loaded bytes differ from the file");

    // What every key the file names reads as, and what it must read as after the writes.
    std::map<Name, double> expected;
    for (const Name& name : listed(store)) expected[name] = store.read(name.first, name.second, kNothing);
    const std::set<std::string> sections_before = [&] {
        const std::vector<std::string> s = store.sections();
        return std::set<std::string>(s.begin(), s.end());
    }();

    for (const Choice& w : writes) {
        const std::vector<std::string> sections = store.sections();
        std::string section = w.section;
        if (w.section_known) {
            section = sections.empty() ? "progress" : sections[w.section_index % sections.size()];
        }
        const std::vector<std::string> keys = store.keys(section);
        std::vector<IniStore::Value> values;
        bool readable = readable_section(section);
        for (const Choice::Key& k : w.keys) {
            std::string key = k.name;
            if (k.known) key = keys.empty() ? "coins" : keys[k.index % keys.size()];
            readable = readable && readable_key(key) && std::isfinite(k.value) &&
                       key.size() + 1 + IniStore::format_number(k.value).size() <= IniStore::kMaxLineBytes;
            values.push_back({key, k.value});
        }

        const std::string before = store.contents();
        const WriteResult result = store.write(section, values);
        if (!readable) {
            if (result != WriteResult::Refused) fault("a name or value that cannot read back was written");
            if (store.contents() != before) fault("a refused write changed the store");
            continue;
        }
        if (result != WriteResult::Saved) fault("a write failed: " + store.write_error());
        for (const IniStore::Value& v : values) expected[{section, v.key}] = v.value;

        // What a later start makes of the file.
        IniStore later(file_path());
        if (later.load() != LoadResult::Read) fault("the written file is unread: " + later.load_error());
        if (later.contents() != store.contents() || on_disk() != store.contents()) {
            fault("the file on disk is not what the store wrote");
        }
        for (const auto& [name, want] : expected) {
            const double got = later.read(name.first, name.second, kNothing);
            if (!same(got, want)) {
                fault("[" + name.first + "] " + name.second + " reads " + std::to_string(got) + " instead of " +
                      std::to_string(want));
            }
        }
        // Nothing the writes did not name came to be listed.
        for (const Name& name : listed(later)) {
            if (!expected.count(name)) fault("[" + name.first + "] " + name.second + " appeared");
        }
        for (const std::string& s : later.sections()) {
            bool written = sections_before.count(s) != 0;
            for (const auto& [name, v] : expected) written = written || name.first == s;
            if (!written) fault("section [" + s + "] appeared");
        }
        // A write that went through leaves nothing beside the file.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fs::path(file_path()).parent_path())) ++entries;
        if (entries != 1) fault("a write left " + std::to_string(entries - 1) + " files beside the progress file");
    }
    return 0;
}
