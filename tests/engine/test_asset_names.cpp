// The names a game uses against the manifest: the first one the build lacks stops
// the start with one line naming it and the manifest it is missing from.
#include "engine/core/asset_names.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/manifest.h"

namespace {

using engine::AssetNames;

// Parsed on the first call and shared by every later one. The text holds one entry of each kind,
// and the path handed to parse() is the one the error messages below must repeat.
const engine::Manifest& manifest() {
    static const engine::Manifest m = engine::Manifest::parse(
        "sprite s_run run.png frames=2 w=4 h=4 origin=0,0 bbox=0,0,4,4\n"
        "image bck_sky sky.png w=8 h=8\n"
        "path p_drop closed=0 points=0,0;1,1\n"
        "music mu_main main.wav\n"
        "font f_main main.ttf size=20\n"
        "sound 7 coin.wav\n",
        "build/assets/manifest.txt");
    return m;
}

// The lists are sprites, paths, music, fonts and sounds, in that order. bck_sky is declared as an
// image yet stands among the sprites, so either kind of entry satisfies a sprite name. Each caller
// gets its own copy to change.
AssetNames everything() { return {{"s_run", "bck_sky"}, {"p_drop"}, {"mu_main"}, {"f_main"}, {7}}; }

TEST(AssetNames, NamesTheBuildHasPass) {
    EXPECT_NO_THROW(engine::check_asset_names(manifest(), everything()));
    EXPECT_NO_THROW(engine::check_asset_names(manifest(), AssetNames{}));
}

TEST(AssetNames, AMissingNameOfEveryKindIsNamedWithTheManifest) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers. Each adds one
        // missing name to a set that otherwise passes, which leaves a single possible message.
        void (*add)(AssetNames&);
        std::string want;
    };
    const Case cases[] = {
        {"sprite", [](AssetNames& n) { n.sprites.push_back("s_fly"); }, "missing asset s_fly in build/assets/manifest.txt"},
        // A name of another kind does not stand in: mu_main is music, not a picture.
        {"kind", [](AssetNames& n) { n.sprites.push_back("mu_main"); }, "missing asset mu_main in build/assets/manifest.txt"},
        {"path", [](AssetNames& n) { n.paths.push_back("p_rain"); }, "missing asset p_rain in build/assets/manifest.txt"},
        {"music", [](AssetNames& n) { n.music.push_back("mu_sea"); }, "missing asset mu_sea in build/assets/manifest.txt"},
        {"font", [](AssetNames& n) { n.fonts.push_back("f_title"); }, "missing asset f_title in build/assets/manifest.txt"},
        {"sound", [](AssetNames& n) { n.sounds.push_back(17); }, "missing asset sound 17 in build/assets/manifest.txt"},
    };
    for (const Case& c : cases) {
        AssetNames names = everything();
        c.add(names);
        try {
            engine::check_asset_names(manifest(), names);
            // Reached only when the check returns without throwing.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.want) << c.name;
        }
    }
}

TEST(AssetNames, TheFirstMissingNameIsTheOneNamed) {
    AssetNames names = everything();
    // Three names are missing here: two sprites and sound 99. s_run passes, then s_gone_first must
    // stop the check before s_gone_second or the sounds are reported.
    names.sprites = {"s_run", "s_gone_first", "s_gone_second"};
    names.sounds = {99};
    try {
        engine::check_asset_names(manifest(), names);
        ADD_FAILURE() << "accepted";
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(std::string(e.what()), "missing asset s_gone_first in build/assets/manifest.txt");
    }
}

}  // namespace
