// The rich-text size tag of labels: "<size=35>42%</size>" shows "42%" at 35 points.
//
// Only the size tag is markup; any other '<' is text. Tags nest. Markup that does not parse
// (an unclosed or stray tag, a size that is not a whole number from 1 to 500) shows the whole
// string as it is, tags included, at the label's own size, as a label without markup would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextRun {
  std::string text;
  int size = 0;  // points
  bool operator==(const TextRun&) const = default;
};

// Fills `out` (cleared first) with the runs of `text`, in order, empty runs left out.
void parseRichTextSize(std::string_view text, int baseSize, std::vector<TextRun>& out);

}  // namespace platform
