// The shipped gameplay scene played headless by the autoplay bot: the mission is won, paid and
// stored, and a seed always plays the same run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <utility>
#include <vector>

#include "app/game_scenes.h"
#include "app/headless_runner.h"
#include "core/global_scripts.h"
#include "platform/prefs/pref_store.h"
#include "support/temp_folder.h"

using namespace sniper;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A run that uses up this budget reports "Ran 7200 frames", which the first test takes as proof
// that the bot did not end it.
constexpr std::int64_t kFrameBudget = 7200;

struct BotRun {
  std::string out;
  std::filesystem::path dataDir;
};

class AutoplayTest : public ::testing::Test {
 protected:
  // play() sets this static, which outlives the fixture, so it goes back to 0 for the next test.
  void TearDown() override { GlobalScripts::CurrLevelIndex = 0; }

  BotRun play(std::uint64_t seed, int mission = 0) {
    RunOptions o;
    o.headless = true;
    o.autoplay = true;
    o.scene = "demo_bank_01_QV38";
    o.frames = kFrameBudget;
    o.seed = seed;
    // Each run gets a new folder, run1, run2 and so on, so progress stored by one run cannot
    // change the next.
    BotRun run{"", folder.path() / ("run" + std::to_string(++runs))};
    o.dataDir = run.dataDir.string();
    // The scene is started directly, without the menus, so this global is what picks the mission.
    GlobalScripts::CurrLevelIndex = mission;
    std::ostringstream out, err;
    EXPECT_EQ(runHeadless(o, registerGameScenes, out, err), 0) << err.str();
    run.out = out.str();
    return run;
  }

  // Opens a fresh engine on the folder of a finished run, so the value comes from what was stored
  // there. A missing key gives -1, so an expected 0 cannot pass by absence.
  static int stored(const BotRun& run, const char* key) {
    platform::EngineOptions eo;
    eo.dataDir = run.dataDir;
    platform::Engine engine(eo);
    return engine.prefs().getInt(key, -1);
  }

  testsupport::TempFolder folder{"sniper-autoplay"};
  int runs = 0;
};

TEST_F(AutoplayTest, TheBotWinsMissionOneForEverySeedAndTheWinIsStored) {
  for (std::uint64_t seed : {1u, 2u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    BotRun run = play(seed);
    EXPECT_THAT(run.out, HasSubstr("D Bot: presses Play"));
    EXPECT_THAT(run.out, HasSubstr("D Bot: takes aim at Enemy"));
    EXPECT_THAT(run.out, HasSubstr("D Bot: fires at Enemy (shot 1)"));
    EXPECT_THAT(run.out, HasSubstr("3 of 3 targets down\n"));
    EXPECT_THAT(run.out, HasSubstr("D Bullet Instantiated\n"));
    EXPECT_THAT(run.out, HasSubstr("D Bot: the kill shot lands, objective 1 done\n"));
    EXPECT_THAT(run.out, HasSubstr("D success0\n"));
    EXPECT_THAT(run.out, HasSubstr("D  Unlocked Level No After Succcess1\n"));
    EXPECT_THAT(run.out, HasSubstr("D Bot: ends the run\n"));
    // The text before a message holds its level, and "] E " marks an error line.
    EXPECT_THAT(run.out, Not(HasSubstr("] E "))) << "no errors on the way";
    EXPECT_THAT(run.out, Not(HasSubstr("Ran " + std::to_string(kFrameBudget) + " frames")))
        << "the bot ends the run after the success dialog";
    EXPECT_EQ(stored(run, "CurrentMission"), 0);
    // Winning mission 0 opens the one with index 1, while CurrentMission stays at the mission
    // played.
    EXPECT_EQ(stored(run, "Unlocked"), 1);
    // The pay is checked as a range, 50 to 199 with both ends included, not as one fixed sum.
    EXPECT_GE(stored(run, "cashin"), 50);
    EXPECT_LE(stored(run, "cashin"), 199);
  }
}

// Compares the whole captured output, log lines included, so a difference anywhere in it fails the
// test.
TEST_F(AutoplayTest, TheSameSeedPlaysTheSameRun) { EXPECT_EQ(play(3).out, play(3).out); }

// The "K of N targets down" of the bot's lines, in order.
std::vector<std::pair<int, int>> killCounts(const std::string& out) {
  // Group 1 is the number down and group 2 the total: "3 of 3 targets down" gives the pair {3, 3}.
  static const std::regex count(R"((\d+) of (\d+) targets down)");
  std::vector<std::pair<int, int>> counts;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), count); it != std::sregex_iterator();
       ++it)
    counts.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
  return counts;
}

// Every environment and the mission with a second wave of enemies (mission 4, 13 and 13).
TEST_F(AutoplayTest, TheBotWinsTheOtherEnvironmentsMissions) {
  for (int mission : {2, 4, 9}) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    BotRun run = play(1, mission);
    EXPECT_THAT(run.out, HasSubstr("D success" + std::to_string(mission) + "\n"));
    EXPECT_THAT(run.out, Not(HasSubstr("] E ")));
    EXPECT_EQ(stored(run, "CurrentMission"), mission);
    // With two waves of 13, a count carried over from the first wave would reach 14 of 13 and fail
    // here.
    for (auto [down, of] : killCounts(run.out)) EXPECT_LE(down, of) << "a wave counts its own";
  }
}

}  // namespace
