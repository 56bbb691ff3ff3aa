/*
 * Checks parseCommandLine, which takes the arguments without the program name and gives back
 * either a parsed command line or an error text. Accepted calls are checked field by field,
 * refused ones by their exact message. One test follows an error on into usageErrorLine, which
 * builds the line shown to the user. The paths in these tests are just strings; no file needs to
 * exist.
 */
#include "app/cli.h"

#include <gtest/gtest.h>

using namespace sniper;

namespace {

TEST(CommandLine, ReadsEveryRunOption) {
  auto r =
      parseCommandLine({"run", "--headless", "--frames", "600", "--seed", "42", "--data-dir", "d",
                        "--input", "i.txt", "--stats", "--scene", "demo", "--mute", "--autoplay"});
  // Must be an ASSERT: the next line dereferences commandLine, which is empty after an error. The
  // parser's message then explains the failure.
  ASSERT_TRUE(r.commandLine) << r.error;
  const RunOptions& o = r.commandLine->run;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 600);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.dataDir.value(), "d");
  EXPECT_EQ(o.inputScript.value(), "i.txt");
  EXPECT_TRUE(o.stats);
  EXPECT_TRUE(o.mute);
  EXPECT_EQ(o.scene, "demo");
  EXPECT_TRUE(o.autoplay);
  // Checked on a default-made RunOptions, since the parsed one above has the flag set.
  EXPECT_FALSE(RunOptions{}.autoplay) << "the player plays unless the bot is asked for";
}

TEST(CommandLine, ReadsTheWindowOptions) {
  auto r =
      parseCommandLine({"run", "--sensitivity", "0.25", "--invert-y", "--fixed-step", "--width",
                        "800", "--height", "600", "--fullscreen", "--screenshot", "shot.png"});
  ASSERT_TRUE(r.commandLine) << r.error;
  const RunOptions& o = r.commandLine->run;
  EXPECT_FLOAT_EQ(o.mouseSensitivity, 0.25f);
  EXPECT_TRUE(o.invertY);
  EXPECT_TRUE(o.fixedStep);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.screenshot.value(), "shot.png");
  // None of the window options may switch headless mode on.
  EXPECT_FALSE(o.headless);
  RunOptions defaults;
  EXPECT_FLOAT_EQ(defaults.mouseSensitivity, 0.1f);
  EXPECT_FALSE(defaults.invertY);
}

TEST(CommandLine, BadArgumentsGiveOneLineErrors) {
  // The arguments as the parser gets them, and the complete message expected, so a change of
  // wording in the parser must be repeated here.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A word such as '--headless' after '--seed' counts as a missing value, yet '-3' is taken as the
  // value and refused for its range. '12x' shows that trailing characters are not dropped. 'nan'
  // and 'inf' need a check of their own: a plain "less than 0" test is false for both and would
  // let them through.
  const Case cases[] = {
      {{"fly"}, "unknown command 'fly'"},
      {{"run", "--frames"}, "option '--frames' needs a value"},
      {{"run", "--frames", "-3"}, "option '--frames' needs a whole number of frames, not '-3'"},
      {{"run", "--frames", "12x"}, "option '--frames' needs a whole number of frames, not '12x'"},
      {{"run", "--seed", "--headless"}, "option '--seed' needs a value"},
      {{"run", "--wat"}, "unknown option '--wat' for 'run'"},
      {{"run", "--sensitivity", "-1"},
       "option '--sensitivity' needs a number of at least 0, not '-1'"},
      {{"run", "--sensitivity", "fast"},
       "option '--sensitivity' needs a number of at least 0, not 'fast'"},
      {{"run", "--sensitivity", "nan"},
       "option '--sensitivity' needs a number of at least 0, not 'nan'"},
      {{"run", "--sensitivity", "inf"},
       "option '--sensitivity' needs a number of at least 0, not 'inf'"},
      {{"check", "--all"}, "unknown option '--all' for 'check'"},
      {{"replay"}, "'replay' needs a replay file"},
      {{"replay", "a", "b"}, "'replay' takes one file, not also 'b'"},
      {{"replay", "a", "--fast"}, "unknown option '--fast' for 'replay'"},
      {{"run", "--record"}, "option '--record' needs a value"},
      {{"run", "--record-every", "0"},
       "option '--record-every' needs a whole number of at least 1, not '0'"},
  };
  for (const Case& c : cases) {
    auto r = parseCommandLine(c.args);
    EXPECT_FALSE(r.commandLine) << c.error;
    EXPECT_EQ(r.error, c.error);
    // Holds the rule for cases added later too: an error text must not contain a line break.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, AUsageErrorLineEscapesWhatTheArgumentsBring) {
  // The value holds a line feed, an escape byte and a backslash. In the expected line these become
  // the visible texts \n and \x1b and a doubled backslash, so the message stays on one line and
  // the terminal receives no colour code.
  auto r = parseCommandLine({"run", "--frames", "1\n\x1b[31mred\\"});
  ASSERT_FALSE(r.commandLine);
  EXPECT_EQ(usageErrorLine(r.error),
            "sniper: option '--frames' needs a whole number of frames, not "
            "'1\\n\\x1b[31mred\\\\' (see sniper --help)\n");
}

// The usage line is `sniper [run] [options]`: the options alone mean run.
TEST(CommandLine, RunIsTheCommandWhenOnlyOptionsAreGiven) {
  auto r = parseCommandLine({"--headless", "--frames", "3", "--seed", "9"});
  ASSERT_TRUE(r.commandLine) << r.error;
  EXPECT_EQ(r.commandLine->command, Command::Run);
  EXPECT_TRUE(r.commandLine->run.headless);
  EXPECT_EQ(r.commandLine->run.frames, 3);
  EXPECT_EQ(r.commandLine->run.seed, 9u);
  // Errors read as if 'run' had been typed, so the unknown option below is reported for 'run' as
  // well.
  EXPECT_EQ(parseCommandLine({"--frames", "-1"}).error,
            "option '--frames' needs a whole number of frames, not '-1'");
  EXPECT_EQ(parseCommandLine({"--wat"}).error, "unknown option '--wat' for 'run'");
}

TEST(CommandLine, HelpVersionAndCheckPaths) {
  EXPECT_EQ(parseCommandLine({"--help"}).commandLine->command, Command::Help);
  EXPECT_EQ(parseCommandLine({"--version"}).commandLine->command, Command::Version);
  // After a command name, --help turns the command into Help and helpFor keeps the name. For
  // 'replay' this also shows that help wins over the missing file, which is an error without it.
  for (std::string command : {"run", "check", "replay"}) {
    auto help = parseCommandLine({command, "--help"});
    ASSERT_TRUE(help.commandLine) << command;
    EXPECT_EQ(help.commandLine->command, Command::Help);
    EXPECT_EQ(help.commandLine->helpFor, command);
  }
  // The option may follow the file name; it is not mistaken for a second file.
  auto replay = parseCommandLine({"replay", "run.replay", "--window"});
  ASSERT_TRUE(replay.commandLine) << replay.error;
  EXPECT_EQ(replay.commandLine->command, Command::Replay);
  EXPECT_EQ(replay.commandLine->replayPath, "run.replay");
  EXPECT_TRUE(replay.commandLine->replayWindow);
  auto check = parseCommandLine({"check", "a.json", "dir"});
  ASSERT_TRUE(check.commandLine);
  // 'check' keeps several paths in the order given, where 'replay' refuses a second one.
  EXPECT_EQ(check.commandLine->checkPaths, (std::vector<std::string>{"a.json", "dir"}));
}

}  // namespace
