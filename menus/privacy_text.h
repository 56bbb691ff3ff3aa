// The privacy text, shipped with the game as a plain text file under the assets folder, shown a
// page of lines at a time in a text widget. Up and Down (keys or buttons) scroll it by a line,
// the page operations by a page; the view never scrolls past the last page.
#pragma once

#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class Text;
}  // namespace platform

namespace sniper {

class PrivacyText final : public platform::Component {
 public:
  platform::Ref<platform::Text> body;
  // Below the assets folder, '/'-separated, no "." or ".." parts.
  std::string file = "text/privacy.txt";
  int visibleLines = 14;

  void ScrollUp() { scrollTo(first_ - 1); }
  void ScrollDown() { scrollTo(first_ + 1); }
  void PageUp() { scrollTo(first_ - visibleLines); }
  void PageDown() { scrollTo(first_ + visibleLines); }

  int firstLine() const { return first_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  void load();
  void scrollTo(int line);
  void show();

  std::vector<std::string> lines_;
  int first_ = 0;
  bool loaded_ = false;
};

void registerPrivacyTextComponents(platform::Registry& reg);

}  // namespace sniper
