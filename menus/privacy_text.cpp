/*
 * Loads a text file once, on the first enable, splits it into lines and puts a window of them into
 * a text widget. Keys and scroll operations all end in scrollTo(), which clamps the first line and
 * has show() rebuild the page. When loading fails, a short message takes the place of the lines,
 * so drawing works the same either way.
 */
#include "menus/privacy_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

namespace sniper {

namespace {

constexpr std::streamsize kMaxBytes = 256 * 1024;

bool plainRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  std::stringstream parts(path);
  for (std::string part; std::getline(parts, part, '/');)
    if (part.empty() || part == "." || part == "..") return false;
  // getline yields no empty part after a final '/', so "text/" passes the loop and is refused
  // here.
  return path.back() != '/';
}

}  // namespace

void PrivacyText::onEnable() {
  if (!loaded_) load();
  show();
}

void PrivacyText::onUpdate() {
  const platform::Input& in = engine().input();
  if (in.keyDown(platform::Key::Up)) ScrollUp();
  if (in.keyDown(platform::Key::Down)) ScrollDown();
}

void PrivacyText::load() {
  // Set before reading, so a failed load is not tried again on the next enable.
  loaded_ = true;
  lines_.clear();
  std::string problem;
  if (!plainRelativePath(file)) {
    problem = "is not a plain path below the assets folder";
  } else {
    std::ifstream in(engine().app().dataPath() / file, std::ios::binary);
    // One byte over the limit: a file of exactly 256 KiB passes, and a longer one shows in
    // gcount().
    std::string text(static_cast<std::size_t>(kMaxBytes) + 1, '\0');
    if (in) in.read(text.data(), kMaxBytes + 1);
    // A file shorter than the buffer sets the fail bit together with eof, so only a failure
    // without eof counts as an error.
    if (!in && !in.eof()) problem = "cannot be read";
    else if (in.gcount() > kMaxBytes) problem = "is larger than 256 KiB";
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::stringstream split(text);
    for (std::string line; std::getline(split, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(line);
    }
  }
  if (problem.empty()) return;
  engine().log().error("PrivacyText on '" + gameObject().name() + "': '" + file + "' " + problem);
  lines_ = {"The privacy text could not be read.", "It is also in the game's install folder."};
}

void PrivacyText::scrollTo(int line) {
  // With 20 lines and 14 visible the last start is 6; a text shorter than the page gives 0.
  int last = std::max(0, lineCount() - std::max(1, visibleLines));
  first_ = std::clamp(line, 0, last);
  show();
}

void PrivacyText::show() {
  platform::Text* t = body.get();
  if (!t) return;
  std::string page;
  int end = std::min(lineCount(), first_ + std::max(1, visibleLines));
  for (int i = first_; i < end; ++i) {
    page += lines_[static_cast<std::size_t>(i)];
    if (i + 1 < end) page += '\n';
  }
  t->setText(page);
}

void registerPrivacyTextComponents(platform::Registry& reg) {
  reg.component<PrivacyText>("PrivacyText")
      .field("body", &PrivacyText::body)
      .field("file", &PrivacyText::file)
      .field("visibleLines", &PrivacyText::visibleLines)
      .op("ScrollUp", &PrivacyText::ScrollUp)
      .op("ScrollDown", &PrivacyText::ScrollDown)
      .op("PageUp", &PrivacyText::PageUp)
      .op("PageDown", &PrivacyText::PageDown)
      .check([](const PrivacyText& p, platform::CheckReport& r) {
        if (!p.body) r.problem("body", "must be set");
        if (p.visibleLines < 1) r.problem("visibleLines", "must be at least 1");
      });
}

}  // namespace sniper
