#pragma once
#include <cstdint>

namespace engine {

// A colour as a red, green, blue triple; opacity is always a separate value.
struct Rgb {
    std::uint8_t r = 255, g = 255, b = 255;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

}  // namespace engine
