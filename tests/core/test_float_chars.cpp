// The portable double conversions, used where the standard library lacks the
// floating-point from_chars and to_chars, must give what the standard ones give:
// here, where both exist, they are held against each other.
#include "engine/core/float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

using engine::FloatFormat;

const char* format_name(FloatFormat f) { return f == FloatFormat::fixed ? "fixed" : "general"; }

// Gives the expected text. For general it calls the overload without a format, which picks the
// shorter of fixed and scientific notation; this is not the same as passing chars_format::general.
std::string standard_text(double v, FloatFormat f) {
    // Large enough for any double in fixed form: the largest has 309 digits before the point, and
    // the smallest needs 324 after it.
    char buffer[512];
    const auto r = f == FloatFormat::fixed ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed)
                                           : std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminating zero, so the string is built from the end pointer.
    return std::string(buffer, r.ptr);
}

std::string portable_text(double v, FloatFormat f) {
    char buffer[512];
    const auto r = engine::portable::to_chars(buffer, buffer + sizeof buffer, v, f);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buffer, r.ptr);
}

void expect_same_text(double v) {
    for (FloatFormat f : {FloatFormat::general, FloatFormat::fixed}) {
        // The trace shows the value in general form, which stays short where the fixed form may
        // run to hundreds of digits.
        SCOPED_TRACE(std::string(format_name(f)) + " " + standard_text(v, FloatFormat::general));
        EXPECT_EQ(portable_text(v, f), standard_text(v, f));
    }
}

TEST(PortableFloatChars, WritesWhatTheStandardWrites) {
    // Covers signed zero, the limits of the normal and subnormal ranges, and values around the
    // switch between plain and exponent notation. The literal 9007199254740993.0 is 2^53 + 1,
    // which no double holds, so it arrives here as 9007199254740992.
    const double values[] = {
        0.0, -0.0, 1.0, -5.0, 0.1, 0.2, 0.3, 4.3, -0.6, 1.25, 1.0 / 3.0, 2.0 / 3.0, 123456789.5, 216.0,
        1e-7, 1e-5, 1e-4, 0.001, 1e15, 1e16, 1e17, 1e21, 1e22, 1e23, 9007199254740992.0, 9007199254740993.0,
        1152921504606846976.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
        // Just above a power of two the nearest short decimal may not read back.
        9007199254740992.0 * 2, 0x1p-1022, 0x1p-1000, 0x1p100, 0x1p60, 0x1p54, 1.5e300, 2.5e-300,
        100.0, 1000000.0, 12.5, 0.5, 0.75, 99.99, 0.015, 150.0, 375.0, 1000.0};
    for (double v : values) expect_same_text(v);
}

// Above a power of two the doubles lie twice as far apart as below it: there the
// nearest decimal of some length may miss while the next one up reads back.
TEST(PortableFloatChars, WritesWhatTheStandardWritesForEveryPowerOfTwo) {
    // 2^-1074 is the smallest subnormal and 2^1023 the largest finite power of two, so the loop
    // covers every power that a double can hold.
    for (int e = -1074; e <= 1023; ++e) {
        expect_same_text(std::ldexp(1.0, e));
        if (HasFailure()) return;
    }
}

// Doubles of every exponent, from their bits, and the short decimals a game writes.
TEST(PortableFloatChars, WritesWhatTheStandardWritesForManyDoubles) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 bits(12345);
    for (int k = 0; k < 20000; ++k) {
        const std::uint64_t b = bits();
        double v;
        // Copying the bits, rather than converting the integer, spreads the values over all
        // exponents and both signs.
        std::memcpy(&v, &b, sizeof v);
        // An exponent field of all ones means infinity or NaN, about one pattern in 2048; those
        // are left out.
        if (!std::isfinite(v)) continue;
        expect_same_text(v);
        if (HasFailure()) return;  // one value is enough to chase
    }
    // Steps of seven cents from -1000.00 to 999.97. Most of these have no exact binary form, so
    // the shortest text must recover the two decimals: -99993 / 100.0 has to print as -999.93.
    for (int cents = -100000; cents <= 100000; cents += 7) {
        expect_same_text(cents / 100.0);
        if (HasFailure()) return;
    }
}

// Needs no standard conversion to compare with: writer and reader are checked against each other,
// in both formats, on random bit patterns.
TEST(PortableFloatChars, EveryWrittenDoubleReadsBack) {
    std::mt19937_64 bits(777);
    for (int k = 0; k < 5000; ++k) {
        const std::uint64_t b = bits();
        double v;
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v)) continue;
        for (FloatFormat f : {FloatFormat::general, FloatFormat::fixed}) {
            const std::string text = portable_text(v, f);
            double back = 1;
            const auto r = engine::portable::from_chars(text.data(), text.data() + text.size(), back, f);
            ASSERT_EQ(r.ec, std::errc()) << text;
            // The reader must consume the whole text; stopping early could still give a value
            // close to the right one.
            ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
            // Compares bits, since == would take -0.0 and 0.0 for equal.
            ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
        }
    }
}

// 123.25 needs six characters and the buffer has four. As with the standard function, the error
// comes with a pointer to the buffer's end, not to the last character written.
TEST(PortableFloatChars, TooSmallABufferIsRefused) {
    char buffer[4];
    const auto r = engine::portable::to_chars(buffer, buffer + sizeof buffer, 123.25, FloatFormat::fixed);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buffer + sizeof buffer);
}

struct Reading {
    const char* text;
    FloatFormat format;
};

TEST(PortableFloatChars, ReadsWhatTheStandardReads) {
    // No expected results are listed, because the standard reader supplies them at run time. A new
    // case needs only its text and format.
    const Reading readings[] = {
        {"0", FloatFormat::fixed}, {"-0", FloatFormat::fixed}, {"12", FloatFormat::fixed},
        {"12.5", FloatFormat::fixed}, {"-12.5", FloatFormat::fixed}, {".5", FloatFormat::fixed},
        {"5.", FloatFormat::fixed}, {"0.1", FloatFormat::fixed}, {"512.25", FloatFormat::general},
        {"1e5", FloatFormat::fixed},  // fixed stops before the exponent
        {"1e5", FloatFormat::general}, {"1E-3", FloatFormat::general}, {"2e+2", FloatFormat::general},
        {"1e", FloatFormat::general}, {"1e+", FloatFormat::general}, {"3.25x", FloatFormat::fixed},
        {"12 ", FloatFormat::fixed}, {"inf", FloatFormat::general}, {"-Infinity", FloatFormat::fixed},
        {"INFINITE", FloatFormat::general}, {"nan(x_1)z", FloatFormat::general}, {"nan(x", FloatFormat::general}, {"0.30000000000000004", FloatFormat::fixed},
        {"9007199254740993", FloatFormat::fixed},  // a tie, rounded to even
        {"179769313486231570000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000",
         FloatFormat::fixed},
        {"1e400", FloatFormat::general}, {"-1e400", FloatFormat::general},
        {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000001",
         FloatFormat::fixed},
        // What the readers refuse.
        {"", FloatFormat::fixed}, {"-", FloatFormat::fixed}, {".", FloatFormat::fixed}, {"+1", FloatFormat::fixed},
        {" 1", FloatFormat::fixed}, {"in", FloatFormat::general}, {"na", FloatFormat::general},
        {"e5", FloatFormat::general}, {"--1", FloatFormat::fixed},
    };
    for (const Reading& r : readings) {
        const std::string_view text(r.text);
        // Cut to 40 characters, as some of the texts are hundreds of digits long.
        SCOPED_TRACE(std::string(format_name(r.format)) + " \"" + std::string(text.substr(0, 40)) + "\"");
        // Both start at 7, a value that none of the texts spells, so a write where none should
        // happen shows up.
        double mine = 7, theirs = 7;
        const auto a = engine::portable::from_chars(text.data(), text.data() + text.size(), mine, r.format);
        const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs,
                                       r.format == FloatFormat::fixed ? std::chars_format::fixed
                                                                      : std::chars_format::general);
        EXPECT_EQ(a.ec, b.ec);
        // The stop position counts as much as the value: "3.25x" ends after 4 characters, and "1e"
        // after 1, because an exponent without digits is not part of the number.
        EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data());
        // A NaN has many bit patterns, so only its being NaN is compared. Other values are
        // compared bit by bit, which keeps "-0" apart from "0". The last branch also takes numbers
        // out of range, such as "1e400", where the error is set although the text is well formed.
        if (b.ec == std::errc() && std::isnan(theirs)) EXPECT_TRUE(std::isnan(mine)) << mine;
        else if (b.ec == std::errc()) EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof mine), 0) << mine << " " << theirs;
        else EXPECT_EQ(mine, 7);  // a refused text leaves the value as it was
    }
}

}  // namespace
