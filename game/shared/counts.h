#pragma once
#include <cmath>
#include <string>

namespace game {

// Every count the game keeps (the bank of coins, the best scores) is a whole
// number from 0 to kMaxCount. The bound is far beyond what a player can earn and
// well inside what a double holds exactly and what the bank display can show, so
// a hand-edited or damaged progress file, or a sum that runs away, can never
// show a negative or wrapped number.
inline constexpr double kMaxCount = 999'999'999;

// A count as the game holds it: a fraction is dropped (floor, so that a damaged
// "12.7" never grants a coin the file did not hold), anything below 0 is 0,
// anything above kMaxCount is kMaxCount, and a value that is not a number is 0.
inline double clamp_count(double value) {
    if (std::isnan(value)) return 0;
    if (value <= 0) return 0;
    if (value >= kMaxCount) return kMaxCount;
    return std::floor(value);
}

// count + amount, saturating at 0 and kMaxCount (a payment is a negative amount).
// An amount that is not a number changes nothing.
inline double add_count(double count, double amount) {
    if (std::isnan(amount)) return clamp_count(count);
    return clamp_count(count + amount);
}

// A yes-or-no value (a creature bought, a trophy won): exactly 1 is yes,
// anything else is no.
inline double clamp_flag(double value) { return value == 1 ? 1 : 0; }

// A count as the game shows it: the nearest whole number, in digits.
inline std::string count_text(double value) { return std::to_string(std::llround(value)); }

}  // namespace game
