/*
 * Chooses the folders for data, state and assets, taking the first source in a fixed order that
 * offers a value. Data and state folders are created and tested with a temporary file; if that
 * fails, the chosen path is still returned, with the failure in the optional error, and no later
 * source is tried. Assets are never created, only searched for by their build_list.json.
 */
#include "platform/app/data_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// Counts steps upward, so the executable's own folder and up to four parents are searched.
constexpr int kAssetSearchLevels = 4;

// The variable's value when it is set and not empty.
std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// The product's variable <envPrefix>_<suffix>.
std::optional<std::string> productEnv(const ProductNames& product, std::string_view suffix) {
  std::string name(product.envPrefix);
  name += '_';
  name += suffix;
  return env(name.c_str());
}

std::optional<std::string> homeDir() {
  if (auto home = env("HOME")) return home;
  // getpwuid_r, so no static buffer is shared with other callers.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
  std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
  struct passwd entry;
  struct passwd* found = nullptr;
  // A user without an entry gives 0 with found left null, so both are tested. pw_dir points into
  // buffer and must be copied before returning.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return std::string(found->pw_dir);
  }
  return std::nullopt;
}

// Whether the folder takes new files, by making one and removing it again: a read-only folder
// or file system would otherwise cost the log and every save without a word.
std::error_code checkWritable(const ProductNames& product, const std::filesystem::path& dir) {
  // mkstemp replaces the six X's at the end of the name in place, so probe afterwards holds the
  // real name for unlink.
  std::string probe = (dir / ("." + product.folderWith("-write-check-XXXXXX"))).string();
  int fd = ::mkstemp(probe.data());
  if (fd < 0) return {errno, std::generic_category()};
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

// Creates the folder with its parents and checks that it takes new files.
std::error_code makeWritableDir(const ProductNames& product, const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // is_directory can set ec itself; the second test keeps that error from being overwritten with
  // not_a_directory.
  if (!ec && !std::filesystem::is_directory(dir, ec) && !ec) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (!ec) ec = checkWritable(product, dir);
  return ec;
}

}  // namespace

std::filesystem::path resolveDataDir(const ProductNames& product, std::optional<std::string> cliDir,
                                     std::error_code* error) {
  std::filesystem::path dir;
  if (cliDir && !cliDir->empty()) {
    dir = *cliDir;
  } else if (auto fromEnv = productEnv(product, "DATA_DIR")) {
    // A relative XDG path is ignored, as the XDG base directory specification asks, and the home
    // folder is tried next.
    dir = *fromEnv;
  } else if (auto xdg = env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    dir = std::filesystem::path(*xdg) / product.folder;
  } else if (auto home = homeDir()) {
    dir = std::filesystem::path(*home) / ".local" / "share" / product.folder;
  } else {
    // Without any home folder the path is relative to the working directory.
    dir = product.folderWith("-data");
  }
  std::error_code ec = makeWritableDir(product, dir);
  if (error) *error = ec;
  return dir;
}

std::filesystem::path executableDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An empty path makes findAssetsDirFrom() return nothing without searching.
  if (ec) return {};
  return exe.parent_path();
}

std::optional<std::filesystem::path> findAssetsDirFrom(const std::filesystem::path& exeDir) {
  std::filesystem::path dir = exeDir.lexically_normal();
  // Without this, the first step up from "/opt/game/bin/" would only drop the slash and waste a
  // level.
  if (!dir.empty() && !dir.has_filename()) dir = dir.parent_path();  // a trailing '/'
  // From /opt/game/bin this tries assets in /opt/game/bin, /opt/game, /opt and /, then stops at
  // the root.
  for (int level = 0; level <= kAssetSearchLevels && !dir.empty(); ++level) {
    std::filesystem::path candidate = dir / "assets";
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate / "build_list.json", ec)) return candidate;
    std::filesystem::path up = dir.parent_path();
    if (up == dir) break;  // the root
    dir = up;
  }
  return std::nullopt;
}

std::filesystem::path resolveAssetsDir(const ProductNames& product) {
  // When nothing is found, "assets" in the working directory is the answer, whether or not it
  // exists.
  return findAssetsDir(product, {}).value_or("assets");
}

std::optional<std::filesystem::path> findAssetsDir(
    const ProductNames& product, const std::vector<std::filesystem::path>& fallbacks) {
  // A folder named by the variable is taken as it is, without looking for build_list.json.
  if (auto fromEnv = productEnv(product, "ASSETS_DIR")) return std::filesystem::path(*fromEnv);
  if (auto found = findAssetsDirFrom(executableDir())) return found;
  for (const std::filesystem::path& dir : fallbacks) {
    std::error_code ec;
    if (!dir.empty() && std::filesystem::is_regular_file(dir / "build_list.json", ec))
      return dir.lexically_normal();
  }
  return std::nullopt;
}

std::filesystem::path resolveStateDir(const ProductNames& product, std::error_code* error) {
  std::filesystem::path dir;
  // Unlike the data folder, this one has no command line or product variable to override it.
  if (auto xdg = env("XDG_STATE_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    dir = std::filesystem::path(*xdg) / product.folder;
  } else if (auto home = homeDir()) {
    dir = std::filesystem::path(*home) / ".local" / "state" / product.folder;
  } else {
    dir = product.folderWith("-state");
  }
  std::error_code ec = makeWritableDir(product, dir);
  if (error) *error = ec;
  return dir;
}

}  // namespace platform
