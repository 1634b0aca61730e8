#include "engine/core/manifest.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

// Sizes and coordinates beyond this are nonsense for a phone game's art, and the
// bound keeps every width and height computed from them inside an int.
constexpr int kIntLimit = 1'000'000;

// A fault in one line; parse() adds the file and line number.
struct LineError {
    std::string what;
};

[[noreturn]] void fail(std::string what) { throw LineError{std::move(what)}; }

std::string in_quotes(std::string_view text) { return "'" + std::string(text) + "'"; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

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

int parse_int(std::string_view text, std::string_view what) {
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || end != last || value < -kIntLimit || value > kIntLimit) {
        fail(std::string(what) + " " + in_quotes(text) + " is not a whole number within +-" +
             std::to_string(kIntLimit));
    }
    return value;
}

double parse_decimal(std::string_view text, std::string_view what) {
    double value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || end != last || !std::isfinite(value)) {
        fail(std::string(what) + " " + in_quotes(text) + " is not a decimal number");
    }
    return value;
}

std::vector<int> parse_ints(std::string_view text, std::size_t count, std::string_view key) {
    const std::vector<std::string_view> parts = split(text, ',');
    if (parts.size() != count) {
        fail(std::string(key) + "=" + std::string(text) + " needs " + std::to_string(count) +
             " numbers separated by ','");
    }
    std::vector<int> values;
    for (std::string_view part : parts) values.push_back(parse_int(part, key));
    return values;
}

// The manifest must never send a loader outside the asset folder.
std::string checked_file(std::string_view file) {
    if (file.front() == '/') fail("file " + in_quotes(file) + " must be relative to the asset folder");
    if (file.find('\\') != std::string_view::npos) fail("file " + in_quotes(file) + " must use '/' between folders");
    for (std::string_view part : split(file, '/')) {
        if (part == "..") fail("file " + in_quotes(file) + " must not leave the asset folder");
    }
    return std::string(file);
}

struct KindRule {
    std::string_view kind;
    std::size_t positional;
    std::vector<std::string_view> keys;  // all required
    std::string_view usage;
};

const std::vector<KindRule>& kind_rules() {
    static const std::vector<KindRule> rules = {
        {"sprite", 2, {"frames", "w", "h", "origin", "bbox"},
         "sprite NAME FILE frames=N w=W h=H origin=X,Y bbox=L,T,R,B"},
        {"image", 2, {"w", "h"}, "image NAME FILE w=W h=H"},
        {"path", 1, {"closed", "points"}, "path NAME closed=0|1 points=X,Y;X,Y;..."},
        {"sound", 2, {}, "sound NUMBER FILE"},
        {"music", 2, {}, "music NAME FILE"},
        {"font", 2, {"size"}, "font NAME FILE size=PX"},
    };
    return rules;
}

// One entry split into its positional fields and its key=value fields, checked
// against the rule of its kind.
class Entry {
public:
    explicit Entry(const std::vector<std::string_view>& fields) {
        const std::string_view kind = fields.front();
        for (const KindRule& candidate : kind_rules()) {
            if (candidate.kind == kind) rule_ = &candidate;
        }
        if (rule_ == nullptr) fail("unknown kind " + in_quotes(kind));

        const std::size_t n = rule_->positional;
        bool shape_ok = fields.size() >= 1 + n;
        for (std::size_t i = 1; shape_ok && i <= n; ++i) {
            shape_ok = fields[i].find('=') == std::string_view::npos;
        }
        if (!shape_ok) fail("expected " + std::string(rule_->usage));
        positional_.assign(fields.begin() + 1, fields.begin() + static_cast<std::ptrdiff_t>(1 + n));

        for (std::size_t i = 1 + n; i < fields.size(); ++i) {
            const std::string_view field = fields[i];
            const std::size_t eq = field.find('=');
            if (eq == std::string_view::npos || eq == 0) {
                fail("expected key=value, found " + in_quotes(field) + " (" + std::string(rule_->usage) + ")");
            }
            const std::string_view key = field.substr(0, eq);
            bool known = false;
            for (std::string_view allowed : rule_->keys) known = known || allowed == key;
            if (!known) fail("unknown key " + in_quotes(key) + " for " + std::string(kind));
            if (!values_.emplace(key, field.substr(eq + 1)).second) fail("key " + in_quotes(key) + " given twice");
        }
        for (std::string_view key : rule_->keys) {
            if (values_.count(key) == 0) fail("missing key " + in_quotes(key) + " for " + std::string(kind));
        }
    }

    std::string_view kind() const { return rule_->kind; }
    std::string_view positional(std::size_t i) const { return positional_[i]; }
    std::string_view value(std::string_view key) const { return values_.at(key); }

    int positive(std::string_view key) const {
        const int v = parse_int(value(key), key);
        if (v < 1) fail(std::string(key) + " must be at least 1");
        return v;
    }

private:
    const KindRule* rule_ = nullptr;
    std::vector<std::string_view> positional_;
    std::map<std::string_view, std::string_view> values_;
};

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
    const auto [it, fresh] = first_lines.emplace(key, line);
    if (!fresh) fail("duplicate " + label + " (first on line " + std::to_string(it->second) + ")");
}

template <typename Map, typename Key>
const typename Map::mapped_type& find_asset(const Map& map, const Key& key, const std::string& label,
                                            const std::string& origin) {
    const auto it = map.find(key);
    if (it == map.end()) throw AssetError("missing asset " + label + " in " + origin);
    return it->second;
}

}  // namespace

Manifest Manifest::load(const std::string& asset_dir) {
    const std::string file = asset_dir.empty()       ? std::string("manifest.txt")
                             : asset_dir.back() == '/' ? asset_dir + "manifest.txt"
                                                       : asset_dir + "/manifest.txt";
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) throw AssetError("cannot read " + file);
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) throw AssetError("cannot read " + file);
    Manifest manifest = parse(text, file);
    manifest.dir_ = asset_dir;
    return manifest;
}

Manifest Manifest::parse(const std::string& text, const std::string& origin_name) {
    Manifest m;
    m.origin_ = origin_name;
    std::map<std::string, int> sprite_lines, path_lines, music_lines, font_lines;
    std::map<int, int> sound_lines;

    std::string_view rest(text);
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    int line_number = 0;
    while (!rest.empty()) {
        ++line_number;
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::vector<std::string_view> fields = split_fields(line);
        if (fields.empty()) continue;
        try {
            const Entry entry(fields);
            const std::string_view kind = entry.kind();
            if (kind == "sprite" || kind == "image") {
                SpriteInfo s;
                s.name = std::string(entry.positional(0));
                s.file = checked_file(entry.positional(1));
                s.width = entry.positive("w");
                s.height = entry.positive("h");
                if (kind == "sprite") {
                    s.frames = entry.positive("frames");
                    const std::vector<int> origin = parse_ints(entry.value("origin"), 2, "origin");
                    s.origin_x = origin[0];
                    s.origin_y = origin[1];
                    const std::vector<int> box = parse_ints(entry.value("bbox"), 4, "bbox");
                    s.bbox = {box[0], box[1], box[2], box[3]};
                    if (s.bbox.left >= s.bbox.right) fail("bbox left must be less than right");
                    if (s.bbox.top >= s.bbox.bottom) fail("bbox top must be less than bottom");
                } else {
                    s.frames = 1;
                    s.bbox = {0, 0, s.width, s.height};
                    s.is_image = true;
                }
                claim(sprite_lines, s.name, "sprite or image name " + in_quotes(s.name), line_number);
                m.sprites_.emplace(s.name, std::move(s));
            } else if (kind == "path") {
                PathInfo p;
                p.name = std::string(entry.positional(0));
                const std::string_view closed = entry.value("closed");
                if (closed != "0" && closed != "1") fail("closed must be 0 or 1, found " + in_quotes(closed));
                p.closed = closed == "1";
                p.points = parse_points(entry.value("points"));
                claim(path_lines, p.name, "path name " + in_quotes(p.name), line_number);
                m.paths_.emplace(p.name, std::move(p));
            } else if (kind == "sound") {
                SoundInfo s;
                s.number = parse_int(entry.positional(0), "sound number");
                if (s.number < 0) fail("sound number must not be negative");
                s.file = checked_file(entry.positional(1));
                claim(sound_lines, s.number, "sound " + std::to_string(s.number), line_number);
                m.sounds_.emplace(s.number, std::move(s));
            } else if (kind == "music") {
                MusicInfo mu;
                mu.name = std::string(entry.positional(0));
                mu.file = checked_file(entry.positional(1));
                claim(music_lines, mu.name, "music name " + in_quotes(mu.name), line_number);
                m.music_.emplace(mu.name, std::move(mu));
            } else {
                FontInfo f;
                f.name = std::string(entry.positional(0));
                f.file = checked_file(entry.positional(1));
                f.size = entry.positive("size");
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
    return find_asset(sounds_, number, "sound " + std::to_string(number), origin_);
}

const MusicInfo& Manifest::music(const std::string& name) const {
    return find_asset(music_, name, name, origin_);
}

const FontInfo& Manifest::font(const std::string& name) const { return find_asset(fonts_, name, name, origin_); }

}  // namespace engine
