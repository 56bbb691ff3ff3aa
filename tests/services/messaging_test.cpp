// Push messages: the local inbox, the handlers' log lines and events, links opened only from an
// opened notification and only as http or https, broken files set aside, the token kept secret.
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
#include "platform/object/game_object.h"
#include "services/analytics_client.h"
#include "services/messaging_initial.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"

namespace sniper {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

using testsupport::optionsFor;

// Drives the MessagingInitial component the way a running game would: a JSON file is dropped into
// push_inbox, the engine is stepped, and the effects are read back. Those effects are events in
// analytics_events.jsonl, links recorded by the engine's app object, captured log lines, and what
// has become of the file itself. The fixture finishes start-up before a test body begins, so its
// tests meet a subscribed client and an existing inbox folder. The two tests at the end build
// their own engine, because they need conditions that must hold before the component starts.
class MessagingTest : public ::testing::Test {
 protected:
  // Capture starts before the component is created, so the start-up lines are recorded as well.
  // Tests that compare later lines exactly have to clear them first.
  MessagingTest() : engine(optionsFor(data.path())) {
    engine.log().startCapture();
    engine.createObject("Services").addComponent<MessagingInitial>();
    step(2);  // first run, then the dependency check completes and the token arrives
  }

  void step(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(0.02);
  }
  // Drops a message into the inbox and runs long enough for the next look at it.
  void push(const std::string& file, const std::string& text) {
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the first step. It does not create folders, so push_inbox must exist already. The 60
    // steps that follow cover 1.2 seconds.
    std::ofstream(data.path() / "push_inbox" / file) << text;
    step(60);
  }
  std::vector<std::string> lines(platform::LogLevel level) {
    std::vector<std::string> out;
    for (const auto& l : engine.log().captured())
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  // Returns the events of the whole test so far, not just those of the last push, and an empty
  // list while there is no file.
  std::vector<std::string> events() {
    std::vector<std::string> out;
    std::ifstream in(data.path() / "analytics_events.jsonl");
    for (std::string line; std::getline(in, line);)
      out.push_back(nlohmann::json::parse(line)["name"]);
    return out;
  }

  // Declared before engine, which is built from its path and must be gone before the folder is
  // removed.
  testsupport::TempFolder data{"sniper-push"};
  platform::Engine engine;
};

TEST_F(MessagingTest, StartUpSubscribesAndReportsTheTokenWithoutItsValue) {
  EXPECT_EQ(engine.module<AnalyticsClient>().subscriberCount(), 1u);
  // Ordinary progress reports are written at the Error level too, so a line at that level does not
  // by itself mean a failure.
  EXPECT_THAT(lines(platform::LogLevel::Error),
              ElementsAre("Push messages: the messaging client is ready.",
                          "Push messages: received a registration token."));
}

TEST_F(MessagingTest, AnOpenedMessageReportsAndOpensEachLinkInKeyOrder) {
  engine.log().clearCapture();
  // The keys are given as b, then a, to show that links are handled in key order and not in the
  // order of the file. The events are one for the opened notification and one for each link.
  push("a.json", R"({"from": "campaign", "opened": true,
                     "data": {"b": "https://example.org/two", "a": "http://example.org/one"}})");
  EXPECT_THAT(events(), ElementsAre("Open_Notification_Opened", "Open_Click", "Open_Click"));
  EXPECT_THAT(engine.app().recordedUrls(),
              ElementsAre("http://example.org/one", "https://example.org/two"));
  EXPECT_THAT(
      lines(platform::LogLevel::Error),
      ElementsAre(
          "Received a new message from: campaign",
          R"(Received a new message Data Value: {"a":"http://example.org/one","b":"https://example.org/two"})",
          "Received a new message Data Value: http://example.org/one",
          "Received a new message Data Value: https://example.org/two"));
  EXPECT_FALSE(fs::exists(data.path() / "push_inbox" / "a.json")) << "taken once";
  // A further 2.4 seconds pass, and the count of three shows that the message is not delivered
  // again.
  step(120);
  EXPECT_EQ(events().size(), 3u);
}

TEST_F(MessagingTest, AMessageNotOpenedFromItsNotificationOpensNothing) {
  // The "opened" field is left out, which counts as not opened: the message is reported as
  // received and neither link is followed.
  push(
      "b.json",
      R"({"from": "campaign", "data": {"a": "https://example.org/one", "b": "https://example.org/two"}})");
  EXPECT_THAT(events(), ElementsAre("Open_Notification_Received"));
  EXPECT_TRUE(engine.app().recordedUrls().empty());
}

TEST_F(MessagingTest, OnlyWebLinksAreOpened) {
  // The raw string needs its own delimiter, because the text holds a closing parenthesis followed
  // by a quote, after alert(1, which would end a plain one.
  push("c.json", R"json({"from": "x", "opened": true,
                     "data": {"1": "file:///etc/passwd", "2": "javascript:alert(1)", "3": "https://example.org/ok"}})json");
  EXPECT_THAT(engine.app().recordedUrls(), ElementsAre("https://example.org/ok"));
  EXPECT_EQ(lines(platform::LogLevel::Warning).size(), 2u) << "each refusal is logged";
}

TEST_F(MessagingTest, BrokenFilesAreSetAsideWithTheirReason) {
  struct Case {
    const char* file;
    std::string text;
    const char* why;
  };
  // The last row is one byte over the limit and consists of blanks, which are not JSON either.
  // Getting the size as the reason shows that the size is checked before the text is parsed.
  const Case cases[] = {
      {"1.json", "{not json", "it is not JSON"},
      {"2.json", "[1, 2]", "it is not a JSON object"},
      {"3.json", R"({"data": {}})", "\"from\" is missing or not a string"},
      {"4.json", R"({"from": "x", "data": {"k": 5}})", "\"data\" value \"k\" is not a string"},
      {"5.json", R"({"from": "x", "opened": "yes"})", "\"opened\" is not true or false"},
      {"6.json", std::string(PushInbox::kMaxFileBytes + 1, ' '), "it is larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    engine.log().clearCapture();
    push(c.file, c.text);
    // Stops the test unless there is exactly one line, since the checks below index the first.
    ASSERT_EQ(lines(platform::LogLevel::Error).size(), 1u);
    EXPECT_THAT(lines(platform::LogLevel::Error)[0], HasSubstr(c.file));
    EXPECT_THAT(lines(platform::LogLevel::Error)[0], HasSubstr(c.why));
    EXPECT_TRUE(fs::exists(data.path() / "push_inbox" / (std::string(c.file) + ".bad")));
  }
  EXPECT_TRUE(events().empty());
  // A message with a sender alone is valid, and it is still delivered after six rejected files.
  push("7.json", R"({"from": "after"})");
  EXPECT_THAT(events(), ElementsAre("Open_Notification_Received")) << "the inbox goes on";
}

TEST_F(MessagingTest, TheTokenIsWrittenNowhere) {
  std::string token;
  // A second subscriber is the way to learn the token's value, which the searches below need. It
  // takes no messages, so the second argument is null.
  engine.module<AnalyticsClient>().subscribe([&](const std::string& t) { token = t; }, nullptr);
  step(1);
  // An empty token would be found in every text and make the searches meaningless.
  ASSERT_FALSE(token.empty());
  push("d.json", R"({"from": "x", "opened": true, "data": {"a": "https://example.org/"}})");
  for (const auto& l : engine.log().captured())
    EXPECT_THAT(l.text, ::testing::Not(HasSubstr(token)));
  // Covers the whole data folder, subfolders included, after a message has been delivered, so the
  // event log is among the files searched.
  for (const auto& entry : fs::recursive_directory_iterator(data.path())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(content, ::testing::Not(HasSubstr(token))) << entry.path();
  }
}

TEST_F(MessagingTest, DestroyingTheComponentUnsubscribes) {
  engine.destroy(*engine.find("Services"));
  // The count is read after one more frame, so the test does not ask for the removal to happen
  // inside destroy itself.
  step(1);
  EXPECT_EQ(engine.module<AnalyticsClient>().subscriberCount(), 0u);
  push("e.json", R"({"from": "x"})");
  EXPECT_TRUE(events().empty());
}

TEST_F(MessagingTest, AMessageSeenAgainAfterACrashIsRemovedWithoutASecondDelivery) {
  // A crash after delivery and before removal leaves the file with its id already recorded.
  push("f.json", R"({"id": "m-1", "from": "x"})");
  // The same id under another file name: the id decides, not the name. The file is removed all the
  // same, so it does not stay in the inbox.
  push("g.json", R"({"id": "m-1", "from": "x"})");
  EXPECT_THAT(events(), ElementsAre("Open_Notification_Received"));
  EXPECT_FALSE(fs::exists(data.path() / "push_inbox" / "g.json"));
  // The record outlives the run: a new engine on the same folder still knows the id.
  platform::Engine next(optionsFor(data.path()));
  // The fixture's engine still exists but is not stepped from here on, so the new files are picked
  // up by this one.
  next.createObject("Services").addComponent<MessagingInitial>();
  std::ofstream(data.path() / "push_inbox" / "h.json") << R"({"id": "m-1", "from": "x"})";
  std::ofstream(data.path() / "push_inbox" / "i.json") << R"({"id": "m-2", "from": "x"})";
  for (int i = 0; i < 60; ++i) next.step(0.02);
  // One event comes from f.json and one from i.json; h.json repeats m-1 and adds none.
  EXPECT_THAT(events(), ElementsAre("Open_Notification_Received", "Open_Notification_Received"));
}

TEST_F(MessagingTest, OneTapOpensAFewLinksAndLogsTheRest) {
  std::string data_values;
  // Numbering from 100 gives all keys three digits, k100 to k139, so their text order is also
  // their number order.
  for (int i = 0; i < 40; ++i)
    data_values += (i ? "," : "") + ("\"k" + std::to_string(100 + i) +
                                     "\": \"https://example.org/" + std::to_string(i) + "\"");
  push("j.json", R"({"from": "flood", "opened": true, "data": {)" + data_values + "}}");
  EXPECT_EQ(engine.app().recordedUrls().size(),
            static_cast<std::size_t>(MessagingInitial::kMaxLinksPerMessage));
  // Of the 40 links 37 are left over, which puts the limit at 3. They share one warning instead of
  // getting one each.
  EXPECT_THAT(lines(platform::LogLevel::Warning),
              ElementsAre(HasSubstr("37 more links of the message from flood are not opened")));
}

TEST(MessagingInboxLink, ALinkedInboxFolderIsRefusedAndNothingBehindItIsTouched) {
  testsupport::TempFolder data{"sniper-push"}, elsewhere{"sniper-elsewhere"};
  std::ofstream(elsewhere.path() / "keep.json") << R"({"from": "x"})";
  // The link has to be in place before the component starts, which is why the fixture, whose
  // constructor already starts it, is not used.
  fs::create_symlink(elsewhere.path(), data.path() / "push_inbox");
  platform::Engine engine(optionsFor(data.path()));
  engine.log().startCapture();
  engine.createObject("Services").addComponent<MessagingInitial>();
  for (int i = 0; i < 60; ++i) engine.step(0.02);
  EXPECT_EQ(engine.module<AnalyticsClient>().subscriberCount(), 0u);
  // An inbox that was read would have taken this valid message away, so its presence shows that
  // the folder behind the link was not processed.
  EXPECT_TRUE(fs::exists(elsewhere.path() / "keep.json"));
  bool refused = false;
  for (const auto& l : engine.log().captured())
    refused = refused || l.text.find("is a symbolic link; refused") != std::string::npos;
  EXPECT_TRUE(refused);
}

TEST(MessagingWithoutDataFolder, TheServiceIsNotUsedAndNothingIsSubscribed) {
  // Default options name no data folder. Start-up then ends with three error lines in a fixed
  // order: the inbox's reason, the client's state and the dependency status.
  platform::Engine engine;
  engine.log().startCapture();
  engine.createObject("Services").addComponent<MessagingInitial>();
  engine.step(0.02);
  engine.step(0.02);
  EXPECT_EQ(engine.module<AnalyticsClient>().subscriberCount(), 0u);
  std::vector<std::string> errors;
  for (const auto& l : engine.log().captured())
    if (l.level == platform::LogLevel::Error) errors.push_back(l.text);
  EXPECT_THAT(errors, ElementsAre("Push inbox cannot be used: there is no data folder",
                                  "Push messages: the messaging client cannot be used.",
                                  "Push messages: unresolved dependency status 1"));
}

}  // namespace
}  // namespace sniper
