// Where the program looks for its assets: the folder its variable names, beside
// the executable in a build tree, or the installed data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app_info.h"
#include "engine/sdl/asset_dir.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

engine::AppInfo app() {
    engine::AppInfo a;
    a.data_dir = "runner";
    a.asset_env = "RUNNER_ASSETS";
    return a;
}

TEST(AssetDirCandidates, BesideTheExecutableThenTheInstalledDataFolderOfTheGame) {
    const std::vector<std::string> dirs = engine::asset_dir_candidates(app(), "/opt/runner/bin/", nullptr);
    EXPECT_EQ(dirs, (std::vector<std::string>{"/opt/runner/bin/assets", "/opt/runner/share/runner"}));
}

TEST(AssetDirCandidates, AnUnknownExecutableFolderLooksFromTheWorkingFolder) {
    const std::vector<std::string> dirs = engine::asset_dir_candidates(app(), "", nullptr);
    EXPECT_EQ(dirs, (std::vector<std::string>{"assets", "../share/runner"}));
}

TEST(AssetDirCandidates, TheVariableWhenSetIsTheOnlyPlaceAndAnEmptyOneIsUnset) {
    EXPECT_EQ(engine::asset_dir_candidates(app(), "/opt/runner/bin/", "/home/me/art"),
              std::vector<std::string>{"/home/me/art"});
    EXPECT_EQ(engine::asset_dir_candidates(app(), "/opt/runner/bin/", "").size(), 2u);
}

// A prefix laid out as an install or a build tree: bin/ and share/runner, with a
// manifest in the folders the case names.
struct PickCase {
    const char* name;
    bool beside;
    bool installed;
    const char* picked;  // relative to the prefix
};

class PickAssetDir : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickAssetDir, TheFirstFolderHoldingAManifestOrElseTheFirstFolder) {
    const PickCase c = GetParam();
    TempDir prefix;
    const fs::path bin = prefix.path / "bin";
    fs::create_directories(bin / "assets");
    fs::create_directories(prefix.path / "share" / "runner");
    if (c.beside) prefix.write("bin/assets/manifest.txt", "");
    if (c.installed) prefix.write("share/runner/manifest.txt", "");
    // A folder named like the manifest is no manifest.
    if (!c.beside) fs::create_directories(bin / "assets" / "manifest.txt");

    const std::string dir = engine::pick_asset_dir(engine::asset_dir_candidates(app(), bin.string() + "/", nullptr));
    EXPECT_EQ(dir, (prefix.path / c.picked).lexically_normal().string());
}

INSTANTIATE_TEST_SUITE_P(Layouts, PickAssetDir,
                         ::testing::Values(PickCase{"build_tree", true, false, "bin/assets"},
                                           PickCase{"both", true, true, "bin/assets"},
                                           PickCase{"installed", false, true, "share/runner"},
                                           PickCase{"neither", false, false, "bin/assets"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
