/*
 * Polls F2, asks the screenshot module for a capture into the first free numbered file, and tells
 * the player the outcome in a note. The request gives no answer at once: onUpdate() compares the
 * serial of the last result with the one it saw before. The note is built hidden when the
 * component is created; showNote() raises it and sets the time at which onUpdate() hides it again.
 */
#include "menus/screenshot_key.h"

#include <cstdio>
#include <system_error>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/render/screenshots.h"
#include "platform/scene/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"

namespace sniper {

using namespace platform;

namespace {
constexpr int kNoteSortOrder = 950;  // over the scenes' canvases, under the test adverts
constexpr int kMaxNumber = 999;
}  // namespace

Ref<ScreenshotKey> ScreenshotKey::_instance;

void ScreenshotKey::onCreate() {
  // A second instance destroys its own object and returns before it builds a note or replaces
  // _instance.
  if (ScreenshotKey* live = _instance.get(); live && live != this && !live->isDestroyed()) {
    engine().destroy(gameObject());
    return;
  }
  _instance = this;
  if (!gameObject().transform().parent()) engine().keepAcrossLoads(gameObject());
  makeNote();
}

void ScreenshotKey::makeNote() {
  GameObject& root = engine().createObject("Screenshot Note", &transform());
  root.addComponent<Canvas>().setSortOrder(kNoteSortOrder);
  GameObject& box = engine().createObject("Box", &root.transform());
  auto& layout = box.addComponent<RectLayout>();
  layout.setAnchors({0.5f, 1}, {0.5f, 1});
  layout.setPivot({0.5f, 1});
  layout.setAnchoredPosition({0, -20});
  layout.setSizeDelta({1100, 44});
  box.addComponent<Image>().setColor(Color{0, 0, 0, 0.75f});
  GameObject& label = engine().createObject("Text", &box.transform());
  label.addComponent<RectLayout>().setStretch();
  auto& text = label.addComponent<Text>();
  text.setFontSize(18);
  text.setAlignment(TextAlignment::MiddleCenter);
  text.setColor(Color::white());
  text.setRichText(false);  // a path may hold anything that looks like a tag
  note_ = &text;
  noteRoot_ = &root;
  root.setActive(false);
}

std::filesystem::path ScreenshotKey::nextFile(const std::filesystem::path& folder) {
  char name[32];
  for (int n = 1; n <= kMaxNumber; ++n) {
    std::snprintf(name, sizeof name, "screenshot-%03d.png", n);
    std::error_code ec;
    // A name whose check fails counts as taken, so an existing file is not risked. Gaps are
    // filled: with 001 and 003 present, the result is screenshot-002.png. After 999 the path is
    // empty.
    if (!std::filesystem::exists(folder / name, ec) && !ec) return folder / name;
  }
  return {};
}

void ScreenshotKey::TakeScreenshot() {
  std::filesystem::path folder = engine().app().persistentDataPath() / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Both failures give an empty path; ec then decides which reason the note names.
  std::filesystem::path file = ec ? std::filesystem::path() : nextFile(folder);
  if (file.empty()) {
    showNote("Screenshot not saved: the folder " + folder.string() +
             (ec ? " cannot be made" : " is full"));
    return;
  }
  engine().module<Screenshots>().request(file);
}

void ScreenshotKey::showNote(const std::string& text) {
  engine().log().debug(text);
  if (Text* t = note_.get()) t->setText(text);
  if (GameObject* root = noteRoot_.get()) root->setActive(true);
  // Unscaled time lets the note run out even while game time stands still. A new note replaces the
  // text and restarts the wait.
  noteUntil_ = engine().time().unscaledTime + noteSeconds;
}

void ScreenshotKey::onUpdate() {
  if (engine().input().keyDown(Key::F2)) TakeScreenshot();
  const ScreenshotResult& r = engine().module<Screenshots>().lastResult();
  if (r.serial != seenSerial_) {
    // Remembered so that one result raises the note once, not on every update.
    seenSerial_ = r.serial;
    showNote(r.saved ? "Screenshot saved: " + r.file.string() : "Screenshot not saved: " + r.error);
  }
  if (noteUntil_ >= 0 && engine().time().unscaledTime >= noteUntil_) {
    // -1 means no note is waiting to be hidden.
    noteUntil_ = -1;
    if (GameObject* root = noteRoot_.get()) root->setActive(false);
  }
}

void registerScreenshotKeyComponents(Registry& reg) {
  reg.component<ScreenshotKey>("ScreenshotKey")
      .field("noteSeconds", &ScreenshotKey::noteSeconds)
      .op("TakeScreenshot", &ScreenshotKey::TakeScreenshot);
}

}  // namespace sniper
