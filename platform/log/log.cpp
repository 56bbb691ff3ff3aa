#include "platform/log/log.h"

#include <cerrno>
#include <cstring>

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

namespace {

bool needsEscape(std::string_view text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '\\') return true;
  }
  return false;
}

// Writes "L text\n" in one stdio call sequence; returns false when the stream reports an error.
bool writeLine(std::FILE* stream, LogLevel level, std::string_view text) {
  std::string escaped;
  if (needsEscape(text)) {
    escaped = escapeControl(text);
    text = escaped;
  }
  char prefix[2] = {logLevelLetter(level), ' '};
  bool ok = std::fwrite(prefix, 1, 2, stream) == 2;
  ok = ok && std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  ok = ok && std::fputc('\n', stream) != EOF;
  ok = std::fflush(stream) == 0 && ok;
  return ok;
}

}  // namespace

Log::~Log() { closeFile(); }

void Log::write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  if (capturing_) captured_.push_back(LogLine{level, std::string(text)});
  if (terminal_) writeLine(stderr, level, text);
  if (file_ && !writeLine(file_, level, text)) {
    int err = errno;
    std::clearerr(file_);
    reportOnce("log: cannot write " + filePath_.string() + ": " + std::strerror(err));
  }
}

bool Log::setFile(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  filePath_ = path;
  // "e": close on exec, so that a spawned helper (xdg-open) does not inherit the log.
  file_ = std::fopen(path.c_str(), "ae");
  if (!file_) {
    reportOnce("log: cannot open " + path.string() + ": " + std::strerror(errno));
    return false;
  }
  reported_ = false;  // a new file gets its own report of a later write failure
  return true;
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
  return captured_;
}

void Log::clearCapture() {
  std::lock_guard lock(mutex_);
  captured_.clear();
}

bool Log::capturedContains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const LogLine& line : captured_) {
    if (line.text.find(fragment) != std::string::npos) return true;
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
