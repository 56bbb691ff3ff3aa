// Opening web links (store page, credits, privacy policy) in the user's browser.
//
// Only plain http and https URLs with a host are opened. The URL is handed to xdg-open as one
// argument of posix_spawnp, so no shell ever sees it; on top of that, everything a shell or a
// terminal would treat specially and that has no place in a URL is refused: control characters,
// whitespace, quotes, backticks, '<' '>', '\', '^', '{' '}', '|', bytes above 0x7f (percent-encode
// them) and a leading '-'. Characters that URLs use ('&', ';', '$', '(', ')', '!', '*', ...)
// are kept byte for byte.
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log;

// True when `url` is one UrlOpener opens; otherwise `why` (when given) names the problem.
bool isSafeUrl(std::string_view url, std::string* why = nullptr);

enum class UrlMode {
  Record,  // only remember accepted URLs (headless runs and tests)
  System,  // spawn xdg-open
};

class UrlOpener {
 public:
  explicit UrlOpener(Log& log, UrlMode mode = UrlMode::Record) : log_(log), mode_(mode) {}
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // Opens `url` when it is safe (see isSafeUrl); a refused URL is logged with its problem.
  // Returns whether the URL was recorded or xdg-open was started.
  bool open(std::string_view url);

  UrlMode mode() const { return mode_; }
  void setMode(UrlMode mode) { mode_ = mode; }

  // The accepted URLs, in order, exactly as given (Record mode).
  const std::vector<std::string>& recorded() const { return recorded_; }
  void clearRecorded() { recorded_.clear(); }

  // Reaps the xdg-open processes that have exited, without waiting; open() does this too.
  void reapChildren();
  // The xdg-open processes started and not reaped yet.
  std::size_t runningChildren() const { return children_.size(); }

 private:
  bool spawn(const std::string& url);

  Log& log_;
  UrlMode mode_;
  std::vector<std::string> recorded_;
  std::vector<pid_t> children_;
};

}  // namespace platform
