#pragma once
#include "engine/core/asset_names.h"

namespace game {

// Every asset name the game uses, so that the start refuses a build that lacks
// one instead of failing the first time it is drawn (a test keeps this list
// complete against the game's sources).
engine::AssetNames assets_used();

}  // namespace game
