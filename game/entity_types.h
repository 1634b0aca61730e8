#pragma once
#include <string_view>

namespace game {

// Whether the game has entities of this type (or of types below it): the names
// a replay script may press, move, release or tap on. A test keeps the list
// complete against the game's sources.
bool is_entity_type(std::string_view name);

}  // namespace game
