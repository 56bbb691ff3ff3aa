#include "services/event_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

namespace sniper {

namespace {

std::string failure(const char* what, const std::filesystem::path& path, int error) {
  return std::string(what) + " the event log " + path.string() + ": " + std::strerror(error);
}

// Writes all of `text` at the end of the file, or leaves the file as long as it was.
bool appendWhole(int fd, const std::string& text, int& error) {
  off_t before = ::lseek(fd, 0, SEEK_END);
  if (before < 0) {
    error = errno;
    return false;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      // A torn line would glue the next event onto it: cut back to the last whole line.
      if (done > 0 && ::ftruncate(fd, before) != 0) {
        // Not even that: end the torn line so that the next one starts on a line of its own.
        (void)::write(fd, "\n", 1);
      }
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A file left by a crash in the middle of a line ends without a newline; the next event then
// starts on a new line instead of completing the broken one.
bool endsMidLine(int fd) {
  off_t size = ::lseek(fd, 0, SEEK_END);
  if (size <= 0) return false;
  char last = '\n';
  return ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

}  // namespace

EventLogFile::~EventLogFile() {
  if (fd_ >= 0) ::close(fd_);
}

void EventLogFile::record(double seconds, std::string_view name) {
  if (path_.empty()) throw AnalyticsError("there is no data folder for the event log");
  if (fd_ < 0) {
    // Never through a link: the data folder's files stay inside it. Read access is for the
    // look at the last byte (see endsMidLine).
    fd_ = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
      int error = errno;
      if (error == ELOOP)
        throw AnalyticsError("the event log " + path_.string() +
                             " is a symbolic link; refused to write through it");
      throw AnalyticsError(failure("cannot open", path_, error));
    }
    startOnNewLine_ = endsMidLine(fd_);
  }
  nlohmann::json line = {{"time", seconds}, {"name", std::string(name)}};
  // A name that is not valid UTF-8 is kept with replacement characters rather than lost.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (startOnNewLine_) text.insert(text.begin(), '\n');
  int error = 0;
  if (!appendWhole(fd_, text, error))
    throw AnalyticsError(failure("cannot write to", path_, error));
  startOnNewLine_ = false;
}

std::vector<LoggedEvent> readEventLog(const std::filesystem::path& path,
                                      const std::function<void(const std::string&)>& report) {
  std::vector<LoggedEvent> events;
  std::ifstream in(path, std::ios::binary);
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    ++number;
    if (text.empty()) continue;
    nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    auto name = line.is_object() ? line.find("name") : line.end();
    auto time = line.is_object() ? line.find("time") : line.end();
    if (line.is_discarded() || !line.is_object() || name == line.end() || !name->is_string() ||
        time == line.end() || !time->is_number()) {
      report("Event log " + path.string() + ": line " + std::to_string(number) +
             " is not a whole event; skipped");
      continue;
    }
    events.push_back(LoggedEvent{time->get<double>(), name->get<std::string>()});
  }
  return events;
}

}  // namespace sniper
