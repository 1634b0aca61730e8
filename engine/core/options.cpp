/*
 * Turns a command line into an Options value, or into one line saying why it was refused, and lays
 * out the matching --help text. Arguments are taken from left to right: a name is looked up in the
 * engine's tables and then in the game's rules, and the rule found decides whether a value is
 * expected and where it is stored. The first refusal ends the parse, leaving the options applied
 * so far beside the error. Checks between options wait until the whole line is read, because
 * options may come in any order. Parser and help read the same tables, so names and descriptions
 * cannot drift apart.
 */
#include "engine/core/options.h"

#include "engine/core/decimal.h"

#include <initializer_list>
#include <optional>
#include <span>

namespace engine {
namespace {

constexpr int kMaxSide = 16384;  // far beyond any real screen, small enough for any surface size
constexpr std::size_t kHelpColumn = 20;  // where the descriptions of --help start, after the indent

// Ties a table row to the code that stores it. A new option needs a row, an entry here and a case
// in apply_value or apply_flag; without the case a value is refused, while a flag is accepted and
// changes nothing.
enum class Id {
    Display, SaveDir, Mute, Headless, Frames, Seed, Input, Trace, FrameTimes, Shot, LoseSurfaces, Help, Version
};

struct Rule {
    std::string_view name;
    Id id;
    std::string_view shown;  // the value as --help shows it; empty for a flag
    // Also decides what kind of option this is: find_rule copies it into Found, where an empty
    // text means a flag. A row that takes a value must therefore fill it.
    std::string_view needs;  // what a refused value should have been
    std::string_view help;
};

// The engine's options that run the program; the game's come after them in
// --help, then --help and --version.
constexpr Rule kRunRules[] = {
    {"--display", Id::Display, "WxH", "WxH (1 to 16384 each)",
     "the display size the game is told (default: the desktop's)"},
    {"--save-dir", Id::SaveDir, "DIR", "DIR", "the folder of the progress file (default: the per-user data folder)"},
    {"--mute", Id::Mute, "", "", "no audio device (the sound logic still runs)"},
    {"--headless", Id::Headless, "", "", "no window and no audio device; frames run as fast as possible"},
    {"--frames", Id::Frames, "N", "a whole number > 0", "stop after N frames (required with --headless)"},
    {"--seed", Id::Seed, "S", "a whole number from 0 to 18446744073709551615",
     "seed the random source from S and a counter instead of the clock"},
    {"--input", Id::Input, "FILE", "FILE", "play the touches of a replay script"},
    {"--trace", Id::Trace, "FILE", "FILE", "write what each frame did to FILE, one JSON object a line"},
    {"--frame-times", Id::FrameTimes, "FILE", "FILE",
     "write each frame's step, draw and present time in microseconds to FILE"},
    {"--shot", Id::Shot, "F:FILE.png", "F:FILE.png", "save the picture of frame F (counted from 0); may be repeated"},
    {"--lose-surfaces", Id::LoseSurfaces, "N", "a whole number > 0",
     "every N frames, before drawing, drop every surface and texture as a lost device does"},
};
constexpr Rule kExitRules[] = {
    {"--help", Id::Help, "", "", "print this help and exit"},
    {"--version", Id::Version, "", "", "print the version and exit"},
};

// An option found by name: one of the engine's, or one the game handed in.
struct Found {
    // The views point into the rule itself, so a Found must not outlive the game's rule list.
    std::string_view name;
    std::string_view needs;  // empty for a flag
    // find_rule sets exactly one of these two pointers, and both apply functions test engine to
    // learn which one to follow.
    const Rule* engine = nullptr;
    const OptionRule* game = nullptr;
    bool flag() const { return needs.empty(); }
};

// Compares whole names, so "--frame" does not stand for "--frames". The engine's tables come
// first: a game rule that reuses an engine name is never reached.
std::optional<Found> find_rule(std::string_view name, const std::vector<OptionRule>& game_rules) {
    // The two arrays differ in length and so in type; as spans they share one type and one loop.
    for (const auto& table : {std::span<const Rule>(kRunRules), std::span<const Rule>(kExitRules)}) {
        for (const Rule& rule : table) {
            if (rule.name == name) return Found{rule.name, rule.needs, &rule, nullptr};
        }
    }
    for (const OptionRule& rule : game_rules) {
        // The game's value text takes the place of needs: "NAME" yields the message "needs NAME",
        // and an empty text makes a flag.
        if (rule.name == name) return Found{rule.name, rule.value, nullptr, &rule};
    }
    return std::nullopt;
}

bool parse_size(std::string_view text, Size& out) {
    std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!parse_whole(text.substr(0, x), w) || !parse_whole(text.substr(x + 1), h)) return false;
    if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide) return false;
    // Written only after both sides have passed, so a refused size leaves the caller's value
    // alone. 16384 still passes; 0 and 16385 do not.
    out = Size{w, h};
    return true;
}

bool ends_with_png(std::string_view file) {
    constexpr std::string_view ext = ".png";
    if (file.size() <= ext.size()) return false;  // ".png" alone names no picture
    std::string_view tail = file.substr(file.size() - ext.size());
    for (std::size_t i = 0; i < ext.size(); ++i) {
        char c = tail[i];
        // Folds ASCII capitals by hand, so "A.PNG" passes whatever the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ext[i]) return false;
    }
    return true;
}

// The frame comes before the first colon, so a file path may hold colons of its own.
bool parse_shot(std::string_view text, Shot& out) {
    // "12:C:/out/a.png" gives frame 12 and the file "C:/out/a.png".
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    long long frame = 0;
    if (!parse_whole(text.substr(0, colon), frame)) return false;
    std::string_view file = text.substr(colon + 1);
    if (!ends_with_png(file)) return false;
    out = Shot{frame, std::string(file)};
    return true;
}

// No value at all and an empty value read differently: a bare "--frames" gives "--frames needs a
// whole number > 0", while "--frames=" adds ", got nothing".
std::string needs_message(const Found& rule, const std::optional<std::string_view>& value) {
    std::string out(rule.name);
    out += " needs ";
    out += rule.needs;
    if (value) {
        out += ", got ";
        out += value->empty() ? std::string_view("nothing") : *value;
    }
    return out;
}

// Applies one value of the engine's options; returns false if it does not have the option's form.
bool apply_value(Options& o, Id id, std::string_view value) {
    // There is no default case, so a compiler that warns about unhandled enumerators will point
    // out an Id forgotten here.
    switch (id) {
        case Id::Display: {
            Size size;
            if (!parse_size(value, size)) return false;
            o.display = size;
            return true;
        }
        case Id::Frames:
        case Id::LoseSurfaces: {
            // Parsed into a local first, so a refused number never reaches the options.
            long long n = 0;
            if (!parse_whole(value, n) || n <= 0) return false;
            (id == Id::Frames ? o.frames : o.lose_surfaces) = n;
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
            // Appends where the other cases overwrite; this is what lets --shot be repeated.
            o.shots.push_back(std::move(shot));
            return true;
        }
        case Id::SaveDir:
        case Id::Input:
        case Id::Trace:
        case Id::FrameTimes: {
            // An empty string is what these fields hold when the option was not given, so an empty
            // path could not be told from no path.
            if (value.empty()) return false;
            std::string& field = id == Id::SaveDir  ? o.save_dir
                                 : id == Id::Input ? o.input_file
                                 : id == Id::Trace ? o.trace_file
                                                   : o.frame_times_file;
            field = std::string(value);
            return true;
        }
        // Flags go through apply_flag. Should one arrive here with a value, it is refused by the
        // return below.
        case Id::Mute:
        case Id::Headless:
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
        case Id::Help: o.help = true; break;
        case Id::Version: o.version = true; break;
        default: break;
    }
}

// The form for options with a value. A false result makes parse_options build the message from the
// same rule and value.
bool apply(Options& o, const Found& rule, std::string_view value) {
    if (rule.engine) return apply_value(o, rule.engine->id, value);
    if (value.empty()) return false;
    // Indexing the map replaces an earlier entry, so a game option given twice keeps its last
    // value as the engine's do.
    o.game[rule.game->name] = std::string(value);
    return true;
}

void apply(Options& o, const Found& rule) {
    // A flag is recorded by the presence of its key; the empty text cannot be mistaken for a
    // value, since the other apply refuses empty ones.
    if (rule.engine) apply_flag(o, rule.engine->id);
    else o.game[rule.game->name] = "";
}

std::string check_together(const Options& o) {
    if (o.headless && !o.frames) return "--headless needs --frames N";
    // Without a frame limit there is no last frame to compare the pictures with.
    if (o.frames) {
        // A picture that is never taken would be a silent failure of the run that asked for it.
        for (const Shot& shot : o.shots) {
            // Frames count from 0: --frames 60 runs frames 0 to 59, so a shot of frame 59 passes
            // and one of frame 60 is refused.
            if (shot.frame >= *o.frames) {
                return "--shot " + std::to_string(shot.frame) + ":" + shot.file +
                       " is never taken: --frames " + std::to_string(*o.frames) + " stops after frame " +
                       std::to_string(*o.frames - 1);
            }
        }
    }
    return {};
}

void usage_line(std::string& out, std::string_view name, std::string_view shown, std::string_view help) {
    std::string left(name);
    if (!shown.empty()) {
        left += ' ';
        left += shown;
    }
    out += "  ";
    out += left;
    // Pads to the help column, or by one space when the left part already fills it: "--mute" is 6
    // wide and gets 14 spaces, "--frame-times FILE" is 18 wide and gets 2.
    out.append(left.size() < kHelpColumn ? kHelpColumn - left.size() : 1, ' ');
    out += help;
    out += '\n';
}

}  // namespace

// A flag that was given and an option that was not both return ""; given() tells them apart.
std::string Options::value(std::string_view name) const {
    const auto it = game.find(name);
    return it == game.end() ? std::string() : it->second;
}

ParseResult parse_options(int argc, const char* const* argv, const std::vector<OptionRule>& game_rules) {
    ParseResult result;
    Options& o = result.options;
    for (int i = 1; i < argc; ++i) {
        // A null entry is treated as an empty argument, because building a string_view from a null
        // pointer is undefined.
        std::string_view arg = argv[i] ? argv[i] : "";
        // A lone "-" stops here. "-x" goes on to the lookup and is reported as unknown unless the
        // game has a rule of that name.
        if (arg.size() < 2 || arg[0] != '-') {
            // An empty one ("" in a script) would leave the message naming nothing.
            result.error = arg.empty() ? std::string("unexpected empty argument")
                                       : "unexpected argument " + std::string(arg);
            return result;
        }
        std::string_view name = arg;
        std::optional<std::string_view> inline_value;
        // Only the first '=' splits, so "--save-dir=a=b" gives the value "a=b".
        if (std::size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inline_value = arg.substr(eq + 1);
        }
        const std::optional<Found> rule = find_rule(name, game_rules);
        if (!rule) {
            result.error = "unknown option " + std::string(name);
            return result;
        }
        if (rule->flag()) {
            // Even an empty value is refused: "--mute=" gives "--mute takes no value, got
            // nothing".
            if (inline_value) {
                std::string shown = inline_value->empty() ? "nothing" : std::string(*inline_value);
                result.error = std::string(rule->name) + " takes no value, got " + shown;
                return result;
            }
            apply(o, *rule);
            continue;
        }
        std::string_view value;
        if (inline_value) {
            value = *inline_value;
        } else {
            // Only a leading "--" counts as the next option. A value such as "-5" is passed on, so
            // the option itself judges it.
            bool missing = i + 1 >= argc || argv[i + 1] == nullptr || std::string_view(argv[i + 1]).starts_with("--");
            if (missing) {
                result.error = needs_message(*rule, std::nullopt);
                return result;
            }
            // Moving i on keeps the value from being read as an argument of its own in the next
            // round.
            value = argv[++i];
        }
        if (!apply(o, *rule, value)) {
            result.error = needs_message(*rule, value);
            return result;
        }
    }
    // Only this last check gives way to --help and --version; "--frames 0 --help" has already
    // returned with its error.
    if (!o.help && !o.version) result.error = check_together(o);
    return result;
}

std::string usage_text(std::string_view program, const std::vector<OptionRule>& game_rules) {
    std::string out = "usage: ";
    out += program;
    out += " [options]\n";
    for (const Rule& rule : kRunRules) usage_line(out, rule.name, rule.shown, rule.help);
    for (const OptionRule& rule : game_rules) usage_line(out, rule.name, rule.value, rule.help);
    for (const Rule& rule : kExitRules) usage_line(out, rule.name, rule.shown, rule.help);
    out += "A value may also follow '=' (--frames=600). Given twice, an option keeps its last value.\n";
    return out;
}

}  // namespace engine
