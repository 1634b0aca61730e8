/*
 * Reads a text script of timed input events and hands them out frame by frame. load_replay reads
 * the file and parse_replay cuts it into lines and words, turns each line into an event and sorts
 * by frame. check_types can then test the type names with the caller's function. ReplayCursor
 * works on its own copy, in which every tap has become a press and a release. A malformed line
 * throws ReplayError with file and line, so no partial list is returned. The cursor only moves
 * forward, so frames must be asked for in rising order.
 */
#include "engine/core/replay.h"

#include "engine/core/decimal.h"
#include "engine/core/float_chars.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

using Kind = ReplayEvent::Kind;

// A script is a few kilobytes; the cap keeps "--input /dev/zero" from eating memory.
constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxShownChars = 40;
// Editors on some systems begin a UTF-8 text with it; the INI reader skips it too.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// '\n' is left out because parse_replay has already split at it. '\r' is needed so that a line
// ending in "\r\n" leaves nothing stuck to its last word.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words are views into the line, so the script's text must outlive them.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_space(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !is_space(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The script may come from anywhere: control bytes in a message could garble the terminal.
std::string shown(std::string_view text) {
    if (text.empty()) return "nothing";
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < kMaxShownChars; ++i) {
        // Where plain char is signed, bytes from 0x80 up would be negative and turn into '?'; as
        // unsigned they pass, which keeps UTF-8 letters readable.
        unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (text.size() > kMaxShownChars) out += "...";
    out += "'";
    return out;
}

std::string joined(std::span<const std::string_view> words) {
    std::string out;
    for (std::string_view w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

bool parse_frame(std::string_view text, long long& out) { return parse_whole(text, out); }

// "-12", "512", "512.25": the forms a person writes for a pixel. No exponent,
// no "inf" or "nan", no bare "." ends, so a typo is never read as a position.
bool parse_coordinate(std::string_view text, double& out) {
    // The form is checked by hand before any conversion: "-12" and "512.25" pass, while ".5", "5."
    // and "+5" are refused.
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (digits == 0) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        std::size_t fraction = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fraction;
        if (fraction == 0) return false;
    }
    if (i != text.size()) return false;
    // The form is settled by now, but the conversion can still fail, for example on a number too
    // large for a double.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = double_from_chars(text.data(), end, out, FloatFormat::general);
    return ec == std::errc() && ptr == end;
}

bool is_type_name(std::string_view text) {
    // At least one character must follow "o_". No coordinate starts with a letter, so a type can
    // never be confused with one.
    if (text.size() < 3 || !text.starts_with("o_")) return false;
    for (char c : text.substr(2)) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Carries the place of a line so that the checks only have to word the problem; fail puts
// "file:line: " in front and throws.
class LineError {
public:
    LineError(const std::string& file, int line) : file_(file), line_(line) {}
    [[noreturn]] void fail(const std::string& what) const {
        throw ReplayError(file_ + ":" + std::to_string(line_) + ": " + what);
    }

private:
    // A reference, not a copy: the file name must outlive the object. Both users build it as a
    // temporary within one statement.
    const std::string& file_;
    int line_;
};

// Needs at least one word, since words[0] is read untested; parse_replay skips blank lines before
// calling.
ReplayEvent parse_line(std::span<const std::string_view> words, const LineError& err) {
    ReplayEvent ev;
    if (!parse_frame(words[0], ev.frame)) {
        err.fail("a line starts with a frame number (0, 1, 2, ...), got " + shown(words[0]));
    }
    if (words.size() < 2) err.fail("frame " + std::to_string(ev.frame) + " has no event");
    std::string_view verb = words[1];
    std::span<const std::string_view> args = words.subspan(2);

    if (verb == "press" || verb == "move" || verb == "release") {
        ev.kind = verb == "press" ? Kind::Press : verb == "move" ? Kind::Move : Kind::Release;
        // One argument must be a type and two must be coordinates. A single word that is no type
        // fails the size test in the next branch, before args[1] could be read.
        if (args.size() == 1 && is_type_name(args[0])) {
            ev.on_type = true;
            ev.type = std::string(args[0]);
        } else if (args.size() != 2 || !parse_coordinate(args[0], ev.x) || !parse_coordinate(args[1], ev.y)) {
            err.fail(std::string(verb) + " needs X Y or a type, got " + shown(joined(args)));
        }
    } else if (verb == "tap") {
        if (args.size() != 1 || !is_type_name(args[0])) {
            err.fail("tap needs a type, got " + shown(joined(args)));
        }
        // expand_taps puts the release at frame + 1, which would overflow from the largest frame
        // number.
        if (ev.frame == LLONG_MAX) err.fail("tap has no next frame to release in");
        ev.kind = Kind::Tap;
        ev.on_type = true;
        ev.type = std::string(args[0]);
    } else if (verb == "back") {
        if (!args.empty()) err.fail("back takes nothing more, got " + shown(joined(args)));
        ev.kind = Kind::Back;
    } else if (verb == "autoplay") {
        // With both words checked here, the choice of kind below can take whatever is not "on" as
        // "off".
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
            err.fail("autoplay needs on or off, got " + shown(joined(args)));
        }
        ev.kind = args[0] == "on" ? Kind::AutoplayOn : Kind::AutoplayOff;
    } else if (verb == "focus") {
        if (args.size() != 1 || (args[0] != "lost" && args[0] != "gained")) {
            err.fail("focus needs lost or gained, got " + shown(joined(args)));
        }
        ev.kind = args[0] == "lost" ? Kind::FocusLost : Kind::FocusGained;
    } else {
        err.fail("unknown event " + shown(verb));
    }
    return ev;
}

}  // namespace

std::vector<ReplayEvent> parse_replay(const std::string& text, const std::string& file_name) {
    std::vector<ReplayEvent> events;
    std::string_view rest = text;
    if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
    int line_no = 0;
    while (!rest.empty()) {
        std::size_t nl = rest.find('\n');
        // When no newline is left, nl is npos and substr takes all of the rest, so a last line
        // without a newline is still read.
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        ++line_no;
        // A '#' starts a comment wherever it stands, even inside a word: "5 back#x" reads as "5
        // back".
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> words = split_words(line);
        // Skipped only after line_no was raised, so blank and comment lines count and messages
        // match what an editor shows.
        if (words.empty()) continue;
        ReplayEvent ev = parse_line(words, LineError(file_name, line_no));
        // Kept so that check_types, which runs after parsing, can still name the line.
        ev.line = line_no;
        events.push_back(std::move(ev));
    }
    // Stable, so events of the same frame keep the script's order; a press written before a move
    // in frame 10 stays before it.
    std::stable_sort(events.begin(), events.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
    return events;
}

std::vector<ReplayEvent> load_replay(const std::string& path) {
    std::error_code ec;
    // The overload with ec does not throw. For a path that does not exist it returns false, and
    // the failed open below reports it.
    if (std::filesystem::is_directory(path, ec)) throw ReplayError("cannot read " + path + ": it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError("cannot read " + path);
    std::string text;
    char buffer[16384];
    // A last block shorter than the buffer makes read fail although bytes arrived; the gcount test
    // keeps them.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Tested after each block, so the text passes the cap by at most one buffer before reading
        // stops.
        if (text.size() > kMaxScriptBytes) throw ReplayError("cannot read " + path + ": more than 64 MiB");
    }
    // The loop ends the same way at the end of the file and on a read error; bad() singles out the
    // error, so half a script is not played.
    if (in.bad()) throw ReplayError("cannot read " + path);
    return parse_replay(text, path);
}

void check_types(const std::vector<ReplayEvent>& events, const std::string& file_name,
                 const std::function<bool(const std::string&)>& known) {
    // An empty function means the caller has no list of types to check against.
    if (!known) return;
    for (const ReplayEvent& ev : events) {
        if (ev.on_type && !known(ev.type)) {
            LineError(file_name, ev.line).fail("no scene of the game has entities of type " + shown(ev.type));
        }
    }
}

// Leaves other events as they are and turns each tap into two: "10 tap o_a" becomes a press of o_a
// in frame 10 and a release in frame 11.
std::vector<ReplayEvent> expand_taps(const std::vector<ReplayEvent>& events) {
    struct Keyed {
        long long frame;
        int phase;  // 0: a tap's release, ahead of what the script wrote for that frame
        ReplayEvent event;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(events.size() + 8);
    for (const ReplayEvent& ev : events) {
        if (ev.kind != Kind::Tap) {
            keyed.push_back({ev.frame, 1, ev});
            continue;
        }
        ReplayEvent press = ev;
        press.kind = Kind::Press;
        ReplayEvent release = ev;
        release.kind = Kind::Release;
        release.frame = ev.frame + 1;
        // Only the press is still flagged as aimed at a type; the release is marked with at_touch
        // instead.
        release.on_type = false;
        release.at_touch = true;
        keyed.push_back({press.frame, 1, std::move(press)});
        keyed.push_back({release.frame, 0, std::move(release)});
    }
    // Taps in frames 10 and 11 come out as press 10, release 11, press 11, release 12. Without the
    // phase, the second press could come before the first release.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.phase < b.phase;
    });
    std::vector<ReplayEvent> out;
    out.reserve(keyed.size());
    for (Keyed& k : keyed) out.push_back(std::move(k.event));
    return out;
}

ReplayCursor::ReplayCursor(const std::vector<ReplayEvent>& events) : events_(expand_taps(events)) {}

// Returns the events not yet handed out up to and including this frame, so a skipped frame loses
// none: take(7) after take(3) gives those of frames 4 to 7. The span points into the cursor's own
// list and is valid only while the cursor lives.
std::span<const ReplayEvent> ReplayCursor::take(long long frame) {
    std::size_t start = next_;
    while (next_ < events_.size() && events_[next_].frame <= frame) ++next_;
    return {events_.data() + start, next_ - start};
}

}  // namespace engine
