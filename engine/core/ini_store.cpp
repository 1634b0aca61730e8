#include "engine/core/ini_store.h"
#include "engine/core/float_chars.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// A write's temporary file and the old file's backup: "<file>.tmp.P.N", "<file>.old.P.N".
constexpr std::string_view kTempInfix = ".tmp.";
constexpr std::string_view kBackupInfix = ".old.";
constexpr std::size_t kReadChunk = 64 * 1024;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

bool has_line_break(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

bool has_outer_blank(const std::string& text) {
    return !text.empty() && (is_blank(text.front()) || is_blank(text.back()));
}

// A name that load() would read back as exactly itself.
bool valid_section(const std::string& section) {
    return !has_line_break(section) && !has_outer_blank(section);
}

bool valid_key(const std::string& key) {
    return !key.empty() && !has_line_break(key) && !has_outer_blank(key) &&
           key.find('=') == std::string::npos && key.front() != ';' && key.front() != '#' &&
           key.front() != '[';
}

std::string error_text(int error) { return std::strerror(error); }

std::string too_large_text() {
    return "larger than " + std::to_string(IniStore::kMaxFileBytes >> 20) + " MiB";
}

// ---- the file as lines ----

enum class LineKind { Skipped, Comment, Header, Key, Other };

struct Line {
    std::size_t text_begin = 0;
    std::size_t text_end = 0;  // the dropped CR and the LF come after it
    std::size_t end = 0;       // just past the line end
    LineKind kind = LineKind::Other;
    std::string_view name;   // Header: the section; Key: the key
    std::string_view value;  // Key
};

std::size_t body_start(std::string_view bytes) { return bytes.substr(0, kBom.size()) == kBom ? kBom.size() : 0; }

void classify(std::string_view text, Line& line) {
    if (text.size() > IniStore::kMaxLineBytes) {
        line.kind = LineKind::Skipped;
        return;
    }
    const std::string_view t = trim(text);
    if (t.empty() || t.front() == ';' || t.front() == '#') {
        line.kind = LineKind::Comment;
    } else if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
        line.kind = LineKind::Header;
        line.name = trim(t.substr(1, t.size() - 2));
    } else if (const std::size_t eq = t.find('='); eq != std::string_view::npos && !trim(t.substr(0, eq)).empty()) {
        line.kind = LineKind::Key;
        line.name = trim(t.substr(0, eq));
        line.value = trim(t.substr(eq + 1));
    } else {
        line.kind = LineKind::Other;
    }
}

// The one reading of the file that read() and write() share: calls
// on_line(line, section) for each line in order, `section` being the section the
// line is in (a header is in the section it opens), or null before the first.
template <typename OnLine>
void scan(std::string_view bytes, OnLine&& on_line) {
    std::string_view section;
    bool in_section = false;
    std::size_t pos = body_start(bytes);
    while (pos < bytes.size()) {
        const std::size_t lf = bytes.find('\n', pos);
        Line line;
        line.text_begin = pos;
        line.end = lf == std::string_view::npos ? bytes.size() : lf + 1;
        std::size_t text_end = lf == std::string_view::npos ? bytes.size() : lf;
        if (text_end > pos && bytes[text_end - 1] == '\r') --text_end;
        line.text_end = text_end;
        classify(bytes.substr(pos, text_end - pos), line);
        if (line.kind == LineKind::Header) {
            section = line.name;
            in_section = true;
        }
        on_line(line, in_section ? &section : nullptr);
        pos = line.end;
    }
}

// ---- the disk ----

ssize_t read_retrying(int fd, char* buffer, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

bool write_all_ok(std::FILE* file, const std::string& contents) {
    return std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
}

int fsync_retrying(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// Makes a rename in `dir` durable; returns 0 or the error. A folder we may not
// open for reading, or a file system that cannot sync folders, is accepted:
// refusing would mean the progress could never be saved there at all.
int sync_dir(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == EACCES ? 0 : errno;
    const int rc = fsync_retrying(fd);
    const int error = errno;
    ::close(fd);
    return rc == 0 || error == EINVAL || error == ENOTSUP ? 0 : error;
}

// A name beside `path` that no other write, in this process or another, is using.
std::string sibling_name(const std::string& path, std::string_view infix) {
    static std::atomic<unsigned> counter{0};
    return path + std::string(infix) + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

std::string folder_of(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? std::string(".") : dir;
}

std::string unread_candidate(const std::string& path, int n) {
    return n == 0 ? path + ".unread" : path + ".unread." + std::to_string(n);
}

// rename() that never replaces what is at `to` (fails with EEXIST instead).
int move_without_replacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // A file system without that guarantee: look first. Only this game makes these
    // names, and it makes them one launch at a time.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process id of a name "<file>.tmp.P.N" or "<file>.old.P.N", as text.
bool leftover_pid(std::string_view name, std::string_view file, std::string_view& pid) {
    if (name.substr(0, file.size()) != file) return false;
    name.remove_prefix(file.size());
    static_assert(kTempInfix.size() == kBackupInfix.size());
    const std::string_view infix = name.substr(0, kTempInfix.size());
    if (infix != kTempInfix && infix != kBackupInfix) return false;
    name.remove_prefix(infix.size());
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return false;
    pid = name.substr(0, dot);
    return all_digits(pid) && all_digits(name.substr(dot + 1));
}

// A number that no process can have (0, or too large) is not alive; a process we
// may not signal is.
bool process_alive(std::string_view pid_text) {
    long long pid = 0;
    const auto [end, error] = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
    if (error != std::errc() || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

IniStore::IniStore(std::string path) : path_(std::move(path)) {}

LoadResult IniStore::unreadable(std::string reason) {
    bytes_.clear();
    load_error_ = std::move(reason);
    unread_pending_ = true;
    return LoadResult::Unreadable;
}

LoadResult IniStore::load() {
    bytes_.clear();
    load_error_.clear();
    write_error_.clear();
    kept_as_.clear();
    unread_pending_ = false;
    held_ = false;

    // Non-blocking so that a pipe put in the file's place cannot hang the start.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return LoadResult::Missing;
        return unreadable(error_text(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return unreadable(error_text(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return unreadable("not a regular file");
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) {
        ::close(fd);
        return unreadable(too_large_text());
    }

    std::string data;
    data.reserve(static_cast<std::size_t>(info.st_size));
    std::string buffer(kReadChunk, '\0');
    for (;;) {
        const ssize_t n = read_retrying(fd, buffer.data(), buffer.size());
        if (n < 0) {
            // Half a file is not the player's progress: the whole of it is unread.
            const int error = errno;
            ::close(fd);
            return unreadable(error_text(error));
        }
        if (n == 0) break;
        if (data.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {  // it grew while we read
            ::close(fd);
            return unreadable(too_large_text());
        }
        data.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    bytes_ = std::move(data);
    return LoadResult::Read;
}

std::string IniStore::unread_name() const {
    for (int n = 0; n < kMaxUnreadNames; ++n) {
        std::string name = unread_candidate(path_, n);
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0 && errno == ENOENT) return name;
    }
    return {};
}

double IniStore::read(const std::string& section, const std::string& key, double fallback) const {
    bool found = false;
    std::string_view text;
    scan(bytes_, [&](const Line& line, const std::string_view* in) {
        if (line.kind == LineKind::Key && in != nullptr && *in == section && line.name == key) {
            found = true;
            text = line.value;
        }
    });
    double value = 0;
    return found && parse_number(text, value) ? value : fallback;
}

std::vector<std::string> IniStore::sections() const {
    std::vector<std::string> names;
    scan(bytes_, [&](const Line& line, const std::string_view*) {
        if (line.kind != LineKind::Header) return;
        for (const std::string& seen : names)
            if (seen == line.name) return;
        names.emplace_back(line.name);
    });
    return names;
}

std::vector<std::string> IniStore::keys(const std::string& section) const {
    std::vector<std::string> names;
    scan(bytes_, [&](const Line& line, const std::string_view* in) {
        if (line.kind != LineKind::Key || in == nullptr || *in != section) return;
        for (const std::string& seen : names)
            if (seen == line.name) return;
        names.emplace_back(line.name);
    });
    return names;
}

std::string IniStore::new_line_end() const {
    const std::size_t lf = bytes_.find('\n', body_start(bytes_));
    return lf != std::string::npos && lf > 0 && bytes_[lf - 1] == '\r' ? "\r\n" : "\n";
}

// Gives the last line a line end, so that a line can follow it. Reading drops a
// final CR with or without an LF after it, so the line reads as before.
void IniStore::end_last_line() {
    if (bytes_.size() <= body_start(bytes_) || bytes_.back() == '\n') return;
    bytes_ += bytes_.back() == '\r' ? std::string("\n") : new_line_end();
}

void IniStore::set_line(std::string_view section, std::string_view key, const std::string& line) {
    bool has_key = false;
    std::size_t key_begin = 0;
    std::size_t key_end = 0;
    bool has_section = false;
    std::size_t after_section = 0;  // past the section's last header or key line
    scan(bytes_, [&](const Line& l, const std::string_view* in) {
        if (in == nullptr || *in != section) return;
        if (l.kind == LineKind::Header || l.kind == LineKind::Key) {
            has_section = true;
            after_section = l.end;
        }
        if (l.kind == LineKind::Key && l.name == key) {
            has_key = true;
            key_begin = l.text_begin;
            key_end = l.text_end;
        }
    });

    const std::string end = new_line_end();
    if (has_key) {
        bytes_.replace(key_begin, key_end - key_begin, line);
    } else if (has_section) {
        if (after_section == bytes_.size()) {
            end_last_line();
            after_section = bytes_.size();
        }
        bytes_.insert(after_section, line + end);
    } else {
        end_last_line();
        if (bytes_.size() > body_start(bytes_)) bytes_ += end;  // a blank line before the new section
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about the
        // same text built with "+" in an optimised build.
        bytes_ += '[';
        bytes_ += section;
        bytes_ += ']';
        bytes_ += end;
        bytes_ += line;
        bytes_ += end;
    }
}

WriteResult IniStore::write(const std::string& section, const std::string& key, double value) {
    return write(section, std::vector<Value>{{key, value}});
}

WriteResult IniStore::write(const std::string& section, const std::vector<Value>& values) {
    if (!valid_section(section)) return WriteResult::Refused;
    std::vector<std::string> lines;
    lines.reserve(values.size());
    for (const Value& v : values) {
        if (!std::isfinite(v.value) || !valid_key(v.key)) return WriteResult::Refused;
        std::string line = v.key;
        line += '=';
        line += format_number(v.value);
        if (line.size() > kMaxLineBytes) return WriteResult::Refused;
        lines.push_back(std::move(line));
    }
    for (std::size_t i = 0; i < values.size(); ++i) set_line(section, values[i].key, lines[i]);

    if (held_) return WriteResult::Held;
    if (unread_pending_ && !keep_unread()) {
        held_ = true;
        return WriteResult::Held;
    }
    if (bytes_.size() > kMaxFileBytes) {
        write_error_ = "it would be " + too_large_text();
        return WriteResult::Failed;
    }
    if (!replace_file(bytes_)) return WriteResult::Failed;
    if (replaced_hook()) replaced_hook()(path_);
    return WriteResult::Saved;
}

IniStore::ReplacedHook& IniStore::replaced_hook() {
    static ReplacedHook hook;
    return hook;
}

void IniStore::set_replaced_hook(ReplacedHook hook) { replaced_hook() = std::move(hook); }

bool IniStore::keep_unread() {
    for (int n = 0; n < kMaxUnreadNames; ++n) {
        const std::string name = unread_candidate(path_, n);
        if (move_without_replacing(path_, name) == 0) {
            kept_as_ = name;
            unread_pending_ = false;
            sync_dir(folder_of(path_));
            return true;
        }
        if (errno == EEXIST) continue;
        if (errno == ENOENT) {  // gone since the start: nothing left to keep
            unread_pending_ = false;
            return true;
        }
        write_error_ = error_text(errno);
        return false;
    }
    write_error_ = "every name up to " + unread_candidate(path_, kMaxUnreadNames - 1) + " is taken";
    return false;
}

int IniStore::remove_stale_leftovers() const {
    const std::filesystem::path file(path_);
    const std::string name = file.filename().string();
    const std::string dir = folder_of(path_);
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        std::string_view pid;
        if (!leftover_pid(entry, name, pid)) continue;
        const std::string full = it->path().string();
        struct stat info {};
        if (::lstat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const bool old = now - info.st_mtime > kStaleAfterSeconds;
        if ((old || !process_alive(pid)) && ::unlink(full.c_str()) == 0) ++removed;
    }
    return removed;
}

bool IniStore::parse_number(std::string_view text, double& out) {
    std::size_t start = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) start = 1;
    std::size_t digits = 0;
    bool dot = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;

    // from_chars takes no '+'; the grammar above already excludes exponents.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const char* last = text.data() + text.size();
    double value = 0;
    const auto [end, error] = double_from_chars(first, last, value, FloatFormat::fixed);
    if (error != std::errc() || end != last || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string IniStore::format_number(double value) {
    if (value == 0) return "0";  // no "-0" in the file
    // Fixed notation, shortest round-trip digits: never an exponent, and whole
    // numbers come out without a decimal point. The longest finite double in this
    // form is about 330 characters.
    char buffer[512];
    const auto result = double_to_chars(buffer, buffer + sizeof buffer, value, FloatFormat::fixed);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

bool IniStore::step_ok(WriteStep step) const {
    if (!fault_ || fault_(step)) return true;
    errno = EIO;
    return false;
}

bool IniStore::replace_file(const std::string& contents) {
    if (!step_ok(WriteStep::Open)) {
        write_error_ = error_text(errno);
        return false;
    }
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = sibling_name(path_, kTempInfix);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        write_error_ = error_text(errno);
        return false;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        write_error_ = error_text(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }

    auto fail = [&](int error) {
        write_error_ = error_text(error);
        if (file != nullptr) std::fclose(file);
        ::unlink(temp.c_str());
        return false;
    };
    if (!step_ok(WriteStep::Write) || !write_all_ok(file, contents)) return fail(errno);
    if (!step_ok(WriteStep::Flush) || std::fflush(file) != 0) return fail(errno);
    if (!step_ok(WriteStep::Sync) || fsync_retrying(::fileno(file)) != 0) return fail(errno);
    if (!step_ok(WriteStep::Close)) return fail(errno);
    const int closed = std::fclose(file);
    file = nullptr;
    if (closed != 0) return fail(errno);

    if (!step_ok(WriteStep::Rename)) return fail(errno);
    // The old file stays reachable under a second name until the folder is synced,
    // so that a failure there can still put it back.
    struct stat old_info {};
    const bool had_old = ::lstat(path_.c_str(), &old_info) == 0;
    std::string backup;
    if (had_old) {
        for (int attempt = 0; attempt < 16; ++attempt) {
            std::string name = sibling_name(path_, kBackupInfix);
            if (::link(path_.c_str(), name.c_str()) == 0) {
                backup = std::move(name);
                break;
            }
            if (errno != EEXIST) break;  // no hard links here: go on without a way back
        }
    }
    auto drop_backup = [&]() {
        if (!backup.empty()) ::unlink(backup.c_str());
    };
    if (std::rename(temp.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        drop_backup();
        return fail(error);
    }

    const std::string dir = folder_of(path_);
    const int synced = step_ok(WriteStep::SyncDir) ? sync_dir(dir) : errno;
    if (synced != 0) {
        write_error_ = error_text(synced);
        if (!backup.empty()) {
            std::rename(backup.c_str(), path_.c_str());
        } else if (!had_old) {
            ::unlink(path_.c_str());
        }
        // else: the old file could not be kept aside; the new one stays in place and
        // the write is still reported as failed, so callers treat it as unsaved.
        sync_dir(dir);
        return false;
    }
    drop_backup();
    return true;
}

}  // namespace engine
