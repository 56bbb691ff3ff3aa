#include "services/event_sink.h"

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

namespace sniper {

namespace {

std::string failure(const char* what, const std::filesystem::path& path, int error) {
  return std::string(what) + " the event log " + path.string() + ": " + std::strerror(error);
}

}  // namespace

EventLogFile::~EventLogFile() {
  if (file_) std::fclose(file_);
}

void EventLogFile::record(double seconds, std::string_view name) {
  if (path_.empty()) throw AnalyticsError("there is no data folder for the event log");
  if (!file_) {
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) throw AnalyticsError(failure("cannot open", path_, errno));
  }
  nlohmann::json line = {{"time", seconds}, {"name", std::string(name)}};
  // A name that is not valid UTF-8 is kept with replacement characters rather than lost.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    int error = errno;
    std::clearerr(file_);
    throw AnalyticsError(failure("cannot write to", path_, error));
  }
}

}  // namespace sniper
