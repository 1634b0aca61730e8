#include "engine/core/float_chars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The C library's own conversions do the arithmetic: strtod reads correctly
// rounded, and printf's %e gives the correctly rounded digits of any precision.
// The program never changes the C locale, so both use '.' for the point.
namespace engine::portable {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// value = 0 or d.ddd x 10^exponent, with no trailing zeros in the digits.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

double read_back(const Decimal& d) {
    std::string text = d.digits.substr(0, 1);
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "." + s at -O3.
    if (d.digits.size() > 1) text.append(".").append(d.digits, 1);
    text.append("e").append(std::to_string(d.exponent));
    return std::strtod(text.c_str(), nullptr);
}

// The correctly rounded decimal of `magnitude` with `precision` digits.
Decimal rounded(double magnitude, int precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
    Decimal d;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (is_digit(*p)) d.digits += *p;
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    return d;
}

void drop_trailing_zeros(Decimal& d) {
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// The decimal one unit of the last digit above `d`.
Decimal one_up(Decimal d) {
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
    } else {
        ++d.digits[i - 1];
    }
    return d;
}

// The fewest digits that read back as `magnitude` (finite, not negative); of
// those, the nearest to it.
Decimal shortest(double magnitude) {
    if (magnitude == 0) return {"0", 0};
    for (int precision = 1; precision <= 17; ++precision) {
        Decimal d = rounded(magnitude, precision);
        if (read_back(d) == magnitude) {
            drop_trailing_zeros(d);
            return d;
        }
        // Just above a power of two the doubles below lie closer than those
        // above: the nearest decimal may fall short where the next one up reaches.
        Decimal up = one_up(d);
        if (read_back(up) == magnitude) {
            drop_trailing_zeros(up);
            return up;
        }
    }
    Decimal d = rounded(magnitude, 17);  // 17 digits always read back
    drop_trailing_zeros(d);
    return d;
}

std::string scientific(const Decimal& d) {
    std::string out = d.digits.substr(0, 1);
    if (d.digits.size() > 1) out.append(".").append(d.digits, 1);
    out += d.exponent < 0 ? "e-" : "e+";
    const std::string e = std::to_string(std::abs(d.exponent));
    if (e.size() < 2) out += '0';
    return out + e;
}

std::string fixed(const Decimal& d, double magnitude) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent >= n - 1) {
        // A whole number: every one of its digits, which are as many as the
        // shortest digits padded with zeros and nearer to the value.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
        return buffer;
    }
    if (d.exponent >= 0) {
        const auto whole = static_cast<std::size_t>(d.exponent) + 1;
        std::string out = d.digits.substr(0, whole);
        out.append(".").append(d.digits, whole);
        return out;
    }
    std::string out = "0.";
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0').append(d.digits);
    return out;
}

std::size_t fixed_length(const Decimal& d) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent >= n - 1) return static_cast<std::size_t>(d.exponent) + 1;
    if (d.exponent >= 0) return static_cast<std::size_t>(n) + 1;
    return static_cast<std::size_t>(n + 1 - d.exponent);
}

bool starts_with_word(const char* p, const char* last, const char* word) {
    for (; *word; ++p, ++word)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

// "inf", "infinity" and "nan" in any case, a "nan" perhaps followed by "(chars)":
// the end of what was read, or null for anything else.
const char* special(const char* p, const char* last, double& value, bool negative) {
    if (starts_with_word(p, last, "inf")) {
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return p + (starts_with_word(p, last, "infinity") ? 8 : 3);
    }
    if (!starts_with_word(p, last, "nan")) return nullptr;
    value = negative ? -std::nan("") : std::nan("");
    p += 3;
    if (p != last && *p == '(') {
        const char* q = p + 1;
        while (q != last && (is_digit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
        if (q != last && *q == ')') p = q + 1;
    }
    return p;
}

}  // namespace

std::from_chars_result from_chars(const char* first, const char* last, double& value, FloatFormat format) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (const char* after = special(p, last, value, negative)) return {after, std::errc()};
    std::size_t digits = 0;
    bool nonzero = false;
    for (; p != last && is_digit(*p); ++p, ++digits) nonzero |= *p != '0';
    if (p != last && *p == '.') {
        for (++p; p != last && is_digit(*p); ++p, ++digits) nonzero |= *p != '0';
    }
    if (digits == 0) return {first, std::errc::invalid_argument};
    if (format == FloatFormat::general && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exponent_digits = q;
        while (q != last && is_digit(*q)) ++q;
        if (q != exponent_digits) p = q;  // "1e" is the 1 before an "e"
    }
    const std::string text(first, p);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    if (std::isinf(v) || (v == 0 && nonzero)) return {p, std::errc::result_out_of_range};
    value = v;
    return {p, std::errc()};
}

std::to_chars_result to_chars(char* first, char* last, double value, FloatFormat format) {
    std::string out;
    if (std::signbit(value)) out += '-';
    const double magnitude = std::fabs(value);
    if (std::isnan(value)) {
        out += "nan";
    } else if (std::isinf(value)) {
        out += "inf";
    } else {
        const Decimal d = shortest(magnitude);
        if (format == FloatFormat::fixed || fixed_length(d) <= scientific(d).size()) out += fixed(d, magnitude);
        else out += scientific(d);
    }
    if (out.size() > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

}  // namespace engine::portable
