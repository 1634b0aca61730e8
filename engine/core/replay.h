#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A script that could not be read or has a bad line. The message is
// "FILE:LINE: what is wrong" (or "cannot read PATH"), without the program name.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One scripted input. Press, Move and Release go to a display position (x, y) or,
// with on_type, to the first entity of `type` at the frame it runs. Tap only
// comes out of parse_replay; expand_taps turns it into a Press on the type and a
// Release with at_touch one frame later.
struct ReplayEvent {
    enum class Kind { Press, Move, Release, Tap, Back, AutoplayOn, AutoplayOff, FocusLost, FocusGained };

    long long frame = 0;
    Kind kind = Kind::Press;
    bool on_type = false;
    std::string type;
    double x = 0, y = 0;
    // The release of a tap: it goes up where the touch went down, even if the
    // entity pressed has since moved or gone (a button that changes the scene).
    // It keeps the tapped type in `type`, for messages only.
    bool at_touch = false;
    int line = 0;  // the script line it came from, for messages

    friend bool operator==(const ReplayEvent&, const ReplayEvent&) = default;
};

// Grammar, one event a line ('#' starts a comment anywhere, blank lines are
// ignored, a UTF-8 byte-order mark at the start is skipped):
//   F press X Y | F move X Y | F release X Y    X, Y: display pixels, "-12", "512", "512.5"
//   F press TYPE | F move TYPE | F release TYPE  TYPE: "o_" then letters, digits, '_'
//   F tap TYPE | F back | F autoplay on | F autoplay off
//   F focus lost | F focus gained    the window loses the player (focus, minimised, the
//                                    app in the background) or has them back
// F is a frame number (decimal digits, counted from 0). Events come back sorted by
// frame, in file order within a frame. Throws ReplayError naming file_name and line.
std::vector<ReplayEvent> parse_replay(const std::string& text, const std::string& file_name);

// Reads and parses the file at path; an unreadable file throws "cannot read PATH".
std::vector<ReplayEvent> load_replay(const std::string& path);

// Throws ReplayError "FILE:LINE: ..." for the first event on a type that `known`
// says no scene of the game has: such a touch could never meet anything. An
// empty `known` knows every type.
void check_types(const std::vector<ReplayEvent>& events, const std::string& file_name,
                 const std::function<bool(const std::string&)>& known);

// Each Tap at frame F becomes a Press on its type at F and a Release at_touch at
// F+1. In frame F+1 the releases of taps come first, so "200 tap o_a" followed by
// "201 press 10 10" lifts the first touch before the second goes down.
std::vector<ReplayEvent> expand_taps(const std::vector<ReplayEvent>& events);

// Hands the world the events due at each frame, taps already expanded.
class ReplayCursor {
public:
    ReplayCursor() = default;
    explicit ReplayCursor(const std::vector<ReplayEvent>& events);

    // Every event not yet handed out whose frame is at most `frame`, in order.
    // Called once per frame with 0, 1, 2, ... that is exactly the frame's events;
    // a skipped frame's events come late rather than never.
    std::span<const ReplayEvent> take(long long frame);

    bool done() const { return next_ == events_.size(); }
    std::size_t remaining() const { return events_.size() - next_; }

private:
    std::vector<ReplayEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace engine
