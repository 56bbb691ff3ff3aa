// A mission won by a person's input alone: an input script, with no bot in the run, clicks PLAY,
// aims with the mouse axes, raises the scope and fires; the gun's own shots kill every enemy of
// both waves, the kill shots fly, and the success dialog pays and stores the win.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_scenes.h"
#include "app/headless_runner.h"
#include "core/global_scripts.h"
#include "platform/prefs/pref_store.h"
#include "support/temp_folder.h"

using namespace sniper;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

int occurrences(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
    ++n;
  return n;
}

TEST(ScriptedMission, AScriptedPlayerWinsMissionOneAndTheWinIsStored) {
  testsupport::TempFolder folder{"sniper-scripted-mission"};
  RunOptions o;
  o.headless = true;
  o.scene = "demo_bank_01_QV38";
  o.mission = 0;
  o.seed = 1;
  o.frames = 3000;
  o.inputScript = std::string(SNIPER_TEST_DATA) + "/mission0_seed1.input";
  o.dataDir = (folder.path() / "data").string();
  std::ostringstream out, err;
  ASSERT_EQ(runHeadless(o, registerGameScenes, out, err), 0) << err.str();
  GlobalScripts::CurrLevelIndex = 0;
  const std::string log = out.str();

  EXPECT_THAT(log, Not(HasSubstr("Bot:")));
  EXPECT_THAT(log, Not(HasSubstr("] E ")));
  EXPECT_THAT(log, HasSubstr("D Zoom True\n"));
  EXPECT_EQ(occurrences(log, "D Bullet Instantiated\n"), 2) << "one kill shot for each wave";
  EXPECT_THAT(log, HasSubstr("D success0\n"))
      << "if the mission's layout changed, record the script again with "
         "scripts/record_input_script.sh";
  EXPECT_THAT(log, HasSubstr("D  Unlocked Level No After Succcess1\n"));
  EXPECT_THAT(log, HasSubstr("Ran 1393 frames")) << "the script's quit ends the run";

  platform::EngineOptions eo;
  eo.dataDir = *o.dataDir;
  platform::Engine engine(eo);
  EXPECT_EQ(engine.prefs().getInt("CurrentMission", -1), 0);
  EXPECT_EQ(engine.prefs().getInt("Unlocked", -1), 1);
  EXPECT_THAT(engine.prefs().getInt("cashin", -1),
              ::testing::AllOf(::testing::Ge(50), ::testing::Le(199)));
}

}  // namespace
