// The persistent preference store: int and string values by key, kept in memory and saved to
// one small file in the data folder.
//
// The file ("prefs.json") is a JSON document with a format name, a version, the values (keys in
// order, so files are stable) and a CRC-32 of the values. Saving is durable and atomic: the text
// goes to a temporary file in the same folder, which is written, fsynced and renamed over the
// file, and then the folder is fsynced. The file it replaces is kept as the backup
// ("prefs.json.bak"), so a killed process or a torn disk leaves the new file, the old one, or
// the backup, and never a broken file in their place.
//
// load() tries the file, then the backup, then starts from defaults. A file that cannot be read
// or does not check out (truncated, bit-flipped, all NUL, empty, an unknown version) is moved
// aside as "prefs.json.corrupt-<n>" with a fresh n, and the log says so.
//
// Keys and strings are stored byte for byte; what cannot be (a NUL byte, text that is not UTF-8)
// is refused with a log line. Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Log;

// Where load() found the values.
enum class PrefSource { Defaults, File, Backup };

class PrefStore {
 public:
  // For tests: called with the name of each step of a save ("open", "write", "fsync", "close",
  // "link", "backup", "rename", "dirsync"); returning true makes that step fail with EIO.
  using FaultHook = std::function<bool(std::string_view step)>;

  PrefStore(std::filesystem::path folder, Log& log, std::string fileName = "prefs.json");
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Replaces the values in memory with the saved ones. Call once, before any write.
  PrefSource load();

  int getInt(std::string_view key, int def = 0) const;
  void setInt(std::string_view key, int value);
  std::string getString(std::string_view key, std::string_view def = "") const;
  void setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();
  std::size_t size() const { return values_.size(); }

  struct Entry {
    std::string key;
    bool isString = false;
    int intValue = 0;
    std::string stringValue;
  };
  // Every stored value, in key order (a replay starts from them, a state hash covers them).
  std::vector<Entry> entries() const;

  // Saves the values when anything changed since the last good save. Returns false when the
  // save failed; that is logged, and the store stays dirty so that the next flush retries.
  bool flush();
  bool dirty() const { return dirty_; }
  // From now on the values change in memory only and flush() writes nothing: for a copy of the
  // game that shares its data folder with another one that is running.
  void disableSaving() { savingDisabled_ = true; }
  bool savingDisabled() const { return savingDisabled_; }

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path backupPath() const;

  void setFaultHook(FaultHook hook) { faultHook_ = std::move(hook); }

 private:
  using Value = std::variant<int, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  struct Failure {
    std::string step;
    int error = 0;
  };

  bool checkKey(std::string_view key) const;
  void set(std::string_view key, Value value);
  // Reads and checks one file; `values` is filled when it returns true. `missing` tells a file
  // that is not there from one that is broken (`why`).
  bool readFile(const std::filesystem::path& file, Values& values, bool& missing,
                std::string& why) const;
  void moveAside(const std::filesystem::path& file, const std::string& why);
  bool save(const std::string& text, Failure& failure);
  void rotateBackup();
  bool fault(std::string_view step) const;

  std::filesystem::path folder_;
  std::filesystem::path path_;
  Log& log_;
  Values values_;
  FaultHook faultHook_;
  bool dirty_ = false;
  bool savingDisabled_ = false;
  // The file on disk is one this store loaded or wrote, so it may become the backup.
  bool mainGood_ = false;
  bool backupWarned_ = false;
  int failedSaves_ = 0;  // in a row
  int repeats_ = 0;      // of lastFailure_, in a row
  std::string lastFailure_;
};

}  // namespace platform
