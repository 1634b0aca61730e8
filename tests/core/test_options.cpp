/*
 * Checks how a command line becomes an Options value or a one-line error. The tests build an argv
 * with a program name in front, pass it to parse_options together with a game's own option rules,
 * and look at the fields or the error text. Tables of accepted and refused values pin down the
 * grammar of each option, and later tests cover the rules between options and the usage text. The
 * error strings are compared whole, so rewording a message means changing its case here.
 */
#include "engine/core/options.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using engine::OptionRule;
using engine::Options;
using engine::ParseResult;
using engine::Shot;
using engine::Size;

// A game's own options, as a game hands them to the engine.
const std::vector<OptionRule> kGameRules = {
    {"--scene", "NAME", "go straight to that scene"},
    {"--autoplay", "", "a built-in player takes the touches"},
};

// Puts a program name at index 0, where main's argv has it, so the given arguments start at index
// 1. The array has no null at its end; argc alone sets its length.
ParseResult parse(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{"zandoo"};
    argv.insert(argv.end(), args.begin(), args.end());
    return engine::parse_options(static_cast<int>(argv.size()), argv.data(), kGameRules);
}

TEST(Options, NoArgumentsLeaveEveryDefault) {
    ParseResult r = parse({});
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    // Display, frames and seed can be unset, and this asks whether they hold a value, which is
    // different from holding zero.
    EXPECT_FALSE(o.display);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.mute || o.headless || o.help || o.version);
    EXPECT_TRUE(o.save_dir.empty() && o.input_file.empty() && o.trace_file.empty() && o.frame_times_file.empty());
    EXPECT_TRUE(o.shots.empty());
    EXPECT_TRUE(o.game.empty());
    EXPECT_FALSE(o.given("--autoplay"));
    // An option that was not given reads as an empty string; given() tells whether it was there.
    EXPECT_EQ(o.value("--scene"), "");
}

TEST(Options, EveryOptionReachesItsField) {
    // Uses the separate form throughout, with the largest 64-bit seed and an upper-case .PNG
    // ending.
    ParseResult r = parse({"--display", "1024x768", "--save-dir", "/tmp/s", "--mute", "--headless", "--frames",
                           "600", "--seed", "18446744073709551615", "--input", "in.txt", "--trace", "t.jsonl",
                           "--frame-times", "times.txt", "--shot", "0:a.png", "--shot", "599:dir/b.PNG", "--scene",
                           "r_penguin", "--autoplay"});
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_EQ(o.display, (Size{1024, 768}));
    EXPECT_EQ(o.save_dir, "/tmp/s");
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.input_file, "in.txt");
    EXPECT_EQ(o.trace_file, "t.jsonl");
    EXPECT_EQ(o.frame_times_file, "times.txt");
    EXPECT_EQ(o.shots, (std::vector<Shot>{{0, "a.png"}, {599, "dir/b.PNG"}}));
    EXPECT_EQ(o.value("--scene"), "r_penguin");
    EXPECT_TRUE(o.given("--autoplay"));
    // Only the game's two options land here; the engine's own go to their fields.
    EXPECT_EQ(o.game.size(), 2u);
}

TEST(Options, EqualsFormMatchesSeparateForm) {
    // With the equals sign a value may begin with dashes, as --odd-name does; in the separate form
    // such a word is taken for the next option.
    ParseResult r = parse({"--display=800x600", "--frames=10", "--seed=0", "--shot=3:x:y.png", "--scene=tutorial",
                           "--input=--odd-name", "--frame-times=f=t.txt"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.display, (Size{800, 600}));
    EXPECT_EQ(r.options.frames, 10);
    // A seed of 0 is a value that was set: an empty optional would not compare equal to 0.
    EXPECT_EQ(r.options.seed, 0u);
    // Only the first colon splits: the rest is the file's own.
    EXPECT_EQ(r.options.shots, (std::vector<Shot>{{3, "x:y.png"}}));
    EXPECT_EQ(r.options.value("--scene"), "tutorial");
    EXPECT_EQ(r.options.input_file, "--odd-name");
    // Only the first '=' splits off the value.
    EXPECT_EQ(r.options.frame_times_file, "f=t.txt");
}

TEST(Options, LastValueWinsAndShotsAccumulate) {
    ParseResult r = parse({"--frames", "5", "--display", "10x10", "--frames=50", "--display", "20x30", "--shot",
                           "1:a.png", "--shot", "1:a.png"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.frames, 50);
    EXPECT_EQ(r.options.display, (Size{20, 30}));
    // Shots are collected rather than replaced, and two identical ones are both kept.
    EXPECT_EQ(r.options.shots.size(), 2u);
}

TEST(Options, DisplayBounds) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Both bounds are inclusive, from 1 to 16384, and the separator may be x or X. Signs, spaces,
    // fractions and a third number are refused. The width 99999999999 does not fit in 32 bits and
    // must be refused, not wrapped to a smaller number.
    const Case cases[] = {
        {"1x1", true},        {"16384x16384", true}, {"1920X1080", true}, {"0x720", false},
        {"1280x0", false},    {"16385x10", false},   {"12", false},       {"x720", false},
        {"1280x", false},     {"-1x5", false},       {"1280x720x3", false}, {"+5x5", false},
        {" 5x5", false},      {"5.0x5", false},      {"99999999999x5", false},
    };
    for (const Case& c : cases) {
        ParseResult r = parse({"--display", c.text});
        EXPECT_EQ(r.ok(), c.ok) << c.text << ": " << r.error;
    }
}

TEST(Options, NumbersArePlainDecimal) {
    struct Case {
        const char* option;
        const char* value;
        bool ok;
    };
    // Only digits count, so hex, exponents and signs are refused. Frames run from 1 to 2^63 - 1
    // and seeds from 0 to 2^64 - 1; in both cases the next number up is an error.
    const Case cases[] = {
        {"--frames", "1", true},
        {"--frames", "0010", true},
        {"--frames", "9223372036854775807", true},
        {"--frames", "0", false},
        {"--frames", "-3", false},
        {"--frames", "+3", false},
        {"--frames", "0x10", false},
        {"--frames", "1e3", false},
        {"--frames", "12abc", false},
        {"--frames", "1.0", false},
        {"--frames", "9223372036854775808", false},
        {"--seed", "0", true},
        {"--seed", "18446744073709551615", true},
        {"--seed", "18446744073709551616", false},
        {"--seed", "-1", false},
        {"--seed", "abc", false},
    };
    for (const Case& c : cases) {
        ParseResult r = parse({c.option, c.value});
        EXPECT_EQ(r.ok(), c.ok) << c.option << " " << c.value << ": " << r.error;
    }
    // A leading zero does not mean octal: 0010 is ten, not eight.
    EXPECT_EQ(parse({"--frames", "0010"}).options.frames, 10);
}

TEST(Options, ShotForms) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The part before the colon is a frame number from 0 up, in plain digits. The rest needs a
    // name before the ending and a real ".png" in any case, so "1:.png" and "1:apng" both fail.
    const Case cases[] = {
        {"0:a.png", true},   {"12:/tmp/pic.png", true}, {"5:A.Png", true},   {"a.png", false},
        {":a.png", false},   {"-1:a.png", false},       {"1:a.jpg", false},  {"1:.png", false},
        {"1:", false},       {"1:apng", false},         {"x:a.png", false},  {"1e2:a.png", false},
    };
    for (const Case& c : cases) {
        ParseResult r = parse({"--shot", c.text});
        EXPECT_EQ(r.ok(), c.ok) << c.text << ": " << r.error;
    }
}

// Each refusal is one line that starts with the program and names the problem.
TEST(Options, RefusalsNameTheProblem) {
    struct Case {
        // A list, because some errors only arise from several arguments together.
        std::vector<const char*> args;
        std::string error;
    };
    // The wording separates two mistakes: a missing value ends the message after what is needed,
    // while an empty one adds "got nothing". A following word such as --mute is not taken as a
    // value, but -3 is, and is then refused as a number.
    const std::vector<Case> cases = {
        {{"--foo"}, "unknown option --foo"},
        {{"--foo=1"}, "unknown option --foo"},
        {{"-x"}, "unknown option -x"},
        {{"--"}, "unknown option --"},
        {{"stray"}, "unexpected argument stray"},
        {{"--display", "12"}, "--display needs WxH (1 to 16384 each), got 12"},
        {{"--frames", "-3"}, "--frames needs a whole number > 0, got -3"},
        {{"--frames="}, "--frames needs a whole number > 0, got nothing"},
        {{"--frames"}, "--frames needs a whole number > 0"},
        {{"--input", "--mute"}, "--input needs FILE"},
        {{"--frame-times"}, "--frame-times needs FILE"},
        {{"--frame-times="}, "--frame-times needs FILE, got nothing"},
        {{"--frame-times", "--headless"}, "--frame-times needs FILE"},
        {{"--save-dir="}, "--save-dir needs DIR, got nothing"},
        {{"--scene", ""}, "--scene needs NAME, got nothing"},
        {{"--shot", "4:a.gif"}, "--shot needs F:FILE.png, got 4:a.gif"},
        {{"--mute=1"}, "--mute takes no value, got 1"},
        {{"--headless"}, "--headless needs --frames N"},
        {{"--frames", "300", "--shot", "300:late.png"},
         "--shot 300:late.png is never taken: --frames 300 stops after frame 299"},
        // The first problem in order is the one reported.
        {{"--bad", "--frames", "x"}, "unknown option --bad"},
        // The game's options are refused in the same words as the engine's.
        {{"--scene"}, "--scene needs NAME"},
        {{"--scene="}, "--scene needs NAME, got nothing"},
        {{"--scene", "--mute"}, "--scene needs NAME"},
        {{"--autoplay=yes"}, "--autoplay takes no value, got yes"},
        {{"--autoplay="}, "--autoplay takes no value, got nothing"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"zandoo"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Calls the parser directly because parse() takes an initializer list, and these arguments
        // are held in a vector.
        ParseResult r = engine::parse_options(static_cast<int>(argv.size()), argv.data(), kGameRules);
        EXPECT_EQ(r.error, c.error) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_FALSE(r.ok());
        // A message must stay on one line.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(Options, HeadlessWithFramesAndLastShotFrameAreFine) {
    // Frames count from 0, so a run of 300 ends with frame 299, the last that can still be shot;
    // 300 is refused in the table above.
    ParseResult r = parse({"--headless", "--frames", "300", "--shot", "299:last.png"});
    EXPECT_TRUE(r.ok()) << r.error;
    // Without --frames a window runs until closed, so any shot frame may come.
    EXPECT_TRUE(parse({"--shot", "100000:far.png"}).ok());
}

TEST(Options, HelpAndVersionSkipTheChecksBetweenOptions) {
    // --headless without --frames is an error on its own; asking for help or the version lifts
    // that, whichever comes first.
    ParseResult help = parse({"--headless", "--help"});
    ASSERT_TRUE(help.ok()) << help.error;
    EXPECT_TRUE(help.options.help);
    ParseResult version = parse({"--version", "--headless"});
    ASSERT_TRUE(version.ok()) << version.error;
    EXPECT_TRUE(version.options.version);
    // A malformed option is still refused.
    EXPECT_FALSE(parse({"--help", "--frames", "0"}).ok());
}

TEST(Options, UsageListsEveryOptionWithTheGamesBeforeHelp) {
    const std::string text = engine::usage_text("runner", kGameRules);
    // rfind with position 0 can only match at the very start, so this is a test for a prefix.
    EXPECT_EQ(text.rfind("usage: runner [options]\n", 0), 0u) << text;
    std::size_t last = 0;
    for (const char* name : {"--display WxH", "--save-dir DIR", "--mute", "--headless", "--frames N", "--seed S",
                             "--input FILE", "--trace FILE", "--frame-times FILE", "--shot F:FILE.png",
                             "--scene NAME", "--autoplay",
                             "--help", "--version"}) {
        // The newline and two spaces tie the match to the start of an option's line, so a mention
        // inside a description does not count. The trailing space keeps a longer name from
        // matching.
        const std::size_t at = text.find(std::string("\n  ") + name + " ");
        ASSERT_NE(at, std::string::npos) << name;
        // Each name must be found further on than the one before, which fixes the order of the
        // list. Zero works as the start because the usage line comes first.
        EXPECT_GT(at, last) << name << " out of order";
        last = at;
    }
    // Pins the layout too: the name and its value are padded to 20 characters after the indent, so
    // the descriptions line up.
    EXPECT_NE(text.find("  --scene NAME        go straight to that scene\n"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
}

// A game without options of its own: its option names are unknown to the engine.
TEST(Options, WithoutTheGamesRulesItsOptionsAreUnknown) {
    std::vector<const char*> argv{"prog", "--scene", "r_x"};
    // Leaves out the rules argument, so the parser and the usage text know only the engine's
    // options.
    const ParseResult r = engine::parse_options(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(r.error, "unknown option --scene");
    EXPECT_EQ(engine::usage_text("prog").find("--scene"), std::string::npos);
}

}  // namespace
