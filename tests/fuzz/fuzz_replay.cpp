// The replay script's reader on any text: it either refuses it with one line
// "FILE:LINE: what is wrong" that no byte of the script can turn into a terminal
// command, or hands out events in frame order that the taps' expansion and the
// cursor deliver whole, each once, never before its frame.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/replay.h"

namespace {

using engine::ReplayEvent;
using Kind = ReplayEvent::Kind;

constexpr std::string_view kFile = "fuzz.txt";

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "replay fuzz: %s\n", what.c_str());
    std::abort();
}

std::size_t line_count(std::string_view text) {
    std::size_t n = 1;
    for (const char c : text) n += c == '\n';
    return n;
}

// A refusal: the file, a line the text has, and no control byte at all.
void check_refusal(std::string_view message, std::string_view text) {
    for (const char c : message) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) fault("a control byte in the message");
    }
    if (!message.starts_with(std::string(kFile) + ":")) fault("a message not naming the script");
    const std::string_view rest = message.substr(kFile.size() + 1);
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0 || !rest.substr(digits).starts_with(": ")) fault("a message not naming a line");
    const std::size_t line = std::stoul(std::string(rest.substr(0, digits)));
    if (line == 0 || line > line_count(text)) fault("a message naming a line the script does not have");
}

bool type_name(const std::string& t) {
    if (t.size() < 3 || !t.starts_with("o_")) return false;
    for (const char c : t.substr(2)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ReplayEvent> events;
    try {
        events = engine::parse_replay(text, std::string(kFile));
    } catch (const engine::ReplayError& e) {
        check_refusal(e.what(), text);
        return 0;
    }

    std::size_t taps = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ReplayEvent& e = events[i];
        if (e.frame < 0) fault("a frame before the first");
        if (e.line < 1 || static_cast<std::size_t>(e.line) > line_count(text)) fault("an event from no line");
        if (i > 0) {
            const ReplayEvent& before = events[i - 1];
            if (before.frame > e.frame) fault("events out of frame order");
            if (before.frame == e.frame && before.line >= e.line) fault("a frame's events out of file order");
        }
        if (e.at_touch) fault("a script event released at the touch");
        const bool touch = e.kind == Kind::Press || e.kind == Kind::Move || e.kind == Kind::Release;
        if (e.kind == Kind::Tap && !e.on_type) fault("a tap on no type");
        if (e.on_type && (!type_name(e.type) || !(touch || e.kind == Kind::Tap))) fault("a bad type event");
        if (!e.on_type && (!e.type.empty() || (touch && !(std::isfinite(e.x) && std::isfinite(e.y))))) {
            fault("a bad position event");
        }
        if (e.kind == Kind::Tap) ++taps;
    }

    // A type check refuses with a line too, and only for a type it does not know.
    try {
        engine::check_types(events, std::string(kFile), [](const std::string& t) { return t.size() % 2 == 0; });
        for (const ReplayEvent& e : events) {
            if (e.on_type && e.type.size() % 2 != 0) fault("an unknown type let through");
        }
    } catch (const engine::ReplayError& e) {
        check_refusal(e.what(), text);
    }

    // Each tap is a press and a release a frame later; nothing else changes.
    const std::vector<ReplayEvent> expanded = engine::expand_taps(events);
    if (expanded.size() != events.size() + taps) fault("taps expanded into the wrong number of events");
    for (std::size_t i = 1; i < expanded.size(); ++i) {
        if (expanded[i - 1].frame > expanded[i].frame) fault("expanded events out of frame order");
    }
    for (const ReplayEvent& e : expanded) {
        if (e.kind == Kind::Tap) fault("a tap left after the expansion");
        if (e.at_touch && (e.kind != Kind::Release || e.on_type)) fault("a release at the touch that is not one");
    }

    // The cursor, asked frame by frame (the frames with events, and the one after
    // each), hands each event out once and in its own frame.
    engine::ReplayCursor cursor(events);
    std::size_t handed = 0;
    long long last = -1;
    for (const ReplayEvent& e : expanded) {
        if (e.frame <= last) continue;
        for (const long long f : {e.frame - 1, e.frame}) {
            if (f <= last) continue;
            for (const ReplayEvent& out : cursor.take(f)) {
                if (out.frame != f) fault("an event handed out in another frame");
                if (!(out == expanded[handed])) fault("events handed out in another order");
                ++handed;
            }
            last = f;
        }
    }
    if (handed != expanded.size() || !cursor.done()) fault("the cursor kept events back");
    return 0;
}
