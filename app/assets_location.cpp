/*
 * Builds a list of folders that might hold the assets, lets the platform's search choose one, and
 * accepts the choice only if it contains build_list.json, with a message for the case where
 * nothing was found.
 */
#include "app/assets_location.h"

#include <cstdlib>
#include <vector>

#include "app/build_info.h"
#include "app/product.h"
#include "platform/app/data_dirs.h"

namespace sniper {

namespace fs = std::filesystem;

bool isInside(const fs::path& dir, const fs::path& tree) {
  // Whole components are compared, so /src/build2 is not inside /src/build although the text
  // begins alike. The comparison is lexical: symbolic links are not resolved.
  const fs::path d = dir.lexically_normal(), t = tree.lexically_normal();
  auto di = d.begin();
  for (auto ti = t.begin(); ti != t.end(); ++ti, ++di) {
    if (ti->empty()) continue;  // a trailing '/'
    if (di == d.end() || *di != *ti) return false;
  }
  return true;
}

std::optional<fs::path> findGameAssets() {
  std::vector<fs::path> fallbacks;
  const fs::path exeDir = platform::executableDir();
  if (!exeDir.empty() && isInside(exeDir, kBuildTreeDir)) fallbacks.emplace_back(kSourceAssetsDir);
  if (!exeDir.empty()) fallbacks.push_back(exeDir / kInstalledAssetsFromBin);
  fallbacks.emplace_back(kInstalledAssetsDir);
  std::optional<fs::path> found = platform::findAssetsDir(kProduct, fallbacks);
  // With an error code passed, a file system failure counts as "no such file" instead of throwing.
  std::error_code ec;
  // A named folder that is not the assets fails here rather than as a missing scene later.
  if (found && !fs::is_regular_file(*found / "build_list.json", ec)) return std::nullopt;
  return found;
}

std::string missingAssetsMessage() {
  const char* named = std::getenv("SNIPER_ASSETS_DIR");
  // A variable set to an empty string is treated as unset.
  if (named && *named)
    return std::string("SNIPER_ASSETS_DIR names '") + named +
           "', which holds no build_list.json: it must name the game's assets folder";
  return std::string(
             "cannot find the game's assets (no build_list.json beside the program or in ") +
         kInstalledAssetsDir + "); set SNIPER_ASSETS_DIR to the assets folder";
}

}  // namespace sniper
