// Where the program finds its assets, from wherever it runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sniper {

// In this order: $SNIPER_ASSETS_DIR; an `assets` folder beside the program or a few folders
// above it; the source tree's assets when the program runs from inside its build tree (the
// tests, a build made outside the source tree); the installed assets, first relative to the
// program (a package unpacked under any root), then under the prefix the build was configured
// for. Nothing when none holds build_list.json; $SNIPER_ASSETS_DIR is then named in the error.
std::optional<std::filesystem::path> findGameAssets();

// The one line the program says when it has no assets.
std::string missingAssetsMessage();

// Whether `dir` is `tree` or lies inside it, compared by path components.
bool isInside(const std::filesystem::path& dir, const std::filesystem::path& tree);

}  // namespace sniper
