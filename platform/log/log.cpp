#include "platform/log/log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>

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

std::size_t writeUtcStamp(std::int64_t ms, char (&out)[32]) {
  using namespace std::chrono;
  // The calendar types are plain arithmetic: a stamp needs neither the time zone files nor the
  // C library's time lock.
  const sys_time<milliseconds> time{milliseconds{ms}};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  const int n = std::snprintf(
      out, sizeof out, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ ", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
      static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return n > 0 ? std::min(static_cast<std::size_t>(n), sizeof out - 1) : 0;
}

namespace {

// The stamp of now, in `buf`.
std::string_view utcStamp(char (&buf)[32]) {
  using namespace std::chrono;
  const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return {buf, writeUtcStamp(now, buf)};
}

// Writes "L text\n" to the terminal in one stdio call sequence.
void writeTerminalLine(LogLevel level, std::string_view text) {
  std::string escaped;
  if (needsEscape(text)) {
    escaped = escapeControl(text);
    text = escaped;
  }
  char prefix[2] = {logLevelLetter(level), ' '};
  std::fwrite(prefix, 1, 2, stderr);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// Writes all of `bytes` to `fd`; a signal handler may call it.
bool writeFd(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// The lines of a file written in blocks that are not on disk yet. The fatal signal handler
// reads `fd` and `used` with no lock, so a line is counted only once all its bytes are in.
namespace log_detail {
struct FileBlock {
  std::atomic<int> fd{-1};
  std::atomic<std::size_t> used{0};
  std::chrono::steady_clock::time_point oldest;
  char bytes[Log::kBlockBytes];
};
}  // namespace log_detail

namespace {

// The blocks the fatal signal handler writes out: a fixed table of slots, so that it needs no
// lock. A log beyond the table's room simply writes its file a line at a time.
constexpr int kBlockSlots = 16;
std::atomic<log_detail::FileBlock*> gBlocks[kBlockSlots];

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGHUP, SIGQUIT};
struct sigaction gBeforeUs[std::size(kFatalSignals)];

void onFatalSignal(int signal, siginfo_t* info, void*) {
  Log::flushAllAtExit();
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == signal) ::sigaction(signal, &gBeforeUs[i], nullptr);
  // A fault of the program's own code happens again when the handler returns, now with the
  // action it had before (a sanitizer's report, a core dump); anything sent is sent again.
  const bool fault = signal != SIGABRT && signal != SIGHUP && signal != SIGQUIT &&
                     info != nullptr && info->si_code > 0;
  if (!fault) ::raise(signal);
}

void catchFatalSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
      ::sigaction(kFatalSignals[i], nullptr, &gBeforeUs[i]);
      // An ignored signal kills nothing; a handler already there gets the signal after us.
      if (!(gBeforeUs[i].sa_flags & SA_SIGINFO) && gBeforeUs[i].sa_handler == SIG_IGN) continue;
      struct sigaction action = {};
      action.sa_sigaction = onFatalSignal;
      action.sa_flags = SA_SIGINFO | SA_ONSTACK;
      sigemptyset(&action.sa_mask);
      ::sigaction(kFatalSignals[i], &action, nullptr);
    }
  });
}

bool enlist(log_detail::FileBlock* block) {
  for (std::atomic<log_detail::FileBlock*>& slot : gBlocks) {
    log_detail::FileBlock* empty = nullptr;
    if (slot.compare_exchange_strong(empty, block)) return true;
  }
  return false;
}

void delist(log_detail::FileBlock* block) {
  for (std::atomic<log_detail::FileBlock*>& slot : gBlocks) {
    log_detail::FileBlock* mine = block;
    slot.compare_exchange_strong(mine, nullptr);
  }
}

}  // namespace

Log::Log() = default;

Log::~Log() {
  closeFile();
  if (block_) delist(block_.get());
}

void Log::flushAllAtExit() noexcept {
  for (std::atomic<log_detail::FileBlock*>& slot : gBlocks) {
    log_detail::FileBlock* block = slot.load(std::memory_order_acquire);
    if (!block) continue;
    const int fd = block->fd.load(std::memory_order_acquire);
    const std::size_t used = block->used.exchange(0, std::memory_order_acq_rel);
    if (fd >= 0 && used > 0) writeFd(fd, block->bytes, used);
  }
}

void Log::write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  if (!holdMarks_.empty() && std::this_thread::get_id() == holder_) {
    held_.emplace_back(level, std::string(text));
    return;
  }
  if (capturing_) {
    captureLines_.push_back({level, captureText_.size(), text.size()});
    captureText_ += text;
  }
  if (terminal_) writeTerminalLine(level, text);
  writeToFile(level, text);
}

void Log::holdLines() {
  std::lock_guard lock(mutex_);
  if (holdMarks_.empty()) holder_ = std::this_thread::get_id();
  holdMarks_.push_back(held_.size());
}

void Log::keepHeldLines() {
  std::vector<std::pair<LogLevel, std::string>> lines;
  {
    std::lock_guard lock(mutex_);
    if (holdMarks_.empty()) return;
    holdMarks_.pop_back();
    if (!holdMarks_.empty()) return;
    lines.swap(held_);
  }
  for (const auto& [level, text] : lines) write(level, text);
}

void Log::dropHeldLines() {
  std::lock_guard lock(mutex_);
  if (holdMarks_.empty()) return;
  held_.resize(holdMarks_.back());
  holdMarks_.pop_back();
}

void Log::fileOnly(std::string_view text) {
  std::lock_guard lock(mutex_);
  writeToFile(LogLevel::Debug, text);
}

// Called with mutex_ held.
void Log::writeToFile(LogLevel level, std::string_view text) {
  if (fd_ < 0) return;
  char stampBuffer[32];
  const std::string_view stamp = utcStamp(stampBuffer);
  // A line is at most a few hundred bytes, so measuring it unescaped is close enough for a cap.
  if (fileRegular_ && fileBytes_ > 0 && fileBytes_ + stamp.size() + text.size() + 3 > fileCap_) {
    rotate();
    if (fd_ < 0) return;
  }
  append(stamp, level, text);
  const bool due = writes_ == LogFileWrites::EachLine || level == LogLevel::Error ||
                   std::chrono::steady_clock::now() - block_->oldest >= kBlockAge;
  if (due) writeBlock();
}

// Called with mutex_ held: "stamp L text\n" at the end of the block, which is written first
// when the line does not fit; a line longer than a whole block goes to the file on its own.
void Log::append(std::string_view stamp, LogLevel level, std::string_view text) {
  std::string escaped;
  if (needsEscape(text)) {
    escaped = escapeControl(text);
    text = escaped;
  }
  const char prefix[2] = {logLevelLetter(level), ' '};
  const std::size_t size = stamp.size() + 2 + text.size() + 1;
  fileBytes_ += size;
  std::size_t used = block_->used.load(std::memory_order_relaxed);
  if (used + size > kBlockBytes) {
    writeBlock();
    used = 0;
  }
  if (size > kBlockBytes) {
    std::string line;
    line.reserve(size);
    line.append(stamp).append(prefix, 2).append(text).push_back('\n');
    writeAll(line);
    return;
  }
  if (used == 0) block_->oldest = std::chrono::steady_clock::now();
  char* at = block_->bytes + used;
  at = std::copy(stamp.begin(), stamp.end(), at);
  at = std::copy(prefix, prefix + 2, at);
  at = std::copy(text.begin(), text.end(), at);
  *at = '\n';
  block_->used.store(used + size, std::memory_order_release);
}

// Called with mutex_ held.
void Log::writeBlock() {
  if (!block_) return;
  const std::size_t used = block_->used.load(std::memory_order_acquire);
  if (used == 0) return;
  writeAll({block_->bytes, used});
  block_->used.store(0, std::memory_order_release);
}

// Called with mutex_ held. A failed write loses its lines; it is said once.
bool Log::writeAll(std::string_view bytes) {
  if (fd_ >= 0 && writeFd(fd_, bytes.data(), bytes.size())) return true;
  const int err = errno;
  reportOnce("log: cannot write " + filePath_.string() + ": " + std::strerror(err));
  return false;
}

void Log::flush() {
  std::lock_guard lock(mutex_);
  writeBlock();
}

void Log::flushIfDue() {
  std::lock_guard lock(mutex_);
  if (block_ && block_->used.load(std::memory_order_relaxed) > 0 &&
      std::chrono::steady_clock::now() - block_->oldest >= kBlockAge)
    writeBlock();
}

bool Log::setFile(const std::filesystem::path& path, std::uintmax_t capBytes,
                  LogFileWrites writes) {
  std::lock_guard lock(mutex_);
  closeFd();
  filePath_ = path;
  fileCap_ = capBytes;
  if (!block_) block_ = std::make_unique<log_detail::FileBlock>();
  delist(block_.get());
  writes_ = writes;
  if (writes == LogFileWrites::InBlocks && !enlist(block_.get())) writes_ = LogFileWrites::EachLine;
  if (writes_ == LogFileWrites::InBlocks) catchFatalSignals();
  if (!openFile()) return false;
  if (fileRegular_ && fileBytes_ >= fileCap_) rotate();
  reported_ = false;  // a new file gets its own report of a later write failure
  return fd_ >= 0;
}

// Called with mutex_ held.
bool Log::openFile() {
  // Close on exec, so that a spawned helper (xdg-open) does not inherit the log; never through
  // a symbolic link, which could make the game append to any file the player can write.
  fd_ = ::open(filePath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd_ < 0) {
    const int err = errno;
    if (err == ELOOP)
      reportOnce("log: " + filePath_.string() + " is a symbolic link; refused to write through it");
    else reportOnce("log: cannot open " + filePath_.string() + ": " + std::strerror(err));
    return false;
  }
  struct stat info = {};
  // A folder opens for reading only, so it never gets this far; a device is never rotated.
  fileRegular_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
  fileBytes_ = fileRegular_ ? static_cast<std::uintmax_t>(info.st_size) : 0;
  // A pipe or a terminal shows each line as it comes.
  if (!fileRegular_) writes_ = LogFileWrites::EachLine;
  block_->fd.store(fd_, std::memory_order_release);
  return true;
}

// Called with mutex_ held: what the block holds back ends the full file, which becomes
// "<name>.1"; a new one is started.
void Log::rotate() {
  closeFd();
  std::filesystem::path old = filePath_;
  old += ".1";
  std::error_code ec;
  std::filesystem::rename(filePath_, old, ec);
  if (ec) reportOnce("log: cannot rotate " + filePath_.string() + ": " + ec.message());
  if (openFile() && ec)
    fileRegular_ = false;  // cannot rotate: go on growing rather than lose lines
}

// Called with mutex_ held.
void Log::closeFd() {
  if (fd_ < 0) return;
  writeBlock();
  block_->fd.store(-1, std::memory_order_release);
  ::close(fd_);
  fd_ = -1;
}

void Log::closeFile() {
  std::lock_guard lock(mutex_);
  closeFd();
}

bool Log::hasFile() const {
  std::lock_guard lock(mutex_);
  return fd_ >= 0;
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
