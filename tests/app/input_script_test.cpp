/*
 * Checks the text format for scripted input. parseInputScript turns text into a script or an
 * error, and InputPlayer hands the script's events to platform::Input frame by frame. In each
 * frame apply() comes first and snapshot() second, and only then are the events read.
 */
#include <gtest/gtest.h>

#include "app/input_script.h"

#include "support/temp_folder.h"

using namespace sniper;
using platform::Key;

namespace {

TEST(InputScript, AppliesEventsBeforeTheirFrameInFileOrder) {
  std::string error;
  // The line for frame 3 stands before the one for frame 2, so lines need not be sorted by frame.
  // Comments, blank lines and a key name in lower case are accepted too.
  auto script = parseInputScript(
      "# aim, then fire\n"
      "3 key MouseLeft down\n"
      "2 axis MX 0.5   # turn right\n"
      "\n"
      "3 click 640 360\n"
      "4 key mouseleft up\n"
      "5 quit\n",
      "aim.txt", error);
  ASSERT_TRUE(script) << error;
  platform::Input input;
  InputPlayer player(std::move(*script));

  EXPECT_FALSE(player.apply(1, input));
  EXPECT_FALSE(player.apply(2, input));
  input.snapshot();
  EXPECT_FLOAT_EQ(input.axis("MX"), 0.5f);

  EXPECT_FALSE(player.apply(3, input));
  input.snapshot();
  EXPECT_TRUE(input.keyDown(Key::MouseLeft));
  ASSERT_EQ(input.clicks().size(), 1u);
  EXPECT_FLOAT_EQ(input.clicks()[0].position.x, 640);

  EXPECT_FALSE(player.apply(4, input));
  input.snapshot();
  EXPECT_TRUE(input.keyUp(Key::MouseLeft));
  // The click belonged to frame 3 only; the snapshot for frame 4 drops it.
  EXPECT_TRUE(input.clicks().empty());
  // apply() returns true in the frame that holds the quit event.
  EXPECT_TRUE(player.apply(5, input));

  // A UTF-8 byte order mark before the first line is skipped. The literal is split because "\xBF5"
  // would read the 5 as one more hex digit.
  EXPECT_TRUE(
      parseInputScript("\xEF\xBB\xBF"
                       "5 quit\n",
                       "notepad.txt", error))
      << error;
}

TEST(InputScript, BrokenLinesNameTheFileLineAndProblem) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"0 quit", "s.txt:1: expected a frame number of at least 1, not '0'"},
      {"\n\nabc key A down", "s.txt:3: expected a frame number of at least 1, not 'abc'"},
      {"1 key Banana down", "s.txt:1: unknown key 'Banana'"},
      {"1 key A sideways", "s.txt:1: expected 'down' or 'up', not 'sideways'"},
      {"1 axis MX nan", "s.txt:1: expected 'axis NAME VALUE'"},
      {"1 click 10", "s.txt:1: expected 'click X Y'"},
      {"1 jump", "s.txt:1: unknown event 'jump' (key, axis, pointer, click, screen or quit)"},
      {"1", "s.txt:1: expected an event after the frame number"},
      {std::string("1 quit\0", 7), "s.txt:1: the line holds a NUL byte"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseInputScript(c.text, "s.txt", error));
    EXPECT_EQ(error, c.error);
  }
}

// What --input may be pointed at by mistake: a folder reads as nothing, and a device or a pipe
// that never ends must not be read into memory without end.
TEST(InputScript, AFolderOrAnEndlessStreamIsNoScript) {
  testsupport::TempFolder folder("sniper-script");
  std::string error;
  EXPECT_FALSE(loadInputScript(folder.path().string(), error));
  EXPECT_EQ(error, folder.path().string() + ": cannot read the input script");
  // This device never reports an end, so loading can only finish because the loader stops at its
  // size limit.
  EXPECT_FALSE(loadInputScript("/dev/zero", error));
  EXPECT_EQ(error, "/dev/zero: the input script is larger than 8 MiB");
}

}  // namespace
