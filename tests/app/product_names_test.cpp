// The game's folders, files and variables keep their names: a player's progress, settings and
// log are found by them, so a change of name would lose them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "app/demo_scene.h"
#include "app/headless_runner.h"
#include "app/product.h"
#include "platform/app/data_dirs.h"
#include "support/env_guard.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using sniper::kProduct;

TEST(ProductNamesTest, TheDesktopFoldersAndVariablesAreTheGames) {
  testsupport::TempFolder tmp{"sniper-names"};
  const fs::path t = tmp.path();
  struct Case {
    const char* variable;
    std::string value;
    fs::path data, state;
  };
  // Only the three per-user folders gain a "sniper" part. SNIPER_DATA_DIR names the data folder
  // itself, so nothing is added to it, and the state folder stays at its default under HOME.
  const Case cases[] = {
      {"HOME", t.string(), t / ".local/share/sniper", t / ".local/state/sniper"},
      {"XDG_DATA_HOME", (t / "xdg").string(), t / "xdg/sniper", t / ".local/state/sniper"},
      {"XDG_STATE_HOME", (t / "xdgs").string(), t / ".local/share/sniper", t / "xdgs/sniper"},
      {"SNIPER_DATA_DIR", (t / "named").string(), t / "named", t / ".local/state/sniper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    testsupport::EnvGuard env;
    // Every case starts with the three overrides unset and HOME in the temporary folder, so the
    // defaults do not depend on what the machine running the tests has set.
    for (const char* name : {"SNIPER_DATA_DIR", "XDG_DATA_HOME", "XDG_STATE_HOME"})
      env.set(name, std::nullopt);
    env.set("HOME", t.string());
    // Set last, over that base. For the HOME row this repeats the same value, which makes it the
    // check of the plain defaults.
    env.set(c.variable, c.value);
    EXPECT_EQ(platform::resolveDataDir(kProduct, std::nullopt), c.data);
    EXPECT_EQ(platform::resolveStateDir(kProduct), c.state);
  }
  testsupport::EnvGuard env;
  env.set("SNIPER_ASSETS_DIR", "/installed/assets");
  EXPECT_EQ(platform::resolveAssetsDir(kProduct), fs::path("/installed/assets"));
}

TEST(ProductNamesTest, ARunKeepsItsLogAndLockInTheFolderNamedForIt) {
  testsupport::TempFolder tmp{"sniper-names"};
  sniper::RunOptions o;
  o.headless = true;
  o.frames = 10;
  o.dataDir = (tmp.path() / "data").string();
  std::ostringstream out, err;
  ASSERT_EQ(sniper::runHeadless(
                o, [](platform::Engine& e) { sniper::addCodeDemoScene(e); }, out, err),
            0)
      << err.str();
  // Looked for after runHeadless has returned: both files outlast the run, so a lock file's
  // presence alone does not mean that a run is under way.
  EXPECT_TRUE(fs::is_regular_file(tmp.path() / "data" / "sniper.log"));
  EXPECT_TRUE(fs::is_regular_file(tmp.path() / "data" / "sniper.lock"));
}

}  // namespace
