/*
 * Checks how text with size tags is cut into runs, each with its own font size, first through the
 * parser and then through a label that uses it. Text that breaks the tag rules comes back as one
 * run at the default size, exactly as written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"

using namespace platform;

namespace {

struct Case {
  const char* text;
  std::vector<TextRun> runs;
};

TEST(RichTextSize, SplitsTextIntoRunsAndDegradesToPlainText) {
  // The default size is 20 throughout. Only size tags are understood, so a bold tag stays in the
  // text, and empty text gives no run at all.
  const std::vector<Case> cases = {
      {"<size=35>42%</size>", {{"42%", 35}}},
      {"Loading <size=35>42%</size> done", {{"Loading ", 20}, {"42%", 35}, {" done", 20}}},
      {"<size=30>a<size=10>b</size>c</size>", {{"a", 30}, {"b", 10}, {"c", 30}}},
      {"a < b <b>bold</b>", {{"a < b <b>bold</b>", 20}}},
      {"", {}},
      {"<size=35></size>", {}},
      // Malformed: the whole string as written.
      {"<size=35>42%", {{"<size=35>42%", 20}}},
      {"42%</size>", {{"42%</size>", 20}}},
      {"<size=>x</size>", {{"<size=>x</size>", 20}}},
      {"<size=0>x</size>", {{"<size=0>x</size>", 20}}},
      {"<size=99999>x</size>", {{"<size=99999>x</size>", 20}}},
      {"<size=-3>x</size>", {{"<size=-3>x</size>", 20}}},
      {"<size=12", {{"<size=12", 20}}},
  };
  // One vector serves all cases, so the parser has to replace old runs rather than append to them.
  std::vector<TextRun> runs;
  for (const Case& c : cases) {
    parseRichTextSize(c.text, 20, runs);
    EXPECT_EQ(runs, c.runs) << c.text;
  }
}

TEST(RichTextSize, DeepNestingIsRefusedNotOverflowed) {
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "<size=10>";
  deep += "x";
  for (int i = 0; i < 100; ++i) deep += "</size>";
  std::vector<TextRun> runs;
  parseRichTextSize(deep, 14, runs);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, deep);
}

TEST(RichTextSize, LabelRunsFollowTextSizeAndTheRichTextSwitch) {
  Text label;
  label.setFontSize(18);
  label.setText("<size=35>7%</size>");
  EXPECT_EQ(label.richTextRuns(), (std::vector<TextRun>{{"7%", 35}}));
  // Changing the text must also renew runs already handed out for the old text.
  label.setText("<size=35>8%</size>");
  EXPECT_EQ(label.richTextRuns(), (std::vector<TextRun>{{"8%", 35}}));
  label.setRichText(false);
  EXPECT_EQ(label.richTextRuns(), (std::vector<TextRun>{{"<size=35>8%</size>", 18}}));
}

}  // namespace
