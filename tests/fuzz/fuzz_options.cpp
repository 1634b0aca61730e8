// The command line's parser on any arguments (the input split at NUL bytes, with
// the game's own options beside the engine's): it either refuses them with a reason
// that names an argument or an option and that the report shows on one line, or
// the options it returns keep their promises and read back the same when written
// out again in the '=' form.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/options.h"
#include "engine/core/report.h"

namespace {

using engine::Options;

// The game's options, as the game hands them in.
const std::vector<engine::OptionRule> kGameRules = {
    {"--scene", "NAME", "go straight to that scene once start-up is done"},
    {"--autoplay", "", "a built-in player takes the touches"},
};

constexpr std::size_t kMaxArguments = 64;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "options fuzz: %s\n", what.c_str());
    std::abort();
}

engine::ParseResult parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"zandoo"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return engine::parse_options(static_cast<int>(argv.size()), argv.data(), kGameRules);
}

bool ends_with_png(std::string_view file) {
    if (file.size() <= 4) return false;
    std::string tail(file.substr(file.size() - 4));
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".png";
}

void check_promises(const Options& o) {
    if (o.display && (o.display->w < 1 || o.display->w > 16384 || o.display->h < 1 || o.display->h > 16384)) {
        fault("a display size out of bounds");
    }
    if (o.frames && *o.frames <= 0) fault("a number of frames that is not positive");
    for (const engine::Shot& shot : o.shots) {
        if (shot.frame < 0 || !ends_with_png(shot.file)) fault("a picture that is not a frame and a PNG file");
    }
    if (o.help || o.version) return;
    if (o.headless && !o.frames) fault("headless without a number of frames");
    for (const engine::Shot& shot : o.shots) {
        if (o.frames && shot.frame >= *o.frames) fault("a picture that is never taken");
    }
    for (const auto& [name, value] : o.game) {
        if (name == "--scene" ? value.empty() : name != "--autoplay" || !value.empty()) fault("a bad game option");
    }
}

// The options again as arguments, every value after '='.
std::vector<std::string> written_out(const Options& o) {
    std::vector<std::string> args;
    if (o.display) args.push_back("--display=" + std::to_string(o.display->w) + "x" + std::to_string(o.display->h));
    if (!o.save_dir.empty()) args.push_back("--save-dir=" + o.save_dir);
    if (o.mute) args.push_back("--mute");
    if (o.headless) args.push_back("--headless");
    if (o.frames) args.push_back("--frames=" + std::to_string(*o.frames));
    if (o.seed) args.push_back("--seed=" + std::to_string(*o.seed));
    if (!o.input_file.empty()) args.push_back("--input=" + o.input_file);
    if (!o.trace_file.empty()) args.push_back("--trace=" + o.trace_file);
    for (const engine::Shot& shot : o.shots) args.push_back("--shot=" + std::to_string(shot.frame) + ":" + shot.file);
    if (o.help) args.push_back("--help");
    if (o.version) args.push_back("--version");
    for (const auto& [name, value] : o.game) args.push_back(value.empty() ? name : name + "=" + value);
    return args;
}

bool same(const Options& a, const Options& b) {
    return a.display == b.display && a.save_dir == b.save_dir && a.mute == b.mute && a.headless == b.headless &&
           a.frames == b.frames && a.seed == b.seed && a.input_file == b.input_file && a.trace_file == b.trace_file &&
           a.shots == b.shots && a.help == b.help && a.version == b.version && a.game == b.game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            args.back() += static_cast<char>(data[i]);
        } else if (args.size() < kMaxArguments) {
            args.emplace_back();
        }
    }
    if (size == 0) args.clear();

    const engine::ParseResult r = parse(args);
    if (!r.ok()) {
        const std::string& e = r.error;
        // An option's own words, or the argument or option it could not take, by name.
        bool names_something = e.starts_with("--") || e == "unexpected empty argument";
        for (const std::string_view lead : {"unexpected argument ", "unknown option "}) {
            names_something = names_something || (e.starts_with(lead) && e.size() > lead.size());
        }
        if (!names_something) fault("a refusal naming no argument or option: '" + e + "'");
        for (const char c : engine::escape_control(e)) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7f) fault("a control byte the report would print as it is");
        }
        return 0;
    }
    check_promises(r.options);

    const engine::ParseResult again = parse(written_out(r.options));
    if (!again.ok()) fault("the options written out again are refused: " + again.error);
    if (!same(again.options, r.options)) fault("the options written out again read differently");
    return 0;
}
