/*
 * Checks the exact text that JsonWriter builds from a sequence of calls. Each test drives a new
 * writer, with key before value inside objects and every begin matched by an end, and compares
 * str() with the expected bytes. Numbers, strings and nesting are tested apart, then clear() on a
 * half-written structure. The comparison is literal, so a change in spacing or escape style fails
 * here even if the JSON stays valid.
 */
#include "engine/core/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using engine::JsonWriter;

// A lone value with nothing around it is accepted as a complete text, which lets the number tests
// skip the brackets.
std::string number(double v) {
    JsonWriter w;
    w.value(v);
    return w.str();
}

TEST(Json, DoublesPrintWholeOrShortest) {
    struct Case {
        double value;
        const char* text;
    };
    // Whole values print without a point, and -0.0 loses its sign. JSON has no spelling for NaN or
    // infinity, so these become null. Very large and very small values still take an exponent, as
    // 1e21 does.
    const Case cases[] = {
        {216.0, "216"},
        {-5.0, "-5"},
        {0.0, "0"},
        {-0.0, "0"},
        {1.25, "1.25"},
        {0.1, "0.1"},
        {4.3, "4.3"},
        {-0.6, "-0.6"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1000000.0, "1000000"},  // not "1e+06"
        {9007199254740992.0, "9007199254740992"},
        {123456789.5, "123456789.5"},
        {1e21, "1e+21"},
        {1e-7, "1e-07"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(number(c.value), c.text) << c.value;
}

TEST(Json, FiniteDoublesReadBackExactly) {
    // Includes the largest finite double and the smallest subnormal. Negative zero is absent
    // because it prints as "0" and so would not keep its sign.
    const double values[] = {0.1, 1.0 / 3.0, 2.5e-300, 1.7976931348623157e308, -123.456, 5e-324, 0.6, 1e17 + 8};
    for (double v : values) {
        std::string text = number(v);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    }
}

TEST(Json, IntegersOfEveryWidth) {
    JsonWriter w;
    w.begin_array();
    w.value(0);
    w.value(-41);
    // These two limits lie far beyond 2^53, where doubles stop holding every integer; passing them
    // through a double would change their last digits.
    w.value(std::numeric_limits<long long>::min());
    w.value(std::numeric_limits<unsigned long long>::max());
    w.value(static_cast<short>(7));
    w.value(static_cast<std::size_t>(12));
    w.value(true);
    w.value(false);
    w.null();
    w.end_array();
    EXPECT_EQ(w.str(), "[0,-41,-9223372036854775808,18446744073709551615,7,12,true,false,null]");
}

TEST(Json, StringsAreEscaped) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"s_penguin_run", "\"s_penguin_run\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"line\nnext\ttab\r", "\"line\\u000anext\\u0009tab\\u000d\""},
        {std::string("nul\0end", 7), "\"nul\\u0000end\""},
        {"\x1f\x7f", "\"\\u001f\x7f\""},
        {"/", "\"/\""},
        {"caf\xc3\xa9 \xe2\x98\x83", "\"caf\xc3\xa9 \xe2\x98\x83\""},
    };
    for (const Case& c : cases) {
        JsonWriter w;
        w.value(c.in);
        EXPECT_EQ(w.str(), c.out);
    }
    // Keys go through the same escaping as string values.
    JsonWriter w;
    w.begin_object();
    w.key("a\"b");
    w.value(1);
    w.end_object();
    EXPECT_EQ(w.str(), "{\"a\\\"b\":1}");
}

// A string literal converts to bool by a built-in conversion, which C++ prefers over building a
// std::string. Without an overload that takes the pointer, this would print true.
TEST(Json, LiteralsAreStringsNotBooleans) {
    JsonWriter w;
    w.value("r_penguin");
    EXPECT_EQ(w.str(), "\"r_penguin\"");
}

// A trimmed frame of the trace: every kind of nesting and comma placement.
TEST(Json, NestedStructureGetsItsCommas) {
    JsonWriter w;
    w.begin_object();
    w.key("frame");
    w.value(812);
    w.key("global");
    w.begin_object();
    w.key("unlocked");
    w.begin_array();
    w.value(1);
    w.value(0);
    w.end_array();
    w.key("ratio");
    w.value(4.3);
    w.end_object();
    w.key("sounds");
    w.begin_array();
    w.end_array();
    w.key("writes");
    // Arrays directly inside an array: the second is empty and must still get its comma, while the
    // first gets none.
    w.begin_array();
    w.begin_array();
    w.value("progress");
    w.value(12.0);
    w.end_array();
    w.begin_array();
    w.end_array();
    w.end_array();
    w.key("empty");
    w.begin_object();
    w.end_object();
    w.key("entities");
    w.begin_array();
    w.begin_object();
    w.key("id");
    w.value(41);
    w.key("bbox");
    w.null();
    w.end_object();
    w.begin_object();
    w.key("id");
    w.value(42);
    w.end_object();
    w.end_array();
    w.end_object();
    // Depth returns to zero only when each begin has had its end.
    EXPECT_EQ(w.depth(), 0);
    EXPECT_EQ(w.str(),
              "{\"frame\":812,\"global\":{\"unlocked\":[1,0],\"ratio\":4.3},\"sounds\":[],"
              "\"writes\":[[\"progress\",12],[]],\"empty\":{},"
              "\"entities\":[{\"id\":41,\"bbox\":null},{\"id\":42}]}");
}

TEST(Json, ClearStartsAFreshLine) {
    JsonWriter w;
    w.begin_object();
    w.key("a");
    w.begin_array();
    w.value(1);
    // Called with an object and an array still open. Both the text and the nesting must be
    // forgotten, or the next object would start with a comma or at the wrong depth.
    w.clear();
    EXPECT_EQ(w.depth(), 0);
    EXPECT_TRUE(w.str().empty());
    w.begin_object();
    w.key("b");
    w.value(2);
    w.end_object();
    EXPECT_EQ(w.str(), "{\"b\":2}");
}

}  // namespace
