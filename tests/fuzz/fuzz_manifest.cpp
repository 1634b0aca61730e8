// The asset manifest's reader on any text: it either refuses it with one line
// "ORIGIN:LINE: what is wrong" (an AssetError, nothing else), or every entry it
// hands the game is within the format's bounds and names a file inside the asset
// folder.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/manifest.h"

namespace {

using engine::Manifest;
using B = engine::ManifestBounds;

// The handler below cuts this label off the message by its length, so parse must be given the very
// same text.
constexpr std::string_view kOrigin = "fuzz/manifest.txt";

// Ends with abort because libFuzzer takes that as a crash and saves the input that led to it.
[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "manifest fuzz: %s\n", what.c_str());
    std::abort();
}

void check(bool ok, const std::string& name, const char* what) {
    if (!ok) fault(name + ": " + what);
}

// Compares whole parts between slashes, so "a..b.png" passes while "a/../b.png" fails at its
// second part, even though that path would end up inside the folder.
void check_file(const std::string& file, const std::string& name) {
    check(!file.empty() && file.front() != '/', name, "file not relative to the asset folder");
    check(file.find('\\') == std::string::npos, name, "backslash in the file");
    check(file.find_first_of(" \t\n#") == std::string::npos, name, "a separator in the file");
    std::string_view rest = file;
    for (;;) {
        const std::size_t slash = rest.find('/');
        // Checked before the loop may end, so the last part counts too: in "sub/.." no slash is
        // left, and substr takes all of "..".
        check(rest.substr(0, slash) != "..", name, "file leaves the asset folder");
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
}

// A missing stamp is allowed. The crc is not checked, since every 32-bit value can be written as 8
// hex digits.
void check_stamp(const std::optional<engine::FileStamp>& stamp, const std::string& name) {
    if (stamp) check(stamp->bytes >= 1 && stamp->bytes <= B::kMaxFileBytes, name, "bytes out of bounds");
}

bool coordinate(double v) { return std::isfinite(v) && std::abs(v) <= B::kMaxCoordinate; }

// Starts at 1 because text without a line end is still one line. "a\n" counts as 2, the empty rest
// after the last line end included.
std::size_t line_count(std::string_view text) {
    std::size_t n = 1;
    for (const char c : text) n += c == '\n';
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input has no closing NUL, so the length is passed; NUL bytes within it reach the parser
    // as part of the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Manifest m;
    try {
        // Any exception but AssetError leaves this function uncaught, which the fuzzer reports as
        // a crash.
        m = Manifest::parse(text, std::string(kOrigin));
    } catch (const engine::AssetError& e) {
        // Refused: one line naming the manifest and a line of it.
        const std::string_view message = e.what();
        if (message.find('\n') != std::string_view::npos) fault("a message of more than one line");
        if (!message.starts_with(std::string(kOrigin) + ":")) fault("a message not naming the manifest");
        // The extra 1 skips the ':' that the check above has just found. From
        // "fuzz/manifest.txt:12: ..." this leaves "12: ...", so digits becomes 2.
        const std::string_view rest = message.substr(kOrigin.size() + 1);
        std::size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
        if (digits == 0 || !rest.substr(digits).starts_with(": ")) fault("a message not naming a line");
        // At least one digit is certain here. A number too large for stoul makes it throw, which
        // ends the run as a failure as well.
        const std::size_t line = std::stoul(std::string(rest.substr(0, digits)));
        if (line == 0 || line > line_count(text)) fault("a message naming a line the text does not have");
        return 0;
    }

    // The key and the name inside the entry are stored separately, so they could differ; the loops
    // for the other kinds compare them too.
    for (const auto& [name, s] : m.sprites()) {
        check(s.name == name && !name.empty(), name, "sprite filed under another name");
        check_file(s.file, name);
        check_stamp(s.stamp, name);
        check(s.frames >= 1 && s.width >= 1 && s.height >= 1 && s.height <= B::kMaxStripHeight, name,
              "a size out of bounds");
        // With at least one frame, this bounds the width of a single frame as well. It also comes
        // before the area check so that both factors are bounded there: 32768 x 16384 = 536870912
        // still fits in 32 bits.
        check(s.strip_width() <= B::kMaxStripWidth, name, "strip too wide");
        check(s.strip_width() * s.height <= B::kMaxStripArea, name, "strip too large");
        check(s.bbox.left < s.bbox.right && s.bbox.top < s.bbox.bottom, name, "empty outline");
        for (const int v : {s.origin_x, s.origin_y, s.bbox.left, s.bbox.top, s.bbox.right, s.bbox.bottom}) {
            check(v >= -B::kMaxCoordinate && v <= B::kMaxCoordinate, name, "coordinate out of bounds");
        }
        // An image line cannot give these values, so they are the parser's own and must match the
        // picture's size exactly.
        if (s.is_image) {
            check(s.frames == 1 && s.origin_x == 0 && s.origin_y == 0, name, "an image with frames or an anchor");
            check(s.bbox == (engine::RectI{0, 0, s.width, s.height}), name, "an image's outline is not the image");
        }
    }
    for (const auto& [name, p] : m.paths()) {
        check(p.name == name, name, "path filed under another name");
        check(p.points.size() >= 2, name, "a path of fewer than 2 points");
        for (const engine::PathPoint& point : p.points) {
            check(coordinate(point.x) && coordinate(point.y), name, "path point out of bounds");
        }
    }
    for (const auto& [number, s] : m.sounds()) {
        // Sounds have no name, so one is made up for the fault messages.
        const std::string name = "sound " + std::to_string(number);
        check(s.number == number && number >= 0 && number <= B::kMaxSoundNumber, name, "number out of bounds");
        check_file(s.file, name);
        check_stamp(s.stamp, name);
    }
    for (const auto& [name, mu] : m.music()) {
        check(mu.name == name, name, "music filed under another name");
        check_file(mu.file, name);
        check_stamp(mu.stamp, name);
    }
    for (const auto& [name, f] : m.fonts()) {
        check(f.name == name, name, "font filed under another name");
        check_file(f.file, name);
        check_stamp(f.stamp, name);
        check(f.size >= B::kMinFontSize && f.size <= B::kMaxFontSize, name, "size out of bounds");
    }
    return 0;
}
