/*
 * Turns manifest text into a Manifest and answers lookups in it. load() reads the file and hands
 * its text to parse(), which goes line by line: it cuts a line into fields, checks them as an
 * Entry against the rule of their kind, builds that kind's record and stores it by name or number.
 * Helpers report a fault as a LineError, which parse() rethrows as an AssetError with origin and
 * line, so the first bad line ends the parse. Fields and entry values are views into the parsed
 * text; the records copy what they keep.
 */
#include "engine/core/manifest.h"
#include "engine/core/float_chars.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

using B = ManifestBounds;

// A fault in one line; parse() adds the file and line number.
struct LineError {
    std::string what;
};

// Code reached from parse()'s try block reports faults through this, since it does not know the
// line number. Lookups run with no current line and throw AssetError themselves.
[[noreturn]] void fail(std::string what) { throw LineError{std::move(what)}; }

// Built by appending: GCC 12 at -O2 and above warns falsely (-Wrestrict) about
// `"'" + std::string(text)`.
std::string in_quotes(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('\'');
    quoted.append(text);
    quoted.push_back('\'');
    return quoted;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A run of blanks counts as one separator and blanks at either end are dropped, so no field is
// ever empty; checked_file() relies on that. A blank line gives an empty vector, which parse()
// takes as the sign to skip it. The views share the memory of `line`.
std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Unlike split_fields(), this keeps empty parts: "1,,2" gives "1", "" and "2", and an empty text
// gives one empty part. A stray separator therefore reaches the callers as a part they can refuse,
// rather than vanishing.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// A whole number from `low` to `high`; one beyond the range of 64 bits reads as
// out of range too.
std::int64_t parse_bounded(std::string_view text, std::string_view what, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    const char* last = text.data() + text.size();
    // from_chars takes a leading '-' but neither '+' nor blanks. On overflow it still moves `end`
    // past all the digits, so a 30-digit number passes the test below and is reported as out of
    // range, while "12x" stops at the 'x' and is reported as not whole.
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || end != last || (error != std::errc() && error != std::errc::result_out_of_range)) {
        fail(std::string(what) + " " + in_quotes(text) + " is not a whole number");
    }
    // The overflow error has to be tested as well as the range: from_chars leaves `value` at 0
    // then, which may lie within the bounds.
    if (error == std::errc::result_out_of_range || value < low || value > high) {
        fail(std::string(what) + " must be from " + std::to_string(low) + " to " + std::to_string(high) +
             ", found " + std::string(text));
    }
    return value;
}

int parse_int(std::string_view text, std::string_view what, int low, int high) {
    // The cast loses nothing, because both bounds are ints and the result lies between them.
    return static_cast<int>(parse_bounded(text, what, low, high));
}

int parse_coordinate(std::string_view text, std::string_view what) {
    return parse_int(text, what, -B::kMaxCoordinate, B::kMaxCoordinate);
}

double parse_decimal(std::string_view text, std::string_view what) {
    double value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = double_from_chars(text.data(), last, value, FloatFormat::fixed);
    // NaN has to be refused here: comparisons with it are false, so it would slip through the
    // range check below.
    if (text.empty() || error != std::errc() || end != last || !std::isfinite(value)) {
        fail(std::string(what) + " " + in_quotes(text) + " is not a decimal number");
    }
    if (std::abs(value) > B::kMaxCoordinate) {
        fail(std::string(what) + " must be within +-" + std::to_string(B::kMaxCoordinate) + ", found " +
             std::string(text));
    }
    return value;
}

// Callers index the result directly, so the count must match exactly: with count 2, "3,4" gives
// {3, 4}, while "3" and "3,4,5" both fail. Each number must also lie within the coordinate bounds.
std::vector<int> parse_ints(std::string_view text, std::size_t count, std::string_view key) {
    const std::vector<std::string_view> parts = split(text, ',');
    if (parts.size() != count) {
        fail(std::string(key) + "=" + std::string(text) + " needs " + std::to_string(count) +
             " numbers separated by ','");
    }
    std::vector<int> values;
    for (std::string_view part : parts) values.push_back(parse_coordinate(part, key));
    return values;
}

std::uint32_t parse_crc(std::string_view text) {
    constexpr std::size_t kDigits = 8;
    std::uint32_t crc = 0;
    const char* last = text.data() + text.size();
    // Exactly eight digits are asked for, so leading zeros must be written out and the value fills
    // 32 bits at most; the conversion below cannot overflow.
    bool ok = text.size() == kDigits;
    // The cast matters: isxdigit is undefined for a negative argument, which a byte above 0x7F
    // becomes where char is signed.
    for (const char c : text) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
    if (ok) {
        const auto [end, error] = std::from_chars(text.data(), last, crc, 16);
        ok = error == std::errc() && end == last;
    }
    if (!ok) fail("crc " + in_quotes(text) + " is not 8 hexadecimal digits");
    return crc;
}

// The manifest must never send a loader outside the asset folder.
std::string checked_file(std::string_view file) {
    // front() needs a non-empty text. The positional fields passed in come from split_fields(),
    // which yields no empty ones.
    if (file.front() == '/') fail("file " + in_quotes(file) + " must be relative to the asset folder");
    if (file.find('\\') != std::string_view::npos) fail("file " + in_quotes(file) + " must use '/' between folders");
    // Whole components are compared, so "a/../b.png" is refused while "a..b.png" is accepted.
    for (std::string_view part : split(file, '/')) {
        if (part == "..") fail("file " + in_quotes(file) + " must not leave the asset folder");
    }
    return std::string(file);
}

// What one kind of entry must look like: `positional` counts the fields after the kind, and
// `usage` is the text shown when the shape is wrong.
struct KindRule {
    std::string_view kind;
    std::size_t positional;
    std::vector<std::string_view> keys;      // required
    std::vector<std::string_view> optional;  // may be left out
    std::string_view usage;
};

// Serves both as the optional keys of the kinds that have a file and as the pair that
// Entry::stamp() insists on together.
const std::vector<std::string_view> kStampKeys = {"bytes", "crc"};

// The table is built on the first call and lives until the program ends, so an Entry may keep a
// pointer into it. A kind added here also needs a branch in Manifest::parse(), whose final else
// reads whatever is left as a font.
const std::vector<KindRule>& kind_rules() {
    static const std::vector<KindRule> rules = {
        {"sprite", 2, {"frames", "w", "h", "origin", "bbox"}, kStampKeys,
         "sprite NAME FILE frames=N w=W h=H origin=X,Y bbox=L,T,R,B [bytes=B crc=C]"},
        {"image", 2, {"w", "h"}, kStampKeys, "image NAME FILE w=W h=H [bytes=B crc=C]"},
        {"path", 1, {"closed", "points"}, {}, "path NAME closed=0|1 points=X,Y;X,Y;..."},
        {"sound", 2, {}, kStampKeys, "sound NUMBER FILE [bytes=B crc=C]"},
        {"music", 2, {}, kStampKeys, "music NAME FILE [bytes=B crc=C]"},
        {"font", 2, {"size"}, kStampKeys, "font NAME FILE size=PX [bytes=B crc=C]"},
    };
    return rules;
}

bool listed(const std::vector<std::string_view>& keys, std::string_view key) {
    for (std::string_view k : keys)
        if (k == key) return true;
    return false;
}

// One entry split into its positional fields and its key=value fields, checked
// against the rule of its kind.
class Entry {
public:
    // `fields` must not be empty. The checks run from the kind to the shape, then to each key, and
    // last to the missing keys, so the message names the first of these that fails.
    explicit Entry(const std::vector<std::string_view>& fields) {
        const std::string_view kind = fields.front();
        for (const KindRule& candidate : kind_rules()) {
            if (candidate.kind == kind) rule_ = &candidate;
        }
        if (rule_ == nullptr) fail("unknown kind " + in_quotes(kind));

        const std::size_t n = rule_->positional;
        // The size test guards the indexing in the loop. A positional field may not contain '=',
        // so "sprite hero frames=4" is answered with the usage line instead of taking "frames=4"
        // as the file.
        bool shape_ok = fields.size() >= 1 + n;
        for (std::size_t i = 1; shape_ok && i <= n; ++i) {
            shape_ok = fields[i].find('=') == std::string_view::npos;
        }
        if (!shape_ok) fail("expected " + std::string(rule_->usage));
        positional_.assign(fields.begin() + 1, fields.begin() + static_cast<std::ptrdiff_t>(1 + n));

        for (std::size_t i = 1 + n; i < fields.size(); ++i) {
            const std::string_view field = fields[i];
            const std::size_t eq = field.find('=');
            // An `eq` of 0 is a field such as "=5", with no key. The first '=' splits the field,
            // and an empty value such as "w=" passes here and is refused by the code that reads
            // the value.
            if (eq == std::string_view::npos || eq == 0) {
                fail("expected key=value, found " + in_quotes(field) + " (" + std::string(rule_->usage) + ")");
            }
            const std::string_view key = field.substr(0, eq);
            const bool known = listed(rule_->keys, key) || listed(rule_->optional, key);
            if (!known) fail("unknown key " + in_quotes(key) + " for " + std::string(kind));
            // emplace leaves an existing key alone and returns false, which is how a repeated key
            // shows.
            if (!values_.emplace(key, field.substr(eq + 1)).second) fail("key " + in_quotes(key) + " given twice");
        }
        // After this loop value() can be called for the required keys without a check.
        for (std::string_view key : rule_->keys) {
            if (values_.count(key) == 0) fail("missing key " + in_quotes(key) + " for " + std::string(kind));
        }
    }

    std::string_view kind() const { return rule_->kind; }
    std::string_view positional(std::size_t i) const { return positional_[i]; }
    // at() throws std::out_of_range for an absent key, and parse() does not catch that. Ask only
    // for keys the kind requires, or test has() first.
    std::string_view value(std::string_view key) const { return values_.at(key); }
    bool has(std::string_view key) const { return values_.count(key) != 0; }

    int whole(std::string_view key, int low, int high) const { return parse_int(value(key), key, low, high); }

    // The build's stamp of the file: both keys or neither.
    std::optional<FileStamp> stamp() const {
        if (!has("bytes") && !has("crc")) return std::nullopt;
        // One of the two is present here, so the loop names the one that is absent.
        for (std::string_view key : kStampKeys) {
            if (!has(key)) fail("missing key " + in_quotes(key) + ": bytes and crc come together");
        }
        FileStamp s;
        // The lower bound is 1, so a stamp cannot describe an empty file.
        s.bytes = parse_bounded(value("bytes"), "bytes", 1, B::kMaxFileBytes);
        s.crc = parse_crc(value("crc"));
        return s;
    }

private:
    const KindRule* rule_ = nullptr;
    // These views, like those in values_, point into the text given to parse(), so an Entry must
    // not outlive it.
    std::vector<std::string_view> positional_;
    std::map<std::string_view, std::string_view> values_;
};

// "0,0;10,5" splits at ';' into two pairs and each pair at ',' into x and y, giving two points. A
// trailing ';' leaves an empty last pair, which has one part instead of two and is refused.
std::vector<PathPoint> parse_points(std::string_view text) {
    std::vector<PathPoint> points;
    for (std::string_view pair : split(text, ';')) {
        const std::vector<std::string_view> xy = split(pair, ',');
        if (xy.size() != 2) fail("path point " + in_quotes(pair) + " is not X,Y");
        points.push_back({parse_decimal(xy[0], "path x"), parse_decimal(xy[1], "path y")});
    }
    if (points.size() < 2) fail("a path needs at least 2 points");
    return points;
}

// Records the line a name was first given on; a second use is an error naming both.
template <typename Key>
void claim(std::map<Key, int>& first_lines, const Key& key, const std::string& label, int line) {
    // emplace keeps the earlier value when the key exists, so it->second is still the line of the
    // first use.
    const auto [it, fresh] = first_lines.emplace(key, line);
    if (!fresh) fail("duplicate " + label + " (first on line " + std::to_string(it->second) + ")");
}

// Returns a reference into the map itself, so it is good only while the owner of that map keeps
// the element.
template <typename Map, typename Key>
const typename Map::mapped_type& find_asset(const Map& map, const Key& key, const std::string& label,
                                            const std::string& origin) {
    const auto it = map.find(key);
    if (it == map.end()) throw AssetError("missing asset " + label + " in " + origin);
    return it->second;
}

// The strip as a whole within the bounds: each of its numbers may be, and their
// product not.
void check_strip(const SpriteInfo& s) {
    // Frames and width may each be 32768, so their product can reach 2^30. For example, 100 frames
    // 400 wide pass their own bounds but make 40000 pixels, and are refused here.
    const std::int64_t wide = s.strip_width();
    if (wide > B::kMaxStripWidth) {
        fail("a strip of " + std::to_string(s.frames) + " frames " + std::to_string(s.width) + " wide is " +
             std::to_string(wide) + " pixels, more than " + std::to_string(B::kMaxStripWidth));
    }
    // The limit itself is allowed: 32768x512 is exactly 16777216 pixels and passes, 32768x513 does
    // not. The product is taken in 64 bits because `wide` is.
    if (wide * s.height > B::kMaxStripArea) {
        fail("a strip of " + std::to_string(wide) + "x" + std::to_string(s.height) + " pixels is more than " +
             std::to_string(B::kMaxStripArea) + " pixels");
    }
}

// Reads both sprites and images. An image entry has no frames, origin or bbox key, so those values
// must not be asked for on its behalf.
SpriteInfo read_sprite(const Entry& entry) {
    SpriteInfo s;
    s.name = std::string(entry.positional(0));
    s.file = checked_file(entry.positional(1));
    s.width = entry.whole("w", 1, B::kMaxStripWidth);
    s.height = entry.whole("h", 1, B::kMaxStripHeight);
    s.stamp = entry.stamp();
    // Has to be set before check_strip(), which multiplies it by the width.
    s.frames = entry.kind() == "image" ? 1 : entry.whole("frames", 1, B::kMaxStripWidth);
    check_strip(s);
    if (entry.kind() == "image") {
        // A 640x480 image gets the outline {0, 0, 640, 480}, and its origin stays at the default
        // 0,0. Returning here keeps images away from the sprite-only keys below.
        s.bbox = {0, 0, s.width, s.height};
        s.is_image = true;
        return s;
    }
    const std::vector<int> origin = parse_ints(entry.value("origin"), 2, "origin");
    s.origin_x = origin[0];
    s.origin_y = origin[1];
    const std::vector<int> box = parse_ints(entry.value("bbox"), 4, "bbox");
    s.bbox = {box[0], box[1], box[2], box[3]};
    // Right and bottom are exclusive, so equal edges would enclose no pixels and are refused too.
    if (s.bbox.left >= s.bbox.right) fail("bbox left must be less than right");
    if (s.bbox.top >= s.bbox.bottom) fail("bbox top must be less than bottom");
    return s;
}

PathInfo read_path(const Entry& entry) {
    PathInfo p;
    p.name = std::string(entry.positional(0));
    const std::string_view closed = entry.value("closed");
    // Compared as text, so "true" or "01" is an error.
    if (closed != "0" && closed != "1") fail("closed must be 0 or 1, found " + in_quotes(closed));
    p.closed = closed == "1";
    p.points = parse_points(entry.value("points"));
    return p;
}

SoundInfo read_sound(const Entry& entry) {
    SoundInfo s;
    // The number is the key, not its spelling: "7" and "07" name the same sound and count as
    // duplicates.
    s.number = parse_int(entry.positional(0), "sound number", 0, B::kMaxSoundNumber);
    s.file = checked_file(entry.positional(1));
    s.stamp = entry.stamp();
    return s;
}

MusicInfo read_music(const Entry& entry) {
    MusicInfo m;
    m.name = std::string(entry.positional(0));
    m.file = checked_file(entry.positional(1));
    m.stamp = entry.stamp();
    return m;
}

FontInfo read_font(const Entry& entry) {
    FontInfo f;
    f.name = std::string(entry.positional(0));
    f.file = checked_file(entry.positional(1));
    f.size = entry.whole("size", B::kMinFontSize, B::kMaxFontSize);
    f.stamp = entry.stamp();
    return f;
}

}  // namespace

// Passes the full file path to parse() as the origin, so messages about a bad line name the file
// on disk.
Manifest Manifest::load(const std::string& asset_dir) {
    // A path, not `asset_dir + "/manifest.txt"`: GCC 12 at -O2 and above warns
    // falsely (-Wrestrict) about that concatenation.
    const std::string file = (std::filesystem::path(asset_dir) / "manifest.txt").string();
    std::error_code error;
    // The error_code overload reports trouble as false instead of throwing filesystem_error, so a
    // missing file, a directory and a failed query all end in the same AssetError.
    if (!std::filesystem::is_regular_file(file, error)) throw AssetError("cannot read " + file);
    // Binary mode hands the bytes over unchanged; parse() deals with CRLF itself.
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad(), so an empty file is not an error and gives
    // a manifest without entries.
    if (!in.is_open() || in.bad()) throw AssetError("cannot read " + file);
    Manifest manifest = parse(text, file);
    // parse() knows only the text and its origin, so a Manifest made by parse() alone has an empty
    // dir().
    manifest.dir_ = asset_dir;
    return manifest;
}

Manifest Manifest::parse(const std::string& text, const std::string& origin_name) {
    Manifest m;
    m.origin_ = origin_name;
    // One map for each set of names, from name to the line that first gave it. A path and a music
    // entry may thus share a name, while a sprite and an image may not.
    std::map<std::string, int> sprite_lines, path_lines, music_lines, font_lines;
    std::map<int, int> sound_lines;

    std::string_view rest(text);
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    int line_number = 0;
    while (!rest.empty()) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++line_number;
        const std::size_t end = rest.find('\n');
        // Without a final '\n', `end` is npos and substr takes all that is left; the next
        // statement then empties `rest` and ends the loop.
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // '\r' is not a blank to split_fields(), so it would otherwise stick to the last field,
        // turning "h=16" into "h=16\r", which is not a number. On a line with a comment it has
        // already gone with the comment.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::vector<std::string_view> fields = split_fields(line);
        if (fields.empty()) continue;
        try {
            const Entry entry(fields);
            const std::string_view kind = entry.kind();
            if (kind == "sprite" || kind == "image") {
                SpriteInfo s = read_sprite(entry);
                // Claiming comes before storing because emplace would silently drop a second entry
                // of the same name.
                claim(sprite_lines, s.name, "sprite or image name " + in_quotes(s.name), line_number);
                // std::move is only a cast here. The stored pair copies its key from s.name first
                // and then moves `s` into the value, so the key is not taken from an emptied
                // string.
                m.sprites_.emplace(s.name, std::move(s));
            } else if (kind == "path") {
                PathInfo p = read_path(entry);
                claim(path_lines, p.name, "path name " + in_quotes(p.name), line_number);
                m.paths_.emplace(p.name, std::move(p));
            } else if (kind == "sound") {
                SoundInfo s = read_sound(entry);
                claim(sound_lines, s.number, "sound " + std::to_string(s.number), line_number);
                m.sounds_.emplace(s.number, std::move(s));
            } else if (kind == "music") {
                MusicInfo mu = read_music(entry);
                claim(music_lines, mu.name, "music name " + in_quotes(mu.name), line_number);
                m.music_.emplace(mu.name, std::move(mu));
            } else {
                FontInfo f = read_font(entry);
                claim(font_lines, f.name, "font name " + in_quotes(f.name), line_number);
                m.fonts_.emplace(f.name, std::move(f));
            }
        } catch (const LineError& e) {
            throw AssetError(origin_name + ":" + std::to_string(line_number) + ": " + e.what);
        }
    }
    return m;
}

const SpriteInfo& Manifest::sprite(const std::string& name) const {
    return find_asset(sprites_, name, name, origin_);
}

const PathInfo& Manifest::path(const std::string& name) const { return find_asset(paths_, name, name, origin_); }

const SoundInfo& Manifest::sound(int number) const {
    // A bare number would say little in the message, so the label reads "sound 7".
    return find_asset(sounds_, number, "sound " + std::to_string(number), origin_);
}

const MusicInfo& Manifest::music(const std::string& name) const {
    return find_asset(music_, name, name, origin_);
}

const FontInfo& Manifest::font(const std::string& name) const { return find_asset(fonts_, name, name, origin_); }

}  // namespace engine
