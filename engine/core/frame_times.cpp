/*
 * Times the frames of a run and writes one text line for each drawing. Within a frame,
 * step_begins() notes the start, recorded() takes the drawing's times from the timed canvas and
 * the visit from SceneVisits, and step_ends() adds up the step time and writes the line. Steps
 * without a drawing write nothing; their time and count carry over to the next drawn one. A failed
 * write or close() throws, while the destructor closes without reporting.
 */
#include "engine/core/frame_times.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/core/user_error.h"
#include "engine/core/world.h"

namespace engine {
namespace {

constexpr std::string_view kColumns = "frame scene visit steps step_us draw_us present_us at_us\n";

// Appends the number and a separator; the buffer is sized for the longest line.
char* put_number(char* at, char* end, std::int64_t n, char after) {
    at = std::to_chars(at, end, n).ptr;
    *at++ = after;
    return at;
}

}  // namespace

FrameTimesFile::FrameTimesFile(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw UserError("cannot write the frame times file " + path);
}

FrameTimesFile::~FrameTimesFile() {
    if (file_) std::fclose(file_);
}

void FrameTimesFile::fail() const {
    // Saved first, as building the message may change errno.
    const int err = errno;
    std::string why = "cannot write the frame times file " + path_;
    if (err != 0) {
        why += ": ";
        why += std::strerror(err);
    }
    throw UserError(why);
}

void FrameTimesFile::put(const char* data, std::size_t n) {
    // Cleared so that fail() can't report a reason left by an earlier call.
    errno = 0;
    if (std::fwrite(data, 1, n, file_) != n) fail();
}

void FrameTimesFile::write_header(std::string_view renderer, Size display, std::int64_t clock0_unix_us) {
    std::string head = "# frame times: renderer=";
    // A name with spaces would split the line's words.
    for (char c : renderer) head.push_back(c == ' ' || c == '\n' ? '_' : c);
    head += " display=" + std::to_string(display.w) + "x" + std::to_string(display.h);
    head += " clock0_unix_us=" + std::to_string(clock0_unix_us) + "\n";
    put(head.data(), head.size());
    put(kColumns.data(), kColumns.size());
}

void FrameTimesFile::write(const Line& line) {
    // The scene's name is the game's (r_ and a word): far below the buffer, but
    // a longer one is cut rather than overrun it.
    constexpr std::size_t kNumbers = 7 * (std::numeric_limits<std::int64_t>::digits10 + 3);
    // digits10 is 18, so 18 + 3 holds 19 digits, a sign and a separator; seven numbers take 147 of
    // the 256 bytes and leave 109 for the name.
    const std::size_t name = std::min(line.scene.size(), sizeof buf_ - kNumbers);
    char* const end = buf_ + sizeof buf_;
    char* at = put_number(buf_, end, line.frame, ' ');
    at = std::copy_n(line.scene.data(), name, at);
    *at++ = ' ';
    at = put_number(at, end, line.visit, ' ');
    at = put_number(at, end, line.steps, ' ');
    at = put_number(at, end, line.step_us, ' ');
    at = put_number(at, end, line.draw_us, ' ');
    at = put_number(at, end, line.present_us, ' ');
    at = put_number(at, end, line.at_us, '\n');
    put(buf_, static_cast<std::size_t>(at - buf_));
}

void FrameTimesFile::close() {
    if (!file_) return;
    std::FILE* f = file_;
    // Cleared before anything can throw, so the destructor doesn't close the stream again.
    file_ = nullptr;
    errno = 0;
    const bool flushed = std::fflush(f) == 0;
    const int flush_errno = errno;
    const bool closed = std::fclose(f) == 0;
    // fclose() may overwrite errno; the flush's reason came first.
    if (!flushed) errno = flush_errno;
    if (!flushed || !closed) fail();
}

void FrameTimesFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

std::int64_t SceneVisits::see(const World& world) {
    const std::string& name = world.scene_name();
    std::uint64_t newest = 0, oldest_own = std::numeric_limits<std::uint64_t>::max();
    bool own = false;
    for (const Entity* e : world.entities()) {
        newest = std::max(newest, e->id());
        if (!e->persistent) {
            own = true;
            oldest_own = std::min(oldest_own, e->id());
        }
    }
    // Ids grow with creation: if the frames before reached id 40 and the oldest entity here that
    // doesn't persist is 41, the scene was started again. The first call counts as a start too,
    // giving visit 0.
    const bool started =
        visit_ < 0 || scene_ == nullptr || *scene_ != name || (own && had_own_ && oldest_own > newest_);
    if (started) ++visit_;
    scene_ = &name;
    // Keeps the highest id seen so far, even when that entity is gone.
    newest_ = std::max(newest_, newest);
    had_own_ = own;
    return visit_;
}

std::int64_t FrameTimer::us(Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

void FrameTimer::step_begins() { began_ = Clock::now(); }

void FrameTimer::recorded(const World& world, std::int64_t frame) {
    // Done before the early return, so scene starts in steps without a drawing count too.
    const std::int64_t visit = visits_.see(world);
    if (!canvas_.drew()) return;
    canvas_.forget_drawing();
    recorded_at_ = Clock::now();
    recorded_drawing_ = true;
    line_.frame = frame;
    line_.scene = world.scene_name();
    line_.visit = visit;
    line_.draw_us = us(canvas_.present_began() - canvas_.draw_began());
    line_.present_us = us(recorded_at_ - canvas_.present_began());
    line_.at_us = us(canvas_.present_ended() - clock0_);
}

void FrameTimer::step_ends() {
    const Clock::time_point now = Clock::now();
    ++line_.steps;
    if (!recorded_drawing_) {
        steps_time_ += now - began_;
        return;
    }
    // Leaves out the drawing, the present and the record: begun at 0, drawing at 3000, recorded at
    // 5000 and ended at 5200 us gives 3000 + 200 = 3200.
    steps_time_ += (canvas_.draw_began() - began_) + (now - recorded_at_);
    line_.step_us = us(steps_time_);
    file_.write(line_);
    recorded_drawing_ = false;
    steps_time_ = {};
    line_.steps = 0;
}

}  // namespace engine
