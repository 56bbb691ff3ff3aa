// Replays: a recorded run plays again to the same state, checkpoint by checkpoint; a changed
// input is named at the first frame it shows; bad replay files give one clear line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "app/game_scenes.h"
#include "app/headless_runner.h"
#include "app/replay/replay_command.h"
#include "app/replay/replay_file.h"
#include "core/global_scripts.h"
#include "core/settings_file.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "support/temp_folder.h"

using namespace sniper;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

namespace {

// Binary mode keeps the line ends as they are on disk, since the tests search the replay's text
// for exact bytes and write it back.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// record() and replay() leave what they printed in recordedLog, replayedLog and errors. Each call
// overwrites the last one's text, so a test must compare before it runs again.
class ReplayTest : public ::testing::Test {
 protected:
  // The level index is static and outlives the engine, so it would carry over into the next test.
  void TearDown() override { GlobalScripts::CurrLevelIndex = 0; }

  // Records a headless run; returns the replay file.
  // `settings`, when given, is the settings file the run finds in its data folder.
  std::filesystem::path record(RunOptions o, const std::string& script,
                               const std::optional<Settings>& settings = std::nullopt) {
    // A fresh folder for each recording (run1, run2 and so on), so none starts from data an
    // earlier one left behind.
    const auto dir = folder.path() / ("run" + std::to_string(++runs));
    std::filesystem::create_directories(dir / "data");
    // The store lives in this block alone, so it is closed before the run opens the same file.
    if (settings) {
      platform::Log log;
      platform::PrefStore store(dir / "data", log, "settings.json");
      writeSettings(*settings, store);
      EXPECT_TRUE(store.flush());
    }
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // script before the run reads it.
    std::ofstream(dir / "input.txt") << script;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.inputScript = (dir / "input.txt").string();
    o.record = (dir / "run.replay").string();
    std::ostringstream out, err;
    // EXPECT and not ASSERT: a fatal check returns without a value, which a function that returns
    // a path cannot do.
    EXPECT_EQ(runHeadless(o, registerGameScenes, out, err), 0) << err.str();
    recordedLog = out.str();
    // The replay must begin from the same static state as the recording did.
    GlobalScripts::CurrLevelIndex = 0;
    return dir / "run.replay";
  }

  int replay(const std::filesystem::path& file) {
    std::ostringstream out, err;
    // Takes the place of the windowed runner. It opens nothing and reports failure, so a replay
    // that went to a window would not pass for a headless one.
    auto noWindow = [](const RunOptions&, const SceneRegistrar&, std::ostream&, std::ostream&) {
      return 1;
    };
    int code = runReplay(file.string(), false, registerGameScenes, noWindow, out, err);
    replayedLog = out.str();
    errors = err.str();
    return code;
  }

  testsupport::TempFolder folder{"sniper-replay"};
  int runs = 0;
  std::string recordedLog, replayedLog, errors;
};

// The log lines of a run without its summary, whose wall-clock figures are not part of the game.
std::string gameLines(const std::string& log) {
  std::istringstream in(log);
  std::string line, out;
  // Searching backwards from position 0 can match only at the start of the line, so a "[frame"
  // further along does not count. The line end that getline removed is put back.
  while (std::getline(in, line))
    if (line.rfind("[frame", 0) == 0) out += line + '\n';
  return out;
}

TEST_F(ReplayTest, AMissionPlaysAgainToTheSameStateAtEveryCheckpoint) {
  RunOptions o;
  o.scene = "demo_bank_01_QV38";
  o.autoplay = true;
  o.frames = 3000;
  o.seed = 5;
  // A checkpoint every 250 frames keeps a run of up to 3000 frames small and still compares its
  // state along the way.
  o.recordEvery = 250;
  const auto file = record(o,
                           "10 axis MX 0.25\n11 axis MX 0\n40 key Space down\n41 key Space up\n"
                           "300 pointer 400 300\n");
  std::string error;
  auto parsed = readReplayFile(file.string(), error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(parsed->seed, 5u);
  // Past frame 600 the run has taken in the script's last event, at frame 300, and the checkpoints
  // at 250 and 500.
  ASSERT_GT(parsed->endFrame, 600) << "the bot won the mission first";
  // One for frame 0, one for each full 250 frames and one for the end. A run that ends at frame
  // 1100 has 1 + 4 + 1 = 6.
  const std::size_t checkpoints = 1 + parsed->endFrame / 250 + 1;
  EXPECT_EQ(parsed->checkpoints.size(), checkpoints) << "frame 0, every 250th, and the end";
  EXPECT_THAT(parsed->inputScript, HasSubstr("10 axis MX 0.25\n"));
  EXPECT_THAT(parsed->inputScript, HasSubstr("40 key Space down\n"));

  ASSERT_EQ(replay(file), 0) << errors;
  EXPECT_THAT(replayedLog,
              HasSubstr("The replay played as recorded: " + std::to_string(parsed->endFrame) +
                        " frames, " + std::to_string(checkpoints) + " checkpoints"));
  EXPECT_EQ(gameLines(replayedLog), gameLines(recordedLog));
  EXPECT_EQ(errors, "");
}

TEST_F(ReplayTest, AControllersButtonsAndSticksReplayLikeTheKeysAndMouse) {
  RunOptions o;
  o.scene = "demo_bank_01_QV38";
  o.frames = 240;
  o.recordEvery = 40;
  // A shows the highlight on PLAY and presses it; then aim, raise the scope, fire and let go.
  const auto file = record(o,
                           "1 axis Pads 1\n60 key PadA down\n61 key PadA up\n70 key PadA down\n"
                           "71 key PadA up\n120 axis LookX 0.6\n150 axis LookX 0\n"
                           "160 key PadLeftTrigger down\n200 key PadRightTrigger down\n"
                           "201 key PadRightTrigger up\n230 key PadLeftTrigger up\n");
  // Shows that the controller's input got as far as raising the scope; otherwise two runs idling
  // in the menu would match just as well.
  EXPECT_THAT(recordedLog, HasSubstr("Zoom True"));
  const std::string text = readAll(file);
  // The replay holds each script line as a record of its own: "in", a tab, then the line
  // unchanged.
  EXPECT_THAT(text, HasSubstr("in\t120 axis LookX 0.6"));
  EXPECT_THAT(text, HasSubstr("in\t200 key PadRightTrigger down"));
  ASSERT_EQ(replay(file), 0) << errors;
  EXPECT_EQ(gameLines(replayedLog), gameLines(recordedLog));
}

TEST_F(ReplayTest, AChangedInputIsNamedAtTheFirstFrameItChanges) {
  RunOptions o;
  o.scene = "demo";
  o.frames = 40;
  // With a checkpoint at every frame, the divergence can be named at the frame where it shows and
  // not at some later checkpoint.
  o.recordEvery = 1;
  // The demo's effect buttons: blur, then grayscale.
  const auto file = record(o, "5 click 150 102\n20 click 150 156\n");
  // The untouched file must play through first, so that the failure below can come only from the
  // edit.
  ASSERT_EQ(replay(file), 0) << errors;

  std::string text = readAll(file);
  const std::string original = "in\t20 click 150 156\n";
  ASSERT_NE(text.find(original), std::string::npos) << text.substr(0, 2000);
  // Moves the second click from y 156 to y 102, where the first one landed: the blur button is
  // clicked twice and the grayscale button not at all.
  text.replace(text.find(original), original.size(), "in\t20 click 150 102\n");
  std::ofstream(file, std::ios::trunc) << text;
  EXPECT_EQ(replay(file), 1);
  // The click is given for frame 20, so its effect may show in that frame's state or the next
  // one's; both are accepted.
  EXPECT_THAT(errors, MatchesRegex("sniper: the replay diverges at frame 2[01]: '[^']+' was .* in "
                                   "the recording, is .* now\n"));
}

// The replay's own folder has no settings file: the keys and the aim of the recorded run come
// with the recording, or the same input would play differently.
TEST_F(ReplayTest, ARunPlaysAgainWithTheSettingsItWasRecordedWith) {
  RunOptions o;
  o.scene = "demo_bank_01_QV38";
  o.frames = 400;
  o.recordEvery = 50;
  // The script below presses K and P, which do their work only under these bindings. A replay that
  // fell back to other keys would part from the recorded log.
  Settings s;
  s.fieldOfView = 90;
  s.reducedMotion = true;
  std::string why;
  ASSERT_TRUE(rebind(s, Action::Crouch, platform::Key::K, why)) << why;
  ASSERT_TRUE(rebind(s, Action::Pause, platform::Key::P, why)) << why;
  // Play, crouch with the rebound key, turn, and pause with the rebound key.
  const auto file = record(o,
                           "30 click 640 650\n200 key K down\n201 key K up\n220 axis MX 2\n"
                           "221 axis MX 0\n300 key P down\n301 key P up\n",
                           s);
  std::string error;
  auto parsed = readReplayFile(file.string(), error);
  ASSERT_TRUE(parsed) << error;
  // The recording must carry the settings itself, as replay() passes on nothing but the file.
  EXPECT_FALSE(parsed->settings.empty());
  ASSERT_EQ(replay(file), 0) << errors;
  EXPECT_EQ(gameLines(replayedLog), gameLines(recordedLog));
}

TEST_F(ReplayTest, BadReplayFilesGiveOneLineAndNeverPlay) {
  const std::string head = "sniper-replay\t1\nversion\t0.1.0\nseed\t1\nscene\tdemo\n";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "r: the file is empty"},
      {"hello\n", "r:1: not a replay file (no 'sniper-replay' line first)"},
      {"sniper-replay\t9\n", "r:1: replay format 9 is not one this program reads (1)"},
      {head,
       "r: the file has no 'end' line (the recorded run did not finish, or the file is cut short)"},
      {head + "seed\tmany\n", "r:5: expected 'seed N'"},
      {head + "every\t0\n", "r:5: expected 'every N' with N at least 1"},
      {head + "pref\tcashin\tint\tlots\n", "r:5: the int value 'lots' is not a whole number"},
      {head + "dt\t3\tnan\n", "r:5: the frame length 'nan' is not between 0 and 1 second"},
      {head + "hash\t5\tzz\n", "r:5: expected 'hash FRAME HEX'"},
      {head + "hash\t5\t00ff\nhash\t4\t00ff\n", "r:6: frame 4 comes after frame 5"},
      {head + "state\t-1\tx\t1\n", "r:5: expected a frame number after 'state'"},
      {head + "end\t5\t1\nhash\t6\t1\n", "r:6: nothing may follow the 'end' line"},
      {head + "fly\t1\n", "r:5: unknown record 'fly'"},
  };
  for (const Case& c : cases) {
    std::string error;
    // "r" is the file name given to the parser, which puts it at the front of the message. Faults
    // of the file as a whole have no line number after it.
    EXPECT_FALSE(parseReplay(c.text, "r", error)) << c.error;
    EXPECT_EQ(error, c.error);
  }

  const auto bad = folder.path() / "bad.replay";
  std::ofstream(bad) << head << "in\t3 jump\nend\t3\t0\n";
  EXPECT_EQ(replay(bad), 1);
  EXPECT_EQ(errors,
            "sniper: the replay's input:1: unknown event 'jump' (key, axis, pointer, "
            "click, screen or quit)\n");
  EXPECT_EQ(replay(folder.path() / "missing.replay"), 1);
  EXPECT_THAT(errors, HasSubstr("missing.replay: not a file that can be read"));
}

TEST_F(ReplayTest, AReplayOfAnotherVersionSaysSo) {
  RunOptions o;
  o.scene = "demo";
  o.frames = 3;
  const auto file = record(o, "");
  std::string text = readAll(file);
  // Replaces from "version" up to the line end but not the line end itself, so the next record
  // stays on its own line.
  text.replace(text.find("version\t"),
               text.find('\n', text.find("version\t")) - text.find("version\t"), "version\t0.0.1");
  std::ofstream(file, std::ios::trunc) << text;
  // The exit code is left unchecked: the test asks for the warning, whichever way the replay then
  // goes.
  replay(file);
  EXPECT_THAT(errors, HasSubstr("sniper: this replay was recorded by sniper 0.0.1"));
  EXPECT_THAT(errors, HasSubstr("which may play it differently"));
}

TEST(ReplayFields, EscapesRoundTrip) {
  // Tabs part the fields and line ends the records, so neither may stand bare in a value. The last
  // string is a backslash and a "t", two characters that must not come back as a tab; for that the
  // backslash needs escaping too.
  for (std::string s : {"", "plain", "tab\there", "line\nbreak\r", "back\\slash\\", "\\t"})
    EXPECT_EQ(unescapeField(escapeField(s)), s);
}

}  // namespace
