// The analytics wrapper: event names and debug lines, blanks, missing strings, a failing sink,
// consent, and the event log file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "services/analytics_client.h"
#include "services/custom_analytics.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"

namespace sniper {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace fs = std::filesystem;

using testsupport::optionsFor;

// Runs the static CustomAnalytics calls against a real engine whose data sits in a temporary
// folder, and checks what comes out at both ends. An event is read back from
// analytics_events.jsonl through logged() and names(), while debug and error lines come from the
// engine's log capture through lines(). Both outputs pile up during a test, so a test that makes
// several calls either clears the capture and compares counts, or expects the whole sequence. A
// replaced sink and a blocked log file cover the paths where sending fails.
class AnalyticsTest : public ::testing::Test {
 protected:
  // The reset runs here and again in the destructor because the calls under test are static, so
  // what they hold is not tied to this fixture's engine.
  AnalyticsTest() : engine(optionsFor(data.path())) {
    CustomAnalytics::resetForTests();
    engine.log().startCapture();
  }
  ~AnalyticsTest() override { CustomAnalytics::resetForTests(); }

  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const auto& l : engine.log().captured()) out.push_back(l.text);
    return out;
  }
  // Reads the file afresh on each call, so it shows the events written so far. A file that does
  // not exist yet gives an empty list, and a line that is not valid JSON makes parse throw, which
  // fails the test.
  std::vector<nlohmann::json> logged() {
    std::vector<nlohmann::json> out;
    std::ifstream in(data.path() / "analytics_events.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& j : logged()) out.push_back(j["name"]);
    return out;
  }

  // Has to stay above engine: members are built in this order, and the engine's options need the
  // folder's path. The folder is also destroyed last, after the engine.
  testsupport::TempFolder data{"sniper-services"};
  platform::Engine engine;
};

TEST_F(AnalyticsTest, EachOperationSendsItsNameAndWritesItsLines) {
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string event;
    std::vector<std::string> lines;
  };
  // The rows fix where blanks are replaced. The two-argument start keeps "Play " as it is, while
  // the failed form turns "x  y" into x__y, one underscore for each blank. In the three-argument
  // forms the first string is left out of the event name. The debug line of a start has no
  // underscore after level_started, though the event name has one.
  const Case cases[] = {
      {"menu Play",
       [] { CustomAnalytics::logLevelStarted("Play ", "MainMenu"); },
       "level_started_Play _MainMenu",
       {"level  Play ", "Analytics: level_startedPlay _MainMenu",
        "Analytics: logLevelStarted:Play :MainMenu"}},
      {"mission start",
       [] { CustomAnalytics::logLevelStarted("Level", "1"); },
       "level_started_Level_1",
       {"level  Level", "Analytics: level_startedLevel_1", "Analytics: logLevelStarted:Level:1"}},
      {"started with world",
       [] { CustomAnalytics::logLevelStarted("City", "a b", "3"); },
       "level_started_a_b_3",
       {"Analytics: level_starteda_b_3"}},
      {"failed",
       [] { CustomAnalytics::logLevelFailed("x  y", "2"); },
       "level_failed_x__y_2",
       {"Analytics: level_failed_x__y_2"}},
      {"failed with world",
       [] { CustomAnalytics::logLevelFailed("Old Town", "a b", "4"); },
       "level_failed_a_b_4",
       {"Analytics: level_failed_a_b_4", "Analytics: logLevelFailed:Old Town:a_b:4"}},
      {"completed",
       [] { CustomAnalytics::logLevelCompleted(" z", "0"); },
       "level_completed__z_0",
       {"Analytics: level_completed__z_0"}},
      {"completed with world",
       [] { CustomAnalytics::logLevelCompleted("W", "q r", "9"); },
       "level_completed_q_r_9",
       {"Analytics: level_completed_q_r_9"}},
      {"notification",
       [] { CustomAnalytics::logNotificationOpened("Click me"); },
       "Open_Click me",
       {"level  Click me", "Analytics: Open_Click me"}},
      {"design",
       [] { CustomAnalytics::logDesignEvent("shop  opened "); },
       "shop__opened_",
       {"Analytics: shop__opened_"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.log().clearCapture();
    // The file is not emptied between cases, so each case is judged by growth of one and by the
    // last name.
    std::size_t before = names().size();
    c.call();
    ASSERT_EQ(names().size(), before + 1);
    EXPECT_EQ(names().back(), c.event);
    EXPECT_THAT(lines(), ElementsAreArray(c.lines));
  }
}

TEST_F(AnalyticsTest, AMissingLevelIsAnErrorLineAndSendsNothing) {
  CustomAnalytics::logLevelFailed(std::nullopt, "3");
  CustomAnalytics::logLevelCompleted("World", std::nullopt, "3");
  CustomAnalytics::logDesignEvent(std::nullopt);
  EXPECT_TRUE(names().empty());
  EXPECT_THAT(lines(), ElementsAre("Analytics: Error in Analytics: the level is missing",
                                   "Analytics: Error in Analytics: the level is missing",
                                   "Analytics: Error in Analytics: the event name is missing"));
  // The empty level still keeps its place between two underscores, hence level_started__3.
  CustomAnalytics::logLevelStarted(std::nullopt, "3");
  EXPECT_THAT(names(), ElementsAre("level_started__3"))
      << "this form takes a missing string as empty";
}

struct FailingSink : EventSink {
  int calls = 0;
  void record(double, std::string_view) override {
    // Counts before throwing, so a failed attempt is counted too.
    ++calls;
    throw AnalyticsError("the network is down");
  }
};

TEST_F(AnalyticsTest, ASendFailureIsLoggedAndTheCallerGoesOn) {
  auto sink = std::make_unique<FailingSink>();
  // Taken before the move, which empties the pointer but leaves the object at the same address.
  FailingSink& failing = *sink;
  engine.module<AnalyticsClient>().setSink(std::move(sink));
  CustomAnalytics::logLevelStarted("GamePlay_Fail", "2");
  EXPECT_EQ(failing.calls, 1) << "no retry";
  // A successful start writes two more lines after "level  ..."; here the error line stands in
  // their place.
  EXPECT_THAT(lines(), ElementsAre("level  GamePlay_Fail",
                                   "Analytics: Error in Analytics: the network is down"));
}

TEST_F(AnalyticsTest, AnUnwritableEventLogIsReportedNotThrown) {
  fs::create_directory(data.path() / "analytics_events.jsonl");  // a folder where the file goes
  CustomAnalytics::logNotificationOpened("Click");
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_THAT(lines()[1],
              ::testing::StartsWith("Analytics: Error in Analytics: cannot open the event log "));
}

TEST_F(AnalyticsTest, TheEventLogKeepsOneObjectPerLineAcrossRuns) {
  engine.step(0.25);
  CustomAnalytics::logLevelStarted("Select", "Level_Selection");
  // The newline has to be escaped in the file. Written raw, it would split the event over two
  // lines and logged() would throw while parsing.
  CustomAnalytics::logLevelStarted("quote\" and\nnewline", "0");
  {
    // A second engine on the same folder stands for a later run. Had it truncated the file, one
    // event would remain instead of three.
    platform::Engine second(optionsFor(data.path()));
    CustomAnalytics::logLevelStarted("Play", "Gun_Selection");
  }
  std::vector<nlohmann::json> all = logged();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]["name"], "level_started_Select_Level_Selection");
  EXPECT_DOUBLE_EQ(all[0]["time"].get<double>(), 0.25);
  EXPECT_EQ(all[1]["name"], "level_started_quote\" and\nnewline_0");
  EXPECT_EQ(all[2]["name"], "level_started_Play_Gun_Selection") << "appended, not rewritten";
}

TEST_F(AnalyticsTest, ConsentIsReadUntilAValueAboveOneIsCached) {
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);
  engine.prefs().setInt("ConsentValue", 1);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);
  engine.prefs().setInt("ConsentValue", 7);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 7);
  // The 7 read just before is above one and so stays in force, while the earlier 1 was still
  // replaced by the next read.
  engine.prefs().setInt("ConsentValue", 0);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), 7);
}

}  // namespace
}  // namespace sniper
