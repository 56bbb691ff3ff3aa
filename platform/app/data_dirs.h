// Where the game keeps its data (preferences, saves, the log) and where it finds its assets.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/app/product.h"

namespace platform {

// Below, <folder> and <PREFIX> are the product's folder and envPrefix.

// The data folder: `cliDir` when given and not empty, else $<PREFIX>_DATA_DIR, else
// $XDG_DATA_HOME/<folder> (an absolute XDG_DATA_HOME only, as the XDG spec says), else
// $HOME/.local/share/<folder> (HOME from the password database when unset), else
// "./<folder>-data". The folder is created with its parents and must take new files; when it
// cannot be made or written, `error` (if given) says why and the path is returned all the same.
std::filesystem::path resolveDataDir(const ProductNames& product, std::optional<std::string> cliDir,
                                     std::error_code* error = nullptr);

// The assets folder: $<PREFIX>_ASSETS_DIR when set and not empty, else the first `assets`
// folder holding build_list.json found in the executable's folder or up to 4 levels above it
// (an installed game has it beside the binary, a build in build/<preset>/app/ finds the one of
// the source tree), else "assets".
std::filesystem::path resolveAssetsDir(const ProductNames& product);

// The same search, then the first of `fallbacks` holding build_list.json (the program passes
// the source tree of its build and its install prefix); nothing when none has the assets.
// $<PREFIX>_ASSETS_DIR is taken whatever it holds: the caller checks it.
std::optional<std::filesystem::path> findAssetsDir(
    const ProductNames& product, const std::vector<std::filesystem::path>& fallbacks);

// The state folder, where the development log lives: $XDG_STATE_HOME/<folder> (absolute only),
// else $HOME/.local/state/<folder>, else "./<folder>-state". Created with its parents; `error`
// as for resolveDataDir().
std::filesystem::path resolveStateDir(const ProductNames& product,
                                      std::error_code* error = nullptr);

// The search of resolveAssetsDir() without the environment, starting at `exeDir`.
std::optional<std::filesystem::path> findAssetsDirFrom(const std::filesystem::path& exeDir);

// The folder of the running executable (from /proc/self/exe), or empty when unknown.
std::filesystem::path executableDir();

}  // namespace platform
