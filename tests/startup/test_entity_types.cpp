// The entity types a replay script may name: every type of the game's sources, nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "game/entity_types.h"

namespace {

namespace fs = std::filesystem;

// The headers are read from the source tree when the test runs, so declaring a new entity without
// adding it to is_entity_type fails here.
TEST(EntityTypes, EveryTypeOfTheGamesSourcesIsKnownAndNoOther) {
    // Group 1 captures the name, which must follow the bracket directly and end at a comma.
    const std::regex declared("ZN_ENTITY\\((o_[a-z0-9_]+),");
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZANDOO_SOURCE_DIR) / "game")) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        for (auto it = std::sregex_iterator(text.begin(), text.end(), declared); it != std::sregex_iterator(); ++it) {
            ++seen;
            EXPECT_TRUE(game::is_entity_type((*it)[1].str())) << (*it)[1].str() << " is missing from is_entity_type";
        }
    }
    // Without this, a pattern that matches nothing would let the loop pass without checking a
    // single type.
    EXPECT_GT(seen, 0);
    for (const char* stranger : {"o_bogus_type", "o_", "o_retry_", "LinkButton", ""})
        EXPECT_FALSE(game::is_entity_type(stranger)) << stranger;
}

}  // namespace
