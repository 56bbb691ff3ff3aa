// The engine log: one line per call, sent to any of a file, the terminal and a capture buffer.
//
// The capture buffer keeps the exact text of every line (tests assert exact debug lines), all of
// them end to end in one buffer that keeps its room when emptied, so that capturing a line
// allocates nothing once the buffer has grown to a frame's worth of lines. The
// file and the terminal get the same text behind a level letter ("D ", "W ", "E "), with control
// characters escaped so that one call is always one line there; the file also puts the UTC time
// in front of each line ("2026-12-23T20:51:02.123Z D text"), so that lines of separate runs and
// a report from a player can be placed in time.
//
// The file is capped: when a line would take it past its size limit it becomes "<name>.1"
// (replacing an older one) and a fresh file starts, so the log never fills the disk and keeps
// the latest lines of two files at most.
//
// A file is written a line at a time, or in blocks (the game's own log: a run of a mission then
// costs the disk a write or two instead of one per line). A block goes to the file when it is
// full, when an error is logged, when its oldest line is half a second old (at the next line or
// flushIfDue()), when the file is closed, and when the process dies of a crash (a bad access, an
// abort, a failed check) or of a hang-up or quit signal: a fatal signal handler writes what the
// blocks hold back before the process goes, so a crash loses none of the lines that led to it.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Warning, Error };

// The letter that prefixes a line of the given level in the file and on the terminal.
char logLevelLetter(LogLevel level);

struct LogLine {
  LogLevel level = LogLevel::Debug;
  std::string text;

  bool operator==(const LogLine&) const = default;
};

// `text` with every control character and byte 0x7F written as an escape (\n, \t, \r, \\,
// \xNN), so that it is safe to show on one line. Printable bytes, including UTF-8, are kept.
std::string escapeControl(std::string_view text);
// True when escapeControl would change `text`.
bool needsEscape(std::string_view text);

// "2026-12-23T20:51:02.123Z ", the stamp of a file line made `msSinceEpoch` after 1970 (UTC),
// written into `out`; returns its length.
std::size_t writeUtcStamp(std::int64_t msSinceEpoch, char (&out)[32]);

namespace log_detail {
struct FileBlock;
}

// How a log file is written: each line as it comes, or lines gathered into blocks (see above).
enum class LogFileWrites { EachLine, InBlocks };

class Log {
 public:
  Log();
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void debug(std::string_view text) { write(LogLevel::Debug, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  static constexpr std::uintmax_t kDefaultFileCap = 1024 * 1024;
  // A block's room, and the age at which its oldest line is due on disk.
  static constexpr std::size_t kBlockBytes = 16 * 1024;
  static constexpr std::chrono::milliseconds kBlockAge{500};

  // Appends every later line to `path` (created when missing). Returns false when the file
  // cannot be opened: that is reported once on stderr, and the log goes on without a file.
  // Written EachLine, every line is on disk as soon as the call returns; InBlocks, as above.
  bool setFile(const std::filesystem::path& path, std::uintmax_t capBytes = kDefaultFileCap,
               LogFileWrites writes = LogFileWrites::EachLine);
  // Writes what the file's block holds back; flushIfDue() only once its oldest line is
  // kBlockAge old (cheap enough to call every frame).
  void flush();
  void flushIfDue();
  // Writes the blocks of every log of the process, without a lock or an allocation: for a
  // signal handler about to let the process die.
  static void flushAllAtExit() noexcept;
  // Writes one line to the file only (not the capture, not the terminal): the marks of a run's
  // start, which would otherwise show in every headless run's output.
  void fileOnly(std::string_view text);
  void closeFile();
  bool hasFile() const;

  // Echoes every line to stderr.
  void setTerminal(bool on);

  // The capture sink, for tests: keeps every line from startCapture() on.
  void startCapture();
  void stopCapture();
  std::vector<LogLine> captured() const;
  void clearCapture();
  // Calls fn(LogLevel, std::string_view text) for each captured line in order and empties the
  // capture, in one step, so that a line another thread logs meanwhile is kept for the next
  // call. The views last only for the call; fn must not write to this log.
  template <class F>
  void drainCapture(F&& fn) {
    std::lock_guard lock(mutex_);
    const std::string_view text = captureText_;
    for (const CapturedLine& line : captureLines_)
      fn(line.level, text.substr(line.start, line.size));
    captureLines_.clear();
    captureText_.clear();
  }
  // True when a captured line of any level holds `fragment`.
  bool capturedContains(std::string_view fragment) const;

  // Lines this thread writes from holdLines() on are kept aside, for work that may be thrown
  // away and done again (a scene load's quick first attempt): keepHeldLines() writes them in
  // order, dropHeldLines() forgets them; either ends the hold. Holds nest: an inner hold's kept
  // lines stay held for the outer one, its dropped lines go. One thread holds at a time; other
  // threads write as ever.
  void holdLines();
  void keepHeldLines();
  void dropHeldLines();
  // A hold for a scope: its lines are dropped unless keep() was called, also when the work
  // throws, so that a failed attempt never leaves the log holding.
  class HeldLines {
   public:
    explicit HeldLines(Log& log) : log_(log) { log_.holdLines(); }
    ~HeldLines() {
      if (!ended_) log_.dropHeldLines();
    }
    HeldLines(const HeldLines&) = delete;
    HeldLines& operator=(const HeldLines&) = delete;
    void keep() {
      ended_ = true;
      log_.keepHeldLines();
    }

   private:
    Log& log_;
    bool ended_ = false;
  };

 private:
  struct CapturedLine {
    LogLevel level;
    std::size_t start, size;  // in captureText_
  };

  void reportOnce(const std::string& message);
  void writeToFile(LogLevel level, std::string_view text);
  bool openFile();
  void rotate();
  void closeFd();
  void writeBlock();
  bool writeAll(std::string_view bytes);
  void append(std::string_view stamp, LogLevel level, std::string_view text);

  mutable std::mutex mutex_;
  int fd_ = -1;
  LogFileWrites writes_ = LogFileWrites::EachLine;
  std::unique_ptr<log_detail::FileBlock>
      block_;  // made with the first file; its lines are not on disk yet
  std::filesystem::path filePath_;
  std::uintmax_t fileCap_ = kDefaultFileCap;
  std::uintmax_t fileBytes_ = 0;
  bool fileRegular_ = false;  // a device such as /dev/full is never rotated
  bool terminal_ = false;
  bool capturing_ = false;
  bool reported_ = false;
  std::string captureText_;
  std::vector<CapturedLine> captureLines_;
  // Where each open hold began in held_, outermost first; empty when nothing is held.
  std::vector<std::size_t> holdMarks_;
  std::thread::id holder_;
  std::vector<std::pair<LogLevel, std::string>> held_;
};

}  // namespace platform
