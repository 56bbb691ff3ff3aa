#include "platform/app/data_dirs.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each test's own folder, removed afterwards.
class TempDir : public testsupport::TempFolder {
 public:
  TempDir() : TempFolder("sniper-dirs") {}
};

// Sets or clears environment variables for one test and puts the old values back after it.
class EnvGuard {
 public:
  void set(const char* name, const std::optional<std::string>& value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DataDirsTest, DataDirPrecedence) {
  TempDir tmp;
  const std::string t = tmp.path().string();
  struct Case {
    const char* what;
    std::optional<std::string> cli;
    std::optional<std::string> sniperDataDir;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
  };
  const Case cases[] = {
      {"command line first", t + "/cli", t + "/env", t + "/xdg", t + "/home", t + "/cli"},
      {"then SNIPER_DATA_DIR", std::nullopt, t + "/env", t + "/xdg", t + "/home", t + "/env"},
      {"an empty command line", "", t + "/env", t + "/xdg", t + "/home", t + "/env"},
      {"then XDG_DATA_HOME", std::nullopt, std::nullopt, t + "/xdg", t + "/home",
       t + "/xdg/sniper"},
      {"an empty SNIPER_DATA_DIR", std::nullopt, "", t + "/xdg", t + "/home", t + "/xdg/sniper"},
      {"then HOME", std::nullopt, std::nullopt, std::nullopt, t + "/home",
       t + "/home/.local/share/sniper"},
      {"a relative XDG_DATA_HOME", std::nullopt, std::nullopt, "relative/xdg", t + "/home",
       t + "/home/.local/share/sniper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnvGuard env;
    env.set("SNIPER_DATA_DIR", c.sniperDataDir);
    env.set("XDG_DATA_HOME", c.xdgDataHome);
    env.set("HOME", c.home);
    std::error_code error = std::make_error_code(std::errc::io_error);
    EXPECT_EQ(resolveDataDir(c.cli, &error), fs::path(c.expected));
    EXPECT_FALSE(error) << error.message();
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
}

TEST(DataDirsTest, AFolderThatCannotBeMadeIsReported) {
  TempDir tmp;
  const fs::path file = tmp.path() / "a-file";
  std::ofstream(file) << "x";
  std::error_code error;
  EXPECT_EQ(resolveDataDir((file / "sub").string(), &error), file / "sub");
  EXPECT_TRUE(error);
  EXPECT_EQ(resolveDataDir(file.string(), &error), file);
  EXPECT_TRUE(error);
}

// A folder that is there but takes no new files would lose the log and every save unnoticed.
TEST(DataDirsTest, AFolderThatCannotBeWrittenIsReported) {
  std::error_code error;
  EXPECT_EQ(resolveDataDir("/proc/self", &error), fs::path("/proc/self"));  // even for root
  EXPECT_TRUE(error);
  if (::geteuid() != 0) {  // root writes in read-only folders all the same
    TempDir tmp;
    const fs::path locked = tmp.path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(resolveDataDir(locked.string(), &error), locked);
    EXPECT_EQ(error, std::errc::permission_denied);
    fs::permissions(locked, fs::perms::owner_all);
  }
  TempDir tmp;
  EXPECT_EQ(resolveDataDir(tmp.path().string(), &error), tmp.path());
  EXPECT_FALSE(error) << error.message();
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "the check leaves nothing behind";
}

TEST(DataDirsTest, AssetsDirFromTheEnvironmentFirst) {
  EnvGuard env;
  env.set("SNIPER_ASSETS_DIR", "/somewhere/assets");
  EXPECT_EQ(resolveAssetsDir(), fs::path("/somewhere/assets"));
  EXPECT_EQ(findAssetsDir({"/elsewhere"}), fs::path("/somewhere/assets"));
  env.set("SNIPER_ASSETS_DIR", std::nullopt);

  // Without the variable and with nothing near this test program, the fallbacks are tried in
  // order and only one holding the build list counts.
  TempDir tmp;
  const fs::path empty = tmp.path() / "empty", second = tmp.path() / "second";
  fs::create_directories(empty);
  fs::create_directories(second);
  std::ofstream(second / "build_list.json") << "{}";
  if (!findAssetsDirFrom(executableDir())) {
    EXPECT_EQ(findAssetsDir({empty, second}), second);
    EXPECT_EQ(findAssetsDir({empty}), std::nullopt);
    EXPECT_EQ(resolveAssetsDir(), fs::path("assets"));
  }
}

TEST(DataDirsTest, StateDirFollowsXdgStateHome) {
  EnvGuard env;
  TempDir tmp;
  env.set("XDG_STATE_HOME", tmp.path().string());
  EXPECT_EQ(resolveStateDir(), tmp.path() / "sniper");
  EXPECT_TRUE(fs::is_directory(tmp.path() / "sniper"));
  env.set("XDG_STATE_HOME", "relative/state");  // not absolute: ignored, as for the data folder
  env.set("HOME", tmp.path().string());
  EXPECT_EQ(resolveStateDir(), tmp.path() / ".local" / "state" / "sniper");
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
