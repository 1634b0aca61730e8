#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The steps of replacing the file, in order. A test seam can fail any of them.
enum class WriteStep { Open, Write, Flush, Sync, Close, Rename, SyncDir };

// What load() found at the path.
enum class LoadResult {
    Read,        // a regular file, read whole
    Missing,     // nothing there: a first launch
    Unreadable,  // something there that could not be read whole; see load_error()
};

// What became of one write().
enum class WriteResult {
    Saved,    // the whole store is on disk
    Failed,   // the disk is as it was; see write_error()
    Held,     // nothing was tried: an unreadable file could not be moved aside
    Refused,  // the value or a name would not read back as itself; nothing changed
};

// A small INI file of numbers: "[section]" lines open a section, "key=value"
// lines inside it hold values.
//
// Reading: the file is read whole, up to kMaxFileBytes. Lines end at LF; one CR
// before the LF (or as the file's very last byte) is dropped, every other byte,
// another CR or a NUL among them, is part of the line. A UTF-8 byte-order mark at
// the very start is skipped. A line longer than kMaxLineBytes (its line end not
// counted) is skipped whole. The others are trimmed of spaces and tabs: an empty
// line, or one starting with ';' or '#', is a comment; "[...]" opens the section
// named by what is inside, trimmed (a section opened twice is one section); a
// line with a '=' and a key before it sets that trimmed key to the trimmed rest,
// the last such line winning; anything else is ignored, and so is every key
// before the first section. A value reads as a number only if it is a plain
// decimal (parse_number), else as the default.
//
// Writing keeps every byte of the file as it was except for the one key: the
// line that gave the key its value has its text replaced by "key=value" (its
// line end stays); a key not yet in its section gets a new line after the last
// header or key line of the section's last opening; a section not yet in the
// file is added at the end, after a blank line. New lines end as the file's first
// line does (LF if none ends yet), and a last line without a line end gets one
// before anything follows it. So a write never changes what a later read makes of
// any other key, however damaged the file: what was unreadable stays unreadable.
//
// Every write replaces the whole file atomically (temporary file "<path>.tmp.P.N"
// in the same folder, flushed and synced, renamed over the old one, folder
// synced; the old file stays linked as "<path>.old.P.N" until then), so the file
// on disk is always either the old one or the new one.
//
// Progress that could not be read is never lost: the first write after a load
// that found the file unreadable first moves what is at the path to
// unread_name(), never replacing anything there; if that fails, no write of this
// store reaches the disk until the next load (Held).
class IniStore {
public:
    explicit IniStore(std::string path);

    // Reads the file into memory, replacing what was there. Missing or unreadable
    // (no permission, an I/O error, anything but a regular file, larger than
    // kMaxFileBytes): an empty store.
    LoadResult load();
    // Why the last load() found the file unreadable ("Permission denied").
    const std::string& load_error() const { return load_error_; }
    // Where an unreadable file will be kept: "<path>.unread", or "<path>.unread.N"
    // with the smallest N from 1 whose name is free. Empty if all kMaxUnreadNames
    // names are taken.
    std::string unread_name() const;
    // The name the unreadable file was moved to; empty until then.
    const std::string& kept_as() const { return kept_as_; }

    double read(const std::string& section, const std::string& key, double fallback) const;
    // Every section name the file opens, and every key a section holds, each once,
    // in the order the file first names it.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(const std::string& section) const;

    // Sets the value in memory (unless Refused), then writes the whole store to
    // disk (unless Held). Whatever the result, the value stays in memory, so the
    // next write that succeeds carries it. Refused: a value that is not finite, a
    // section or key that would not read back as itself (line breaks, '=' in a
    // key, surrounding blanks, an empty key, a key starting with ';', '#' or '['),
    // or a line longer than kMaxLineBytes. Failed also when the file would grow
    // past kMaxFileBytes, since it could not be read back.
    WriteResult write(const std::string& section, const std::string& key, double value);
    // Several values of one section in one replacement of the file: the disk
    // holds all of them or none. Refused as a whole if any one would be.
    struct Value {
        std::string key;
        double value = 0;
    };
    WriteResult write(const std::string& section, const std::vector<Value>& values);
    // Why the last Failed or Held write did not reach the disk.
    const std::string& write_error() const { return write_error_; }

    // Removes what writes killed midway left in the folder: regular files named
    // "<file>.tmp.P.N" or "<file>.old.P.N" (P and N decimal) that no live process
    // can be writing, because process P is gone or the file is older than
    // kStaleAfterSeconds. Returns how many it removed.
    int remove_stale_leftovers() const;

    const std::string& path() const { return path_; }
    // The file's bytes as the next write puts them on disk.
    const std::string& contents() const { return bytes_; }

    // Test seam: called before each step; returning false makes that step fail
    // as an I/O error would.
    using FaultHook = std::function<bool(WriteStep)>;
    void set_fault_hook(FaultHook hook) { fault_ = std::move(hook); }

    // Called after every write that replaced a store's file, with its path, for
    // all stores of the program: where the file system itself is kept elsewhere
    // (a browser's storage), this is where it is sent on. Empty: nothing is called.
    using ReplacedHook = std::function<void(const std::string& path)>;
    static void set_replaced_hook(ReplacedHook hook);

    static constexpr std::size_t kMaxLineBytes = 4096;
    // A real progress file is a few hundred bytes; a file the player has kept
    // notes in may be far larger. Anything bigger is not read at all (nor lost).
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;
    static constexpr int kMaxUnreadNames = 1000;
    static constexpr long kStaleAfterSeconds = 60;

    // Parses a plain decimal number: an optional sign, digits with at most one '.'
    // ("12", "-3", "+7", "010", "2.5", "5.", ".5"). Exponents, hex, "nan", "inf",
    // blanks and values beyond the range of a double are refused (returns false).
    static bool parse_number(std::string_view text, double& out);
    // Decimal text without exponent that parse_number reads back as exactly `value`
    // (finite values only): whole numbers have no decimal point ("9007199254740992"),
    // others the shortest digits that round-trip.
    static std::string format_number(double value);

private:
    LoadResult unreadable(std::string reason);
    bool keep_unread();
    void set_line(std::string_view section, std::string_view key, const std::string& line);
    void end_last_line();
    std::string new_line_end() const;
    bool replace_file(const std::string& contents);
    bool step_ok(WriteStep step) const;
    static ReplacedHook& replaced_hook();

    std::string path_;
    std::string bytes_;  // the file as it will be written: read verbatim, then edited
    std::string load_error_;
    std::string write_error_;
    std::string kept_as_;
    bool unread_pending_ = false;  // an unreadable file is still at the path
    bool held_ = false;            // it could not be moved: never write
    FaultHook fault_;
};

}  // namespace engine
