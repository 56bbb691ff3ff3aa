// The screenshot key (F2): saves the next frame as a PNG in the "screenshots" folder of the
// player's data folder and shows where for a few seconds, or why it could not. One instance
// lives for the whole run, placed in the start scene; it draws its note on its own canvas.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class Text;
class GameObject;
}  // namespace platform

namespace sniper {

class ScreenshotKey final : public platform::Component {
 public:
  static platform::Ref<ScreenshotKey> _instance;

  // Seconds of real time the note stays up.
  float noteSeconds = 4;

  void TakeScreenshot();
  // The first "screenshot-NNN.png" not yet in `folder`.
  static std::filesystem::path nextFile(const std::filesystem::path& folder);

  const platform::Text* note() const { return note_.get(); }

 protected:
  void onCreate() override;
  void onUpdate() override;

 private:
  void makeNote();
  void showNote(const std::string& text);

  platform::Ref<platform::GameObject> noteRoot_;
  platform::Ref<platform::Text> note_;
  std::uint64_t seenSerial_ = 0;
  double noteUntil_ = -1;
};

void registerScreenshotKeyComponents(platform::Registry& reg);

}  // namespace sniper
