// Text labels. Labels do not catch clicks by default (raycastTarget off), so a caption over a
// button never hides the button.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace platform {

class Registry;

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text final : public Graphic {
 public:
  friend void registerUiComponents(Registry& reg);

  Text() : Graphic(false) {}

  const std::string& text() const { return text_; }
  void setText(std::string t);
  // As setText, into the storage the text already has: text typed out a character at a time
  // allocates nothing once the storage is long enough.
  void assignText(std::string_view t);
  void appendText(std::string_view more);
  // Points at the canvas's reference resolution; kept within 1..500.
  int fontSize() const { return fontSize_; }
  void setFontSize(int size);
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment a) { alignment_ = a; }
  // Off: tags are shown as written.
  bool richText() const { return richText_; }
  void setRichText(bool on);

  // The text as runs of one size each (see platform/ui/rich_text.h); one run of the whole text
  // when rich text is off. Valid until the text, size or rich-text flag changes.
  const std::vector<TextRun>& richTextRuns() const;

 private:
  std::string text_;
  int fontSize_ = 14;
  TextAlignment alignment_ = TextAlignment::UpperLeft;
  bool richText_ = true;
  mutable bool runsValid_ = false;
  mutable std::vector<TextRun> runs_;
};

}  // namespace platform
