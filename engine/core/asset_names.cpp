#include "engine/core/asset_names.h"

#include "engine/core/manifest.h"

namespace engine {

void check_asset_names(const Manifest& m, const AssetNames& names) {
    // Each lookup throws AssetError naming what is missing.
    for (const std::string& s : names.sprites) m.sprite(s);
    for (const std::string& p : names.paths) m.path(p);
    for (const std::string& mu : names.music) m.music(mu);
    for (const std::string& f : names.fonts) m.font(f);
    for (const int n : names.sounds) m.sound(n);
}

}  // namespace engine
