// The built assets against the code: every name the game uses is in the
// manifest, every manifest entry has its file, and every image decodes.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "engine/core/asset_names.h"
#include "engine/core/manifest.h"
#include "engine/gfx/asset_check.h"
#include "engine/sdl/sdl_canvas.h"
#include "game/assets_used.h"

namespace {

namespace fs = std::filesystem;

// Every quoted asset name in the game's sources ("s_coin", "bck_title", ...),
// leaving out the trace's field names (the controller's "bck_x" is a field).
// The sound numbers are the named constants of game/shared/sc_sound.h.
std::set<std::string> names_in_game_code() {
    const std::regex quoted("\"((s|bck|mu|p|f)_[a-z0-9_]+)\"");
    const std::regex field_key("\\bfield\\(\"([a-z0-9_]+)\"");
    std::set<std::string> names, fields;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZANDOO_SOURCE_DIR) / "game")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted); it != std::sregex_iterator(); ++it)
            names.insert((*it)[1].str());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), field_key); it != std::sregex_iterator(); ++it)
            fields.insert((*it)[1].str());
    }
    for (const std::string& f : fields) names.erase(f);
    return names;
}

bool known(const engine::Manifest& m, const std::string& name) {
    if (name.rfind("mu_", 0) == 0) return m.has_music(name);
    if (name.rfind("p_", 0) == 0) return m.has_path(name);
    if (name.rfind("f_", 0) == 0) return m.fonts().count(name) != 0;
    return m.has_sprite(name);
}

TEST(Assets, EveryNameTheGameUsesIsInTheManifest) {
    const engine::Manifest m = engine::Manifest::load(ZANDOO_ASSET_DIR);
    const auto names = names_in_game_code();
    ASSERT_FALSE(names.empty());
    for (const std::string& n : names) EXPECT_TRUE(known(m, n)) << n << " is named by the game but not built";
    for (int n : {7, 8, 9, 11, 12, 13, 14, 15, 16, 17}) EXPECT_TRUE(m.has_sound(n)) << "sound " << n;
}

// The list the start checks holds every name of the sources, and the build has them all.
TEST(Assets, TheStartChecksEveryNameTheGameUses) {
    const engine::AssetNames used = game::assets_used();
    std::set<std::string> listed(used.sprites.begin(), used.sprites.end());
    listed.insert(used.paths.begin(), used.paths.end());
    listed.insert(used.music.begin(), used.music.end());
    listed.insert(used.fonts.begin(), used.fonts.end());
    for (const std::string& n : names_in_game_code()) EXPECT_EQ(listed.count(n), 1u) << n << " is not in assets_used()";
    for (int n : {7, 8, 9, 11, 12, 13, 14, 15, 16, 17})
        EXPECT_NE(std::find(used.sounds.begin(), used.sounds.end(), n), used.sounds.end()) << "sound " << n;
    EXPECT_NO_THROW(engine::check_asset_names(engine::Manifest::load(ZANDOO_ASSET_DIR), used));
}

TEST(Assets, EveryManifestEntryHasItsFile) {
    const engine::Manifest m = engine::Manifest::load(ZANDOO_ASSET_DIR);
    EXPECT_NO_THROW(engine::check_asset_files(m));
}

TEST(Assets, EveryImageDecodesAtItsManifestSizeAndTheFontOpens) {
    ASSERT_EQ(TTF_Init(), 0);
    const engine::Manifest m = engine::Manifest::load(ZANDOO_ASSET_DIR);
    auto canvas = engine::SdlCanvas::headless(m, {64, 48});
    for (const auto& [name, info] : m.sprites()) EXPECT_NO_THROW(canvas->warm(info)) << name;
    EXPECT_EQ(canvas->stats().image_decodes, m.sprites().size());
    for (const auto& [name, font] : m.fonts()) {
        TTF_Font* f = TTF_OpenFont((fs::path(m.dir()) / font.file).string().c_str(), font.size);
        EXPECT_NE(f, nullptr) << name;
        if (f) TTF_CloseFont(f);
    }
    canvas.reset();
    TTF_Quit();
}

}  // namespace
