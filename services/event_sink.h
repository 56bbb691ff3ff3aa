// Where analytics events go. The game's own sink is the event log file; a sink that cannot
// record an event throws AnalyticsError, which the analytics wrapper reports and moves on.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sniper {

class AnalyticsError : public std::runtime_error {
 public:
  explicit AnalyticsError(const std::string& what) : std::runtime_error(what) {}
};

class EventSink {
 public:
  virtual ~EventSink() = default;
  // `seconds`: real seconds since the engine started, so that a headless run with the same
  // seed and input writes the same log.
  virtual void record(double seconds, std::string_view name) = 0;
};

// An append-only file of events, one JSON object per line: {"name":"...","time":12.5}. Events
// are kept on disk while there is no network; each line is written whole or not at all (a
// write cut short by a full disk is taken back), and a line is never rewritten. The file is
// opened on the first event, never through a symbolic link.
class EventLogFile : public EventSink {
 public:
  explicit EventLogFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~EventLogFile() override;
  EventLogFile(const EventLogFile&) = delete;
  EventLogFile& operator=(const EventLogFile&) = delete;

  void record(double seconds, std::string_view name) override;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool startOnNewLine_ = false;
};

struct LoggedEvent {
  double time = 0;
  std::string name;
};

// The events of an event log, in order. A line that is not a whole event (what a crash or a
// full disk left before the log took its writes back) is skipped with one `report` line.
std::vector<LoggedEvent> readEventLog(const std::filesystem::path& path,
                                      const std::function<void(const std::string&)>& report);

}  // namespace sniper
