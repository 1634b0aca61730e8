#pragma once
#include <charconv>
#include <system_error>
#include <version>

namespace engine {

// Doubles to and from text, in the C locale, as std::from_chars and std::to_chars
// do: the reading is correctly rounded, the writing gives the shortest digits that
// read back as the same double. Some standard libraries have only the integer
// forms of these; there the portable forms below stand in for them.
enum class FloatFormat { general, fixed };

namespace portable {

// "-12.5", "12", ".5", "1e-3" (general only), "inf", "nan": no '+', no spaces,
// no hexadecimal. A value beyond the double's range is out of range and leaves
// `value` as it was.
std::from_chars_result from_chars(const char* first, const char* last, double& value, FloatFormat format);

// The shortest round-trip digits; general takes the shorter of fixed and
// scientific notation, fixed when both are as long. A whole number in fixed
// notation is written with all its digits.
std::to_chars_result to_chars(char* first, char* last, double value, FloatFormat format);

}  // namespace portable

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline std::from_chars_result double_from_chars(const char* first, const char* last, double& value, FloatFormat format) {
    return std::from_chars(first, last, value,
                           format == FloatFormat::fixed ? std::chars_format::fixed : std::chars_format::general);
}
inline std::to_chars_result double_to_chars(char* first, char* last, double value, FloatFormat format) {
    return format == FloatFormat::fixed ? std::to_chars(first, last, value, std::chars_format::fixed)
                                        : std::to_chars(first, last, value);
}
#else
inline std::from_chars_result double_from_chars(const char* first, const char* last, double& value, FloatFormat format) {
    return portable::from_chars(first, last, value, format);
}
inline std::to_chars_result double_to_chars(char* first, char* last, double value, FloatFormat format) {
    return portable::to_chars(first, last, value, format);
}
#endif

}  // namespace engine
