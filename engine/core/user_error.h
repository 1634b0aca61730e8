#pragma once
#include <stdexcept>

namespace engine {

// A problem the user can act on (a bad option value, an unreadable file, a
// missing asset): the program ends with one line on standard error and exit 2.
struct UserError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace engine
