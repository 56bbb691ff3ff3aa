// The autoplay bot started at the splash screen, from a fresh data folder: through the consent
// question, the menu, the level selection and the shop into each mission, won, paid, Next, on
// to the next, until missions 0 to 9 are all won; the stored progress says so and keeps the
// cash the success dialogs paid. The shop buys what the cash on screen affords.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "app/game_scenes.h"
#include "app/headless_runner.h"
#include "core/global_scripts.h"
#include "core/pref_keys.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "support/temp_folder.h"

using namespace sniper;
using ::testing::AllOf;
using ::testing::Ge;
using ::testing::HasSubstr;
using ::testing::Le;
using ::testing::Not;

namespace {

class MissionChainTest : public ::testing::Test {
 protected:
  ~MissionChainTest() override {
    GlobalScripts::CurrLevelIndex = 0;
    GlobalScripts::GameStarted = false;
  }

  std::string play(std::int64_t frames, const std::string& data, std::uint64_t seed = 1) {
    RunOptions o;
    o.headless = true;
    o.autoplay = true;
    o.frames = frames;
    o.seed = seed;
    o.dataDir = (folder.path() / data).string();
    GlobalScripts::CurrLevelIndex = 0;
    std::ostringstream out, err;
    EXPECT_EQ(runHeadless(o, registerGameScenes, out, err), 0) << err.str();
    return out.str();
  }
  int stored(const std::string& data, const char* key) {
    platform::EngineOptions eo;
    eo.dataDir = folder.path() / data;
    platform::Engine engine(eo);
    return engine.prefs().getInt(key, -1);
  }

  testsupport::TempFolder folder{"sniper-chain"};
};

TEST_F(MissionChainTest, FromTheSplashScreenTheBotWinsEveryMissionInARow) {
  const std::string out = play(40000, "fresh");
  EXPECT_THAT(out, HasSubstr("D Bot: agrees to the advertising and continues"));
  EXPECT_THAT(out, HasSubstr("D Bot: taps Play in the main menu"));
  EXPECT_THAT(out, Not(HasSubstr("] E ")));
  // Each mission won once, in order, each entered through its level of the selection.
  std::size_t at = 0;
  for (int m = 0; m < kMissionCount; ++m) {
    SCOPED_TRACE("mission " + std::to_string(m));
    at = out.find("D Bot: picks Level " + std::to_string(m + 1) + "\n", at);
    ASSERT_NE(at, std::string::npos);
    at = out.find("D success" + std::to_string(m) + "\n", at);
    ASSERT_NE(at, std::string::npos);
  }
  EXPECT_THAT(out, HasSubstr("D Bot: has won the last mission\n"));
  EXPECT_THAT(out, Not(HasSubstr("Ran 40000 frames"))) << "the bot ends the run";

  static const std::regex paid(R"((\d+) cash paid)");
  int earned = 0, wins = 0;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), paid); it != std::sregex_iterator();
       ++it, ++wins)
    earned += std::stoi((*it)[1]);
  EXPECT_EQ(wins, kMissionCount);
  EXPECT_THAT(earned, AllOf(Ge(50 * kMissionCount), Le(199 * kMissionCount)));
  EXPECT_EQ(stored("fresh", prefkeys::Cash), earned) << "nothing to afford in the shop yet";
  EXPECT_EQ(stored("fresh", prefkeys::Unlocked), kMissionCount);
  EXPECT_EQ(stored("fresh", prefkeys::CurrentMission), kMissionCount - 1);
}

TEST_F(MissionChainTest, TheSameSeedPlaysTheSameChain) {
  // Through the menus and the first mission into the second.
  EXPECT_EQ(play(4000, "first"), play(4000, "second"));
}

TEST_F(MissionChainTest, TheShopBuysTheDearestWeaponTheCashAffords) {
  {
    platform::EngineOptions eo;
    eo.dataDir = folder.path() / "rich";
    std::filesystem::create_directories(eo.dataDir);
    platform::Engine engine(eo);
    engine.prefs().setInt(prefkeys::Cash, 16000);
    engine.prefs().setInt(prefkeys::Pistol2, 1);
    ASSERT_TRUE(engine.prefs().flush());
  }
  const std::string out = play(1200, "rich");
  EXPECT_THAT(out, HasSubstr("D Bot: keeps Pistols weapon 2, already bought\n"));
  EXPECT_THAT(out, HasSubstr("D Bot: buys Guns weapon 1 for 15000 of its 16000 cash\n"));
  EXPECT_THAT(out, Not(HasSubstr("buys Rifles")));
  EXPECT_THAT(out, HasSubstr("D Bot: starts the mission\n"));
  EXPECT_EQ(stored("rich", prefkeys::Gun1), 1);
  EXPECT_NE(stored("rich", prefkeys::Gun2), 1);
  EXPECT_EQ(stored("rich", prefkeys::Cash), 1000);
}

}  // namespace
