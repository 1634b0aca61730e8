#pragma once
#include <string>
#include <vector>

namespace engine {

class Manifest;

// Every asset name a game uses, so that a name the build does not provide stops
// the start with a message instead of failing the first time it is drawn.
struct AssetNames {
    std::vector<std::string> sprites;  // sprites and images
    std::vector<std::string> paths;
    std::vector<std::string> music;
    std::vector<std::string> fonts;
    std::vector<int> sounds;
};

// Throws AssetError "missing asset NAME in MANIFEST" for the first name the
// manifest lacks.
void check_asset_names(const Manifest& manifest, const AssetNames& names);

}  // namespace engine
