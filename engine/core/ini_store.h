#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

// The steps of replacing the file, in order. A test seam can fail any of them.
enum class WriteStep { Open, Write, Flush, Sync, Close, Rename, SyncDir };

// A small INI file of numbers: "[section]" lines open a section, "key=value" lines
// inside it hold values. Values are read as plain decimal numbers: anything else
// reads as the default. Every change replaces the whole file atomically (temporary
// file in the same folder, flushed and synced, renamed over the old one, folder
// synced), so the file on disk is always either the old one or the new one.
//
// Reading: keys, values and section names are trimmed of spaces and tabs; a UTF-8
// byte-order mark and CRLF line ends are accepted; lines starting with ';' or '#'
// are comments. Key=value lines before the first section and whole other sections
// are kept (as text) and written back, but only lines inside a section are found by
// read(). The last of duplicate keys wins.
class IniStore {
public:
    explicit IniStore(std::string path);

    // Reads the file into memory, replacing what was there; a missing or unreadable
    // file (or anything but a regular file) is an empty store.
    // Bounded: a line longer than kMaxLineBytes (line end not counted) is skipped
    // whole, and nothing past the first kMaxFileBytes of the file is read; a line cut
    // by that bound is dropped rather than read half.
    void load();
    double read(const std::string& section, const std::string& key, double fallback) const;
    // Sets the value in memory and writes the whole store to disk at once.
    // Returns false if the disk was left unchanged (the value stays in memory, so
    // the next successful write carries it). A value that is not finite, or a
    // section or key that would not read back as itself (line breaks, '=' in a key,
    // surrounding blanks, an empty key, a key starting with ';', '#' or '['), is
    // refused: false, and nothing changes.
    bool write(const std::string& section, const std::string& key, double value);

    const std::string& path() const { return path_; }

    // Test seam: called before each step; returning false makes that step fail.
    using FaultHook = std::function<bool(WriteStep)>;
    void set_fault_hook(FaultHook hook) { fault_ = std::move(hook); }

    static constexpr std::size_t kMaxLineBytes = 4096;
    // A real progress file is a few hundred bytes; 1 MiB leaves plenty of room while
    // keeping the in-memory copy of a hostile file small.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    // Parses a plain decimal number: an optional sign, digits with at most one '.'
    // ("12", "-3", "+7", "010", "2.5", "5.", ".5"). Exponents, hex, "nan", "inf",
    // blanks and values beyond the range of a double are refused (returns false).
    static bool parse_number(const std::string& text, double& out);
    // Decimal text without exponent that parse_number reads back as exactly `value`
    // (finite values only): whole numbers have no decimal point ("9007199254740992"),
    // others the shortest digits that round-trip.
    static std::string format_number(double value);

private:
    using Keys = std::map<std::string, std::string>;  // key -> value text as stored

    std::string render() const;
    bool replace_file(const std::string& contents);
    bool step_ok(WriteStep step) const { return !fault_ || fault_(step); }

    std::string path_;
    Keys loose_;                               // key=value lines before any section
    std::map<std::string, Keys> sections_;
    FaultHook fault_;
};

}  // namespace engine
