/*
 * Builds each message as one string, with prefix and text escaped separately so that only the
 * final newline is real, then writes and flushes it. The prefix is one static string shared by the
 * setter, the getter and report().
 */
#include "engine/core/report.h"

#include <cstdio>

namespace engine {
namespace {

std::string& program_name() {
    static std::string name = "game";
    return name;
}

}  // namespace

void set_report_program(std::string program) { program_name() = std::move(program); }

const std::string& report_program() { return program_name(); }

std::string escape_control(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, because where plain char is signed, bytes from 0x80 up would be negative and
        // count as below 0x20. This way UTF-8 text passes unchanged, while 0x7f becomes \x7f.
        const auto b = static_cast<unsigned char>(c);
        switch (b) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case 0x1b: out += "\\e"; break;
            default:
                if (b < 0x20 || b == 0x7f) {
                    out += "\\x";
                    out += kHex[b >> 4];
                    out += kHex[b & 0x0f];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

void report(std::string_view message) {
    const std::string line = escape_control(program_name()) + ": " + escape_control(message) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace engine
