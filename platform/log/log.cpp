#include "platform/log/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace platform {

char logLevelLetter(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return 'D';
    case LogLevel::Warning: return 'W';
    case LogLevel::Error: return 'E';
  }
  return '?';
}

std::string escapeControl(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\\': out += "\\\\"; continue;
      default: break;
    }
    if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

bool needsEscape(std::string_view text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '\\') return true;
  }
  return false;
}

namespace {

// "2026-12-23T20:51:02.123Z ", the UTC time of now, written into `buf`.
std::string_view utcStamp(char (&buf)[64]) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  ::gmtime_r(&secs, &tm);
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ ", tm.tm_year + 1900,
                        tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                        static_cast<int>(ms));
  return {buf, n > 0 ? std::min(static_cast<std::size_t>(n), sizeof buf - 1) : 0};
}

// Writes "[stamp]L text\n" in one stdio call sequence; returns false when the stream reports
// an error. Adds the bytes written to `bytes` when given.
bool writeLine(std::FILE* stream, LogLevel level, std::string_view text,
               std::string_view stamp = {}, std::uintmax_t* bytes = nullptr) {
  std::string escaped;
  if (needsEscape(text)) {
    escaped = escapeControl(text);
    text = escaped;
  }
  char prefix[2] = {logLevelLetter(level), ' '};
  bool ok = stamp.empty() || std::fwrite(stamp.data(), 1, stamp.size(), stream) == stamp.size();
  ok = ok && std::fwrite(prefix, 1, 2, stream) == 2;
  ok = ok && std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  ok = ok && std::fputc('\n', stream) != EOF;
  ok = std::fflush(stream) == 0 && ok;
  if (bytes) *bytes += stamp.size() + 2 + text.size() + 1;
  return ok;
}

}  // namespace

Log::~Log() { closeFile(); }

void Log::write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  if (capturing_) {
    captureLines_.push_back({level, captureText_.size(), text.size()});
    captureText_ += text;
  }
  if (terminal_) writeLine(stderr, level, text);
  writeToFile(level, text);
}

void Log::fileOnly(std::string_view text) {
  std::lock_guard lock(mutex_);
  writeToFile(LogLevel::Debug, text);
}

// Called with mutex_ held.
void Log::writeToFile(LogLevel level, std::string_view text) {
  if (!file_) return;
  char stampBuffer[64];
  const std::string_view stamp = utcStamp(stampBuffer);
  // A line is at most a few hundred bytes, so measuring it unescaped is close enough for a cap.
  if (fileRegular_ && fileBytes_ > 0 && fileBytes_ + stamp.size() + text.size() + 3 > fileCap_) {
    rotate();
    if (!file_) return;
  }
  if (!writeLine(file_, level, text, stamp, &fileBytes_)) {
    int err = errno;
    std::clearerr(file_);
    reportOnce("log: cannot write " + filePath_.string() + ": " + std::strerror(err));
  }
}

bool Log::setFile(const std::filesystem::path& path, std::uintmax_t capBytes) {
  std::lock_guard lock(mutex_);
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  filePath_ = path;
  fileCap_ = capBytes;
  if (!openFile()) return false;
  if (fileRegular_ && fileBytes_ >= fileCap_) rotate();
  reported_ = false;  // a new file gets its own report of a later write failure
  return file_ != nullptr;
}

// Called with mutex_ held.
bool Log::openFile() {
  // Close on exec, so that a spawned helper (xdg-open) does not inherit the log; never through
  // a symbolic link, which could make the game append to any file the player can write.
  int fd = ::open(filePath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0 && errno == ELOOP) {
    reportOnce("log: " + filePath_.string() + " is a symbolic link; refused to write through it");
    return false;
  }
  file_ = fd < 0 ? nullptr : ::fdopen(fd, "a");
  if (!file_) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    reportOnce("log: cannot open " + filePath_.string() + ": " + std::strerror(err));
    return false;
  }
  std::error_code ec;
  fileRegular_ = std::filesystem::is_regular_file(filePath_, ec);
  fileBytes_ = fileRegular_ ? std::filesystem::file_size(filePath_, ec) : 0;
  if (ec) fileBytes_ = 0;
  return true;
}

// Called with mutex_ held: the full file becomes "<name>.1" and a new one is started.
void Log::rotate() {
  std::fclose(file_);
  file_ = nullptr;
  std::filesystem::path old = filePath_;
  old += ".1";
  std::error_code ec;
  std::filesystem::rename(filePath_, old, ec);
  if (ec) reportOnce("log: cannot rotate " + filePath_.string() + ": " + ec.message());
  if (openFile() && ec)
    fileRegular_ = false;  // cannot rotate: go on growing rather than lose lines
}

void Log::closeFile() {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool Log::hasFile() const {
  std::lock_guard lock(mutex_);
  return file_ != nullptr;
}

void Log::setTerminal(bool on) {
  std::lock_guard lock(mutex_);
  terminal_ = on;
}

void Log::startCapture() {
  std::lock_guard lock(mutex_);
  capturing_ = true;
}

void Log::stopCapture() {
  std::lock_guard lock(mutex_);
  capturing_ = false;
}

std::vector<LogLine> Log::captured() const {
  std::lock_guard lock(mutex_);
  std::vector<LogLine> lines;
  lines.reserve(captureLines_.size());
  for (const CapturedLine& line : captureLines_)
    lines.push_back({line.level, captureText_.substr(line.start, line.size)});
  return lines;
}

void Log::clearCapture() {
  std::lock_guard lock(mutex_);
  captureLines_.clear();
  captureText_.clear();
}

bool Log::capturedContains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  const std::string_view text = captureText_;
  for (const CapturedLine& line : captureLines_) {
    if (text.substr(line.start, line.size).find(fragment) != std::string_view::npos) return true;
  }
  return false;
}

// Called with mutex_ held. A problem with the log file must never stop the game, and must not
// flood the terminal either: it is said once per Log.
void Log::reportOnce(const std::string& message) {
  if (reported_) return;
  reported_ = true;
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
}

}  // namespace platform
