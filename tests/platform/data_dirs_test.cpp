#include "platform/app/data_dirs.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

#include "support/env_guard.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each test's own folder, removed afterwards.
class TempDir : public testsupport::TempFolder {
 public:
  TempDir() : TempFolder("sniper-dirs") {}
};

using testsupport::EnvGuard;

// A product of the tests' own: every name below is made from it, none is the game's.
constexpr ProductNames kGame{"somegame", "SOMEGAME"};

TEST(DataDirsTest, DataDirPrecedence) {
  TempDir tmp;
  const std::string t = tmp.path().string();
  struct Case {
    const char* what;
    std::optional<std::string> cli;
    std::optional<std::string> envDataDir;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
  };
  const Case cases[] = {
      {"command line first", t + "/cli", t + "/env", t + "/xdg", t + "/home", t + "/cli"},
      {"then SOMEGAME_DATA_DIR", std::nullopt, t + "/env", t + "/xdg", t + "/home", t + "/env"},
      {"an empty command line", "", t + "/env", t + "/xdg", t + "/home", t + "/env"},
      {"then XDG_DATA_HOME", std::nullopt, std::nullopt, t + "/xdg", t + "/home",
       t + "/xdg/somegame"},
      {"an empty SOMEGAME_DATA_DIR", std::nullopt, "", t + "/xdg", t + "/home",
       t + "/xdg/somegame"},
      {"then HOME", std::nullopt, std::nullopt, std::nullopt, t + "/home",
       t + "/home/.local/share/somegame"},
      {"a relative XDG_DATA_HOME", std::nullopt, std::nullopt, "relative/xdg", t + "/home",
       t + "/home/.local/share/somegame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnvGuard env;
    env.set("SOMEGAME_DATA_DIR", c.envDataDir);
    env.set("XDG_DATA_HOME", c.xdgDataHome);
    env.set("HOME", c.home);
    std::error_code error = std::make_error_code(std::errc::io_error);
    EXPECT_EQ(resolveDataDir(kGame, c.cli, &error), fs::path(c.expected));
    EXPECT_FALSE(error) << error.message();
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
}

TEST(DataDirsTest, AFolderThatCannotBeMadeIsReported) {
  TempDir tmp;
  const fs::path file = tmp.path() / "a-file";
  std::ofstream(file) << "x";
  std::error_code error;
  EXPECT_EQ(resolveDataDir(kGame, (file / "sub").string(), &error), file / "sub");
  EXPECT_TRUE(error);
  EXPECT_EQ(resolveDataDir(kGame, file.string(), &error), file);
  EXPECT_TRUE(error);
}

// A folder that is there but takes no new files would lose the log and every save unnoticed.
TEST(DataDirsTest, AFolderThatCannotBeWrittenIsReported) {
  std::error_code error;
  EXPECT_EQ(resolveDataDir(kGame, "/proc/self", &error), fs::path("/proc/self"));  // even for root
  EXPECT_TRUE(error);
  if (::geteuid() != 0) {  // root writes in read-only folders all the same
    TempDir tmp;
    const fs::path locked = tmp.path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(resolveDataDir(kGame, locked.string(), &error), locked);
    EXPECT_EQ(error, std::errc::permission_denied);
    fs::permissions(locked, fs::perms::owner_all);
  }
  TempDir tmp;
  EXPECT_EQ(resolveDataDir(kGame, tmp.path().string(), &error), tmp.path());
  EXPECT_FALSE(error) << error.message();
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "the check leaves nothing behind";
}

TEST(DataDirsTest, AssetsDirFromTheEnvironmentFirst) {
  EnvGuard env;
  env.set("SOMEGAME_ASSETS_DIR", "/somewhere/assets");
  EXPECT_EQ(resolveAssetsDir(kGame), fs::path("/somewhere/assets"));
  EXPECT_EQ(findAssetsDir(kGame, {"/elsewhere"}), fs::path("/somewhere/assets"));
  env.set("SOMEGAME_ASSETS_DIR", std::nullopt);

  // Without the variable and with nothing near this test program, the fallbacks are tried in
  // order and only one holding the build list counts.
  TempDir tmp;
  const fs::path empty = tmp.path() / "empty", second = tmp.path() / "second";
  fs::create_directories(empty);
  fs::create_directories(second);
  std::ofstream(second / "build_list.json") << "{}";
  if (!findAssetsDirFrom(executableDir())) {
    EXPECT_EQ(findAssetsDir(kGame, {empty, second}), second);
    EXPECT_EQ(findAssetsDir(kGame, {empty}), std::nullopt);
    EXPECT_EQ(resolveAssetsDir(kGame), fs::path("assets"));
  }
}

TEST(DataDirsTest, StateDirFollowsXdgStateHome) {
  EnvGuard env;
  TempDir tmp;
  env.set("XDG_STATE_HOME", tmp.path().string());
  EXPECT_EQ(resolveStateDir(kGame), tmp.path() / "somegame");
  EXPECT_TRUE(fs::is_directory(tmp.path() / "somegame"));
  env.set("XDG_STATE_HOME", "relative/state");  // not absolute: ignored, as for the data folder
  env.set("HOME", tmp.path().string());
  EXPECT_EQ(resolveStateDir(kGame), tmp.path() / ".local" / "state" / "somegame");
}

TEST(DataDirsTest, AssetsDirIsFoundWalkingUpFromTheExecutable) {
  TempDir tmp;
  const fs::path root = tmp.path() / "project";
  const fs::path exeDir = root / "build" / "debug" / "app";
  fs::create_directories(exeDir);
  auto makeAssets = [](const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "build_list.json") << "[]";
  };

  EXPECT_FALSE(findAssetsDirFrom(exeDir));
  fs::create_directories(root / "build" / "assets");  // no build_list.json: not it
  EXPECT_FALSE(findAssetsDirFrom(exeDir));

  makeAssets(root / "assets");  // the source tree's, three levels up
  EXPECT_EQ(findAssetsDirFrom(exeDir), root / "assets");
  EXPECT_EQ(findAssetsDirFrom(exeDir.string() + "/"), root / "assets");

  makeAssets(exeDir / "assets");  // an installed game's, beside the binary, comes first
  EXPECT_EQ(findAssetsDirFrom(exeDir), exeDir / "assets");

  const fs::path deep = root / "a" / "b" / "c" / "d" / "e";  // five levels below root
  fs::create_directories(deep);
  EXPECT_FALSE(findAssetsDirFrom(deep));
  EXPECT_EQ(findAssetsDirFrom(deep.parent_path()), root / "assets");
}

TEST(DataDirsTest, ExecutableDirIsThisTestsFolder) {
  const fs::path dir = executableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
}  // namespace platform
