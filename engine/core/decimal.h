#pragma once
#include <charconv>
#include <string_view>

namespace engine {

// Plain decimal digits only: no sign, no base prefix, no exponent, no spaces,
// and the value must fit (from_chars reports overflow). The command line and
// replay scripts read frame numbers and sizes this way.
template <class T>
bool parse_whole(std::string_view text, T& out) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace engine
