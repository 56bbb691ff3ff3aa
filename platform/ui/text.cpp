/*
 * Stores a label's text and style and derives its runs lazily: changes that affect the runs only
 * mark them stale, and the next read rebuilds them in the same vector. A reference handed out
 * earlier therefore shows the new runs after that read.
 */
#include "platform/ui/text.h"

#include <algorithm>

namespace platform {

void Text::setText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  runsValid_ = false;
}

void Text::assignText(std::string_view t) {
  if (t == text_) return;
  text_.assign(t);
  runsValid_ = false;
}

void Text::appendText(std::string_view more) {
  if (more.empty()) return;
  text_.append(more);
  runsValid_ = false;
}

void Text::setFontSize(int size) {
  fontSize_ = std::clamp(size, 1, 500);
  runsValid_ = false;
}

void Text::setRichText(bool on) {
  richText_ = on;
  runsValid_ = false;
}

const std::vector<TextRun>& Text::richTextRuns() const {
  if (runsValid_) return runs_;
  runsValid_ = true;
  if (richText_) {
    parseRichTextSize(text_, fontSize_, runs_);
  } else {
    runs_.clear();
    if (!text_.empty()) runs_.push_back({text_, fontSize_});
  }
  return runs_;
}

}  // namespace platform
