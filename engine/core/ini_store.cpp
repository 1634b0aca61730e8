#include "engine/core/ini_store.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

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

// Turns a byte stream into lines, holding at most one line (plus its CR) at a time.
// The UTF-8 byte-order mark is dropped when the stream starts with it.
class LineSplitter {
public:
    template <typename OnLine>
    void feed(const char* data, std::size_t size, OnLine&& on_line) {
        for (std::size_t i = 0; i < size; ++i) {
            const char c = data[i];
            if (bom_pending_) {
                static constexpr char kBom[] = "\xEF\xBB\xBF";
                if (c == kBom[bom_matched_]) {
                    if (++bom_matched_ == 3) bom_pending_ = false;
                    continue;
                }
                release_bom_prefix(on_line);
            }
            push(c, on_line);
        }
    }

    // The file ended: the last line needs no line end to count.
    template <typename OnLine>
    void finish(OnLine&& on_line) {
        if (bom_pending_) release_bom_prefix(on_line);
        if (!line_.empty() || overlong_) end_line(on_line);
    }

private:
    template <typename OnLine>
    void release_bom_prefix(OnLine& on_line) {
        bom_pending_ = false;
        static constexpr char kBom[] = "\xEF\xBB\xBF";
        for (int i = 0; i < bom_matched_; ++i) push(kBom[i], on_line);
    }

    template <typename OnLine>
    void push(char c, OnLine& on_line) {
        if (c == '\n') {
            end_line(on_line);
        } else if (!overlong_) {
            // Room for the line and the CR of a CRLF end.
            if (line_.size() > IniStore::kMaxLineBytes) {
                overlong_ = true;
                line_.clear();
            } else {
                line_.push_back(c);
            }
        }
    }

    template <typename OnLine>
    void end_line(OnLine& on_line) {
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        if (!overlong_ && line_.size() <= IniStore::kMaxLineBytes) on_line(std::string_view(line_));
        line_.clear();
        overlong_ = false;
    }

    std::string line_;
    bool overlong_ = false;
    bool bom_pending_ = true;
    int bom_matched_ = 0;
};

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

// Makes a rename in `dir` durable. A folder we may not open for reading, or a file
// system that cannot sync folders, is accepted: refusing would mean the progress
// could never be saved there at all.
bool sync_dir(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == EACCES;
    const int rc = fsync_retrying(fd);
    const int error = errno;
    ::close(fd);
    return rc == 0 || error == EINVAL || error == ENOTSUP;
}

// A name beside `path` that no other write, in this process or another, is using.
std::string sibling_name(const std::string& path, const char* what) {
    static std::atomic<unsigned> counter{0};
    return path + what + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

std::string folder_of(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? std::string(".") : dir;
}

}  // namespace

IniStore::IniStore(std::string path) : path_(std::move(path)) {}

void IniStore::load() {
    loose_.clear();
    sections_.clear();

    // Non-blocking so that a pipe put in the file's place cannot hang the start.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }

    Keys* current = nullptr;
    auto on_line = [&](std::string_view raw) {
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#') return;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = &sections_[std::string(trim(line.substr(1, line.size() - 2)))];
            return;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return;
        const std::string_view key = trim(line.substr(0, eq));
        if (key.empty()) return;
        Keys& target = current != nullptr ? *current : loose_;
        target[std::string(key)] = std::string(trim(line.substr(eq + 1)));
    };

    LineSplitter splitter;
    char buffer[64 * 1024];
    std::uintmax_t total = 0;
    bool cut = false;
    for (;;) {
        const std::uintmax_t room = kMaxFileBytes - total;
        if (room == 0) {
            char probe;
            const ssize_t n = read_retrying(fd, &probe, 1);
            if (n < 0) {
                loose_.clear();
                sections_.clear();
                ::close(fd);
                return;
            }
            cut = n > 0;
            break;
        }
        const std::size_t want = room < sizeof buffer ? static_cast<std::size_t>(room) : sizeof buffer;
        const ssize_t n = read_retrying(fd, buffer, want);
        if (n < 0) {
            // Half a file is not the player's progress: treat it as unreadable.
            loose_.clear();
            sections_.clear();
            ::close(fd);
            return;
        }
        if (n == 0) break;
        total += static_cast<std::uintmax_t>(n);
        splitter.feed(buffer, static_cast<std::size_t>(n), on_line);
    }
    ::close(fd);
    // A line cut by the size bound could be a truncated number: drop it.
    if (!cut) splitter.finish(on_line);
}

double IniStore::read(const std::string& section, const std::string& key, double fallback) const {
    const auto s = sections_.find(section);
    if (s == sections_.end()) return fallback;
    const auto k = s->second.find(key);
    if (k == s->second.end()) return fallback;
    double value = 0;
    return parse_number(k->second, value) ? value : fallback;
}

bool IniStore::write(const std::string& section, const std::string& key, double value) {
    if (!std::isfinite(value) || !valid_section(section) || !valid_key(key)) return false;
    sections_[section][key] = format_number(value);
    return replace_file(render());
}

bool IniStore::parse_number(const std::string& text, double& out) {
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
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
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
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

std::string IniStore::render() const {
    std::string out;
    for (const auto& [key, value] : loose_) out += key + "=" + value + "\n";
    bool first = loose_.empty();
    for (const auto& [name, keys] : sections_) {
        if (!first) out += "\n";
        first = false;
        out += "[" + name + "]\n";
        for (const auto& [key, value] : keys) out += key + "=" + value + "\n";
    }
    return out;
}

bool IniStore::replace_file(const std::string& contents) {
    if (!step_ok(WriteStep::Open)) return false;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = sibling_name(path_, ".tmp.");
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return false;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }

    auto fail = [&]() {
        if (file != nullptr) std::fclose(file);
        ::unlink(temp.c_str());
        return false;
    };
    if (!step_ok(WriteStep::Write) || !write_all_ok(file, contents)) return fail();
    if (!step_ok(WriteStep::Flush) || std::fflush(file) != 0) return fail();
    if (!step_ok(WriteStep::Sync) || fsync_retrying(::fileno(file)) != 0) return fail();
    if (!step_ok(WriteStep::Close)) return fail();
    const int closed = std::fclose(file);
    file = nullptr;
    if (closed != 0) return fail();

    if (!step_ok(WriteStep::Rename)) return fail();
    // The old file stays reachable under a second name until the folder is synced,
    // so that a failure there can still put it back.
    struct stat old_info {};
    const bool had_old = ::lstat(path_.c_str(), &old_info) == 0;
    std::string backup;
    if (had_old) {
        for (int attempt = 0; attempt < 16; ++attempt) {
            std::string name = sibling_name(path_, ".old.");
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
        drop_backup();
        return fail();
    }

    const std::string dir = folder_of(path_);
    if (!step_ok(WriteStep::SyncDir) || !sync_dir(dir)) {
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
