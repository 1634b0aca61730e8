#include "engine/sdl/quiet_libraries.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Enough for a library's reason; a longer one is cut so that the message stays a line.
constexpr std::size_t kMaxQuoted = 160;
// What is read back of the held file: more than any library says about one file.
constexpr std::size_t kMaxHeld = 4096;

// The first line with anything on it, without surrounding blanks, cut to kMaxQuoted.
std::string first_line(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::size_t a = start, b = end;
        while (a < b && (text[a] == ' ' || text[a] == '\t' || text[a] == '\r')) ++a;
        while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t' || text[b - 1] == '\r')) --b;
        if (b > a) return text.substr(a, std::min(b - a, kMaxQuoted));
        start = end + 1;
    }
    return {};
}

// The shape of ALSA's error handler (snd_lib_error_handler_t).
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

[[maybe_unused]] void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

std::string read_back(std::FILE* file) {
    std::array<char, kMaxHeld> buffer{};
    std::rewind(file);
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    return std::string(buffer.data(), got);
}

}  // namespace

QuietLibraries::QuietLibraries() {
    SDL_LogGetOutputFunction(&saved_log_, &saved_log_data_);
    SDL_LogSetOutputFunction(&QuietLibraries::keep_log, this);

    std::fflush(stderr);
    held_ = std::tmpfile();
    const int target = held_ ? fileno(held_) : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (target < 0) return;  // nowhere to send it: the libraries speak as before
    saved_stderr_ = ::dup(STDERR_FILENO);
    if (saved_stderr_ >= 0 && ::dup2(target, STDERR_FILENO) < 0) {
        ::close(saved_stderr_);
        saved_stderr_ = -1;
    }
    if (!held_) ::close(target);
}

QuietLibraries::~QuietLibraries() { release(); }

std::string QuietLibraries::release() {
    if (!active_) return {};
    active_ = false;
    std::fflush(stderr);
    if (saved_stderr_ >= 0) {
        ::dup2(saved_stderr_, STDERR_FILENO);
        ::close(saved_stderr_);
        saved_stderr_ = -1;
    }
    SDL_LogSetOutputFunction(saved_log_, saved_log_data_);
    std::string said;
    if (held_) {
        said = read_back(held_);
        std::fclose(held_);
        held_ = nullptr;
    }
    return first_line(said + "\n" + logged_);
}

bool quiet_alsa() {
#ifdef __EMSCRIPTEN__
    return false;  // a browser's sound is no ALSA, and a page loads no library
#else
    static const bool quiet = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return false;
        auto set = reinterpret_cast<AlsaSetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
        if (!set || set(&ignore_alsa_error) != 0) {
            ::dlclose(alsa);
            return false;
        }
        return true;  // the handle stays open: see the header
    }();
    return quiet;
#endif
}

std::string library_reason(const std::string& error, const std::string& said) {
    if (said.empty() || said == error) return error.empty() ? said : error;
    if (error.empty()) return said;
    return error + " (" + said + ")";
}

void QuietLibraries::keep_log(void* self, int, SDL_LogPriority, const char* message) {
    auto* quiet = static_cast<QuietLibraries*>(self);
    if (quiet->logged_.size() < kMaxHeld && message) quiet->logged_.append(message).append("\n");
}

}  // namespace engine
