#include "engine/core/options.h"

#include "engine/core/decimal.h"

#include <charconv>
#include <string_view>

namespace engine {
namespace {

constexpr std::string_view kProgram = "zandoo";
constexpr int kMaxSide = 16384;  // far beyond any real screen, small enough for any surface size

enum class Id { Display, SaveDir, Mute, Headless, Frames, Seed, Input, Trace, Shot, Scene, Autoplay, Help, Version };

struct Rule {
    std::string_view name;
    Id id;
    std::string_view needs;  // what the value looks like; empty for a flag
};

constexpr Rule kRules[] = {
    {"--display", Id::Display, "WxH (1 to 16384 each)"},
    {"--save-dir", Id::SaveDir, "DIR"},
    {"--mute", Id::Mute, ""},
    {"--headless", Id::Headless, ""},
    {"--frames", Id::Frames, "a whole number > 0"},
    {"--seed", Id::Seed, "a whole number from 0 to 18446744073709551615"},
    {"--input", Id::Input, "FILE"},
    {"--trace", Id::Trace, "FILE"},
    {"--shot", Id::Shot, "F:FILE.png"},
    {"--scene", Id::Scene, "NAME"},
    {"--autoplay", Id::Autoplay, ""},
    {"--help", Id::Help, ""},
    {"--version", Id::Version, ""},
};

const Rule* find_rule(std::string_view name) {
    for (const Rule& rule : kRules) {
        if (rule.name == name) return &rule;
    }
    return nullptr;
}

bool parse_size(std::string_view text, Size& out) {
    std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!parse_whole(text.substr(0, x), w) || !parse_whole(text.substr(x + 1), h)) return false;
    if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide) return false;
    out = Size{w, h};
    return true;
}

bool ends_with_png(std::string_view file) {
    constexpr std::string_view ext = ".png";
    if (file.size() <= ext.size()) return false;  // ".png" alone names no picture
    std::string_view tail = file.substr(file.size() - ext.size());
    for (std::size_t i = 0; i < ext.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ext[i]) return false;
    }
    return true;
}

// The frame comes before the first colon, so a file path may hold colons of its own.
bool parse_shot(std::string_view text, Shot& out) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    long long frame = 0;
    if (!parse_whole(text.substr(0, colon), frame)) return false;
    std::string_view file = text.substr(colon + 1);
    if (!ends_with_png(file)) return false;
    out = Shot{frame, std::string(file)};
    return true;
}

std::string message(std::string_view text) {
    std::string out(kProgram);
    out += ": ";
    out += text;
    return out;
}

std::string needs_message(const Rule& rule, const std::optional<std::string_view>& value) {
    std::string out = message(rule.name);
    out += " needs ";
    out += rule.needs;
    if (value) {
        out += ", got ";
        out += value->empty() ? std::string_view("nothing") : *value;
    }
    return out;
}

// Applies one value; returns false if it does not have the option's form.
bool apply_value(Options& o, Id id, std::string_view value) {
    switch (id) {
        case Id::Display: {
            Size size;
            if (!parse_size(value, size)) return false;
            o.display = size;
            return true;
        }
        case Id::Frames: {
            long long n = 0;
            if (!parse_whole(value, n) || n <= 0) return false;
            o.frames = n;
            return true;
        }
        case Id::Seed: {
            std::uint64_t s = 0;
            if (!parse_whole(value, s)) return false;
            o.seed = s;
            return true;
        }
        case Id::Shot: {
            Shot shot;
            if (!parse_shot(value, shot)) return false;
            o.shots.push_back(std::move(shot));
            return true;
        }
        case Id::SaveDir:
        case Id::Input:
        case Id::Trace:
        case Id::Scene: {
            if (value.empty()) return false;
            std::string& field = id == Id::SaveDir ? o.save_dir
                                 : id == Id::Input ? o.input_file
                                 : id == Id::Trace ? o.trace_file
                                                   : o.scene;
            field = std::string(value);
            return true;
        }
        case Id::Mute:
        case Id::Headless:
        case Id::Autoplay:
        case Id::Help:
        case Id::Version:
            break;
    }
    return false;
}

void apply_flag(Options& o, Id id) {
    switch (id) {
        case Id::Mute: o.mute = true; break;
        case Id::Headless: o.headless = true; break;
        case Id::Autoplay: o.autoplay = true; break;
        case Id::Help: o.help = true; break;
        case Id::Version: o.version = true; break;
        default: break;
    }
}

std::string check_together(const Options& o) {
    if (o.headless && !o.frames) return message("--headless needs --frames N");
    if (o.frames) {
        // A picture that is never taken would be a silent failure of the run that asked for it.
        for (const Shot& shot : o.shots) {
            if (shot.frame >= *o.frames) {
                return message("--shot " + std::to_string(shot.frame) + ":" + shot.file +
                               " is never taken: --frames " + std::to_string(*o.frames) +
                               " stops after frame " + std::to_string(*o.frames - 1));
            }
        }
    }
    return {};
}

}  // namespace

ParseResult parse_options(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg.size() < 2 || arg[0] != '-') {
            result.error = message("unexpected argument ") + std::string(arg);
            return result;
        }
        std::string_view name = arg;
        std::optional<std::string_view> inline_value;
        if (std::size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inline_value = arg.substr(eq + 1);
        }
        const Rule* rule = find_rule(name);
        if (!rule) {
            result.error = message("unknown option ") + std::string(name);
            return result;
        }
        if (rule->needs.empty()) {
            if (inline_value) {
                std::string shown = inline_value->empty() ? "nothing" : std::string(*inline_value);
                result.error = message(rule->name) + " takes no value, got " + shown;
                return result;
            }
            apply_flag(o, rule->id);
            continue;
        }
        std::string_view value;
        if (inline_value) {
            value = *inline_value;
        } else {
            bool missing = i + 1 >= argc || argv[i + 1] == nullptr ||
                           std::string_view(argv[i + 1]).starts_with("--");
            if (missing) {
                result.error = needs_message(*rule, std::nullopt);
                return result;
            }
            value = argv[++i];
        }
        if (!apply_value(o, rule->id, value)) {
            result.error = needs_message(*rule, value);
            return result;
        }
    }
    if (!o.help && !o.version) result.error = check_together(o);
    return result;
}

std::string usage_text() {
    std::string out = "usage: ";
    out += kProgram;
    out += " [options]\n";
    out +=
        "  --display WxH       the display size the game is told (default: the desktop's)\n"
        "  --save-dir DIR      the folder of the progress file (default: the per-user data folder)\n"
        "  --mute              no audio device (the sound logic still runs)\n"
        "  --headless          no window and no audio device; frames run as fast as possible\n"
        "  --frames N          stop after N frames (required with --headless)\n"
        "  --seed S            seed the random source from S and a counter instead of the clock\n"
        "  --input FILE        play the touches of a replay script\n"
        "  --trace FILE        write what each frame did to FILE, one JSON object a line\n"
        "  --shot F:FILE.png   save the picture of frame F (counted from 0); may be repeated\n"
        "  --scene NAME        go straight to that scene once start-up is done\n"
        "  --autoplay          a built-in player takes the touches\n"
        "  --help              print this help and exit\n"
        "  --version           print the version and exit\n"
        "A value may also follow '=' (--frames=600). Given twice, an option keeps its last value.\n";
    return out;
}

}  // namespace engine
