// What the game may ask of the application around it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class UrlOpener;

class Application {
 public:
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // The graphics quality level, 0 (fastest) to kTopQuality (best); higher values count as the top.
  static constexpr int kTopQuality = 5;
  int qualityLevel() const { return qualityLevel_; }
  void setQualityLevel(int level) { qualityLevel_ = level < 0 ? 0 : level; }
  // How far the scene is drawn at this quality level, in metres: nearer at the lower levels,
  // with no limit but the camera's own far clip at the top one.
  float drawDistance() const;

  // The read-only folder of installed assets, where the game's pictures are read from.
  const std::filesystem::path& dataPath() const { return dataPath_; }
  // The writable folder of the player's progress and logs.
  const std::filesystem::path& persistentDataPath() const { return persistentDataPath_; }
  std::string_view platformName() const { return "Linux"; }

  // Opens an http or https URL with the system's opener (recorded only in headless runs);
  // anything else is refused and logged. Returns whether it was accepted.
  bool openUrl(std::string_view url);
  // The URLs accepted so far while they are only recorded (headless runs), in order.
  const std::vector<std::string>& recordedUrls() const;

 private:
  friend class Engine;
  UrlOpener* urls_ = nullptr;
  std::filesystem::path dataPath_;
  std::filesystem::path persistentDataPath_;
  int qualityLevel_ = 2;
  bool quitRequested_ = false;
};

}  // namespace platform
