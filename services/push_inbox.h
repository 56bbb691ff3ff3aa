// The push messages waiting for the game: a folder of JSON files, one message each, dropped in
// by whatever delivers them. Each file is taken once: read, then removed; a file that is not a
// usable message is renamed to "<name>.bad" and reported, and the game goes on.
//
// A message file:
//   {"from": "campaign-7", "data": {"link": "https://example.org/event"}, "opened": true}
// "from" is required, "data" (an object of strings) and "opened" (a bool: the player tapped the
// notification) are optional.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace sniper {

struct PushMessage {
  std::string from;
  // Ordered by key: handlers walk it in this order.
  std::map<std::string, std::string> data;
  bool notificationOpened = false;
};

// Reads one message file's text; returns false with `why` set when it is not a message.
bool parsePushMessage(const std::string& text, PushMessage& out, std::string& why);

class PushInbox {
 public:
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;
  // Files taken per call, so that a flooded inbox cannot stall a frame.
  static constexpr std::size_t kMaxPerTake = 16;

  using Report = std::function<void(const std::string& line)>;

  explicit PushInbox(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  // Creates the folder when missing; false (with `why`) when it cannot be used.
  bool prepare(std::string& why) const;
  // Takes the waiting "*.json" files in name order and hands each message to `deliver`;
  // problems go to `report`.
  void take(const std::function<void(const PushMessage&)>& deliver, const Report& report);

 private:
  bool readFile(const std::filesystem::path& file, std::string& text, std::string& why) const;
  void setAside(const std::filesystem::path& file, const std::string& why, const Report& report);

  std::filesystem::path folder_;
  // Read but not removable: never delivered twice.
  std::set<std::string> taken_;
};

}  // namespace sniper
