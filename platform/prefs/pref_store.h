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
// is refused with a log line. Main thread only: the store's own writer thread sees nothing but
// its copies of the values.
//
// A frame does not wait for the disk: startFlush() hands a copy of the values to the writer
// thread, which serialises and saves them as flush() does, one save at a time and in order (a
// copy handed while a save runs waits for it; a newer copy replaces one that has not started,
// since it holds everything the older one did). What the writer reports (a failure, a lost
// backup) is logged by the main thread the next time it hands a copy or waits, and a failed save
// makes the store dirty again so that the next hand-off retries it. flush(), waitForWriter()
// and the destructor wait for the writer, so nothing handed to it is lost at quit. The writer is
// one thread, started by the first hand-off and woken by each later one, so a frame never pays
// for making a thread but once. Where no thread can be made (resource limits), the hand-off
// saves on the caller's thread as flush() does, and tries again to start the writer next time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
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
  // "thread" is asked before the writer thread is made: true makes that fail as the system
  // would when out of threads.
  using FaultHook = std::function<bool(std::string_view step)>;

  PrefStore(std::filesystem::path folder, Log& log, std::string fileName = "prefs.json");
  ~PrefStore();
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

  // Saves the values when anything changed since the last good save, after whatever the writer
  // still has. Returns false when the save failed; that is logged, and the store stays dirty so
  // that the next flush retries.
  bool flush();
  // Hands a copy of the values to the writer when anything changed, and returns at once.
  void startFlush();
  // Blocks until everything handed to the writer is on disk (or has failed, which is logged).
  // Returns false when the last save failed.
  bool waitForWriter();
  // A copy handed to the writer is not yet saved.
  bool writing() const;
  bool dirty() const { return dirty_; }
  // From now on the values change in memory only and flush() writes nothing: for a copy of the
  // game that shares its data folder with another one that is running.
  void disableSaving() { savingDisabled_ = true; }

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path backupPath() const;

  // Called on the writer thread too: the hook must be safe to call from there.
  void setFaultHook(FaultHook hook);

 private:
  using Value = std::variant<int, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  struct Failure {
    std::string step;
    int error = 0;
  };
  // What one save reports back to the main thread.
  struct Outcome {
    bool ok = false;
    Failure failure;
    std::string backupWarning;
  };

  bool checkKey(std::string_view key) const;
  void set(std::string_view key, Value value);
  // Whether there is a change to save (none while saving is off), marking it taken.
  bool takeDirty();
  // Reads and checks one file; `values` is filled when it returns true. `missing` tells a file
  // that is not there from one that is broken (`why`).
  bool readFile(const std::filesystem::path& file, Values& values, bool& missing,
                std::string& why) const;
  void moveAside(const std::filesystem::path& file, const std::string& why);
  // Serialises and saves `values`; the part of a flush that touches no state of the main thread
  // but the save's own (mainGood_, backupWarned_, faultHook_, which only one save at a time uses).
  Outcome write(const Values& values);
  bool save(const std::string& text, Outcome& outcome);
  void rotateBackup(Outcome& outcome);
  bool fault(std::string_view step) const;
  // Logs a save's outcome; returns whether it saved.
  bool report(const Outcome& outcome);
  // Makes the writer thread; false (logged once) when the system cannot.
  bool startWriter();
  void runWriter();
  // The outcomes the writer has finished, logged in order; waits for all handed copies first
  // when `wait`.
  bool collect(bool wait);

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

  // Shared with the writer thread, under writerMutex_.
  mutable std::mutex writerMutex_;
  std::condition_variable writerWake_;
  std::condition_variable writerDone_;
  std::optional<Values> handed_;  // the copy waiting for the writer
  bool saving_ = false;           // the writer is saving a copy
  bool stopWriter_ = false;
  std::vector<Outcome> finished_;
  // Main thread only: joinable once the thread exists, from the first hand-off to the end.
  std::thread writer_;
  bool writerWarned_ = false;
};

}  // namespace platform
