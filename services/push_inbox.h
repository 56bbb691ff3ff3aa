// The push messages waiting for the game: a folder of JSON files, one message each, dropped in
// by whatever delivers them. Each file is taken once: read, delivered, then removed, so that a
// crash in between never loses a message; the message's id is written to the inbox's record of
// delivered ids before the file goes, so a message seen again (after a crash, or sent twice)
// is removed without being delivered a second time. A file that is not a usable message is
// renamed to "<name>.bad" and reported, and the game goes on. A symbolic link in place of the
// folder is refused: the inbox removes files, and must do so only inside the data folder.
//
// A message file:
//   {"id": "m-1", "from": "campaign-7", "data": {"link": "https://example.org/event"},
//    "opened": true}
// "from" is required; "id" (a string; the file's name when absent), "data" (an object of
// strings) and "opened" (a bool: the player tapped the notification) are optional.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace sniper {

struct PushMessage {
  // Empty when the file gives none; the inbox then uses the file's name.
  std::string id;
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
  // Delivered ids remembered; the record is cut back to these when it grows to twice as many.
  static constexpr std::size_t kRememberedIds = 256;
  // The record of delivered ids, inside the folder (not a "*.json" file, so never taken).
  static constexpr const char* kDeliveredFile = "delivered.ids";

  using Report = std::function<void(const std::string& line)>;

  explicit PushInbox(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  // Creates the folder when missing and reads the record of delivered ids; false (with `why`)
  // when the folder cannot be used.
  bool prepare(std::string& why);
  // Takes the waiting "*.json" files in name order and hands each message to `deliver`;
  // problems go to `report`.
  void take(const std::function<void(const PushMessage&)>& deliver, const Report& report);

 private:
  bool readFile(const std::filesystem::path& file, std::string& text, std::string& why) const;
  void setAside(const std::filesystem::path& file, const std::string& why, const Report& report);
  void loadDelivered(const Report& report);
  void remember(const std::string& id, const Report& report);

  std::filesystem::path folder_;
  // Read but not removable: never delivered twice.
  std::set<std::string> taken_;
  // The delivered ids, oldest first, and the same as a set.
  std::deque<std::string> deliveredOrder_;
  std::set<std::string> delivered_;
};

}  // namespace sniper
