// Where analytics events go. The game's own sink is the event log file; a sink that cannot
// record an event throws AnalyticsError, which the analytics wrapper reports and moves on.
#pragma once

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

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
// are kept on disk while there is no network; each line is flushed as it is written, and a
// line is never rewritten. The file is opened on the first event.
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
  std::FILE* file_ = nullptr;
};

}  // namespace sniper
