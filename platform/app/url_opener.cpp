/*
 * Checks a web link, then records it or hands it to xdg-open in a child process. open() first
 * collects finished children, then runs isSafeUrl(), which goes through the characters, the scheme
 * and, in checkAuthority(), the host and port; the first problem met is the one logged. In System
 * mode spawn() adds the new pid to children_, where it stays until reapChildren() finds that
 * process gone. Reaping does not wait, not even in the destructor, so opening a link does not hold
 * up the game until the browser is done.
 */
#include "platform/app/url_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/log/log.h"

extern char** environ;

namespace platform {

namespace {

constexpr std::size_t kMaxUrlLength = 2048;
constexpr std::size_t kMaxLoggedLength = 200;

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Why the character at the front of a URL cannot appear in one, or nullptr when it can.
const char* refusedCharacter(char c) {
  // Where char is signed, bytes from 0x80 up are negative; without the cast they would count as
  // below 0x20 and be reported as control characters.
  auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7f) return "contains a control character";
  if (c == ' ') return "contains whitespace";
  if (byte >= 0x80) return "contains a non-ASCII byte (percent-encode it)";
  switch (c) {
    case '"': return "contains a double quote";
    case '\'': return "contains a single quote";
    case '`': return "contains a backtick";
    case '<': return "contains '<'";
    case '>': return "contains '>'";
    case '\\': return "contains a backslash";
    case '^': return "contains '^'";
    case '{': return "contains '{'";
    case '}': return "contains '}'";
    case '|': return "contains '|'";
    default: return nullptr;
  }
}

// Always returns false, so a check can store its reason and fail in one statement.
bool refuse(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

// Checks "host", "host:port", "[v6]" or "[v6]:port".
bool checkAuthority(std::string_view authority, std::string* why) {
  if (authority.empty()) return refuse(why, "has no host");
  // In "a@b" the host is "b", though the text opens with "a". Testing this before the split at ':'
  // lets "user:80@host" be reported as user info, not as a malformed port.
  if (authority.find('@') != std::string_view::npos) return refuse(why, "contains user info");
  std::string_view host = authority;
  std::string_view port;
  bool hasPort = false;
  // An IPv6 host has colons of its own, so the brackets mark where it ends: "[::1]:80" gives the
  // host "::1" and the rest ":80".
  if (authority.front() == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return refuse(why, "has a malformed IPv6 host");
    host = authority.substr(1, close - 1);
    std::string_view rest = authority.substr(close + 1);
    if (host.empty()) return refuse(why, "has no host");
    for (char c : host) {
      if (!isHex(c) && c != ':' && c != '.') return refuse(why, "has a malformed IPv6 host");
    }
    if (!rest.empty()) {
      if (rest.front() != ':') return refuse(why, "has a malformed host");
      port = rest.substr(1);
      hasPort = true;
    }
  } else {
    // The split is at the first colon, so a second one lands in the port and fails the digit test:
    // "a:1:2" gives the port "1:2".
    std::size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
      hasPort = true;
    }
    if (host.empty()) return refuse(why, "has no host");
    for (char c : host) {
      if (!isAlnum(c) && c != '.' && c != '-' && c != '_' && c != '~') {
        return refuse(why, "has a malformed host");
      }
    }
  }
  if (hasPort) {
    // Five digits at most keep the value within 99999, so it cannot overflow before the range
    // test. A bare "host:" is refused here too.
    if (port.empty() || port.size() > 5) return refuse(why, "has a malformed port");
    long value = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return refuse(why, "has a malformed port");
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return refuse(why, "has a malformed port");
  }
  return true;
}

}  // namespace

bool isSafeUrl(std::string_view url, std::string* why) {
  if (url.empty()) return refuse(why, "is empty");
  if (url.size() > kMaxUrlLength) {
    return refuse(why, "is longer than " + std::to_string(kMaxUrlLength) + " characters");
  }
  if (url.front() == '-') return refuse(why, "starts with '-'");
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (const char* problem = refusedCharacter(url[i])) return refuse(why, problem);
    // The size test comes first, so the two characters after '%' are read only when they exist: in
    // "a%2" the '%' is at 1 and 1 + 2 reaches the size 3, which refuses it.
    if (url[i] == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2]))) {
      return refuse(why, "has a malformed percent escape");
    }
  }
  std::size_t colon = url.find(':');
  // Without a colon the scheme is empty. A colon further on does not make one either: "a/b:c"
  // yields "a/b", and the '/' fails the test below.
  std::string_view scheme = url.substr(0, colon == std::string_view::npos ? 0 : colon);
  bool schemeChars = !scheme.empty();
  for (char c : scheme) {
    if (!isAlnum(c) && c != '+' && c != '-' && c != '.') schemeChars = false;
  }
  if (colon == std::string_view::npos || !schemeChars) return refuse(why, "has no scheme");
  if (!equalsNoCase(scheme, "http") && !equalsNoCase(scheme, "https")) {
    return refuse(why,
                  "has the scheme '" + std::string(scheme) + "' (only http and https are opened)");
  }
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return refuse(why, "has no host");
  rest.remove_prefix(2);
  // With no '/', '?' or '#' the search gives npos and the whole rest is the authority; when one
  // comes first, the authority is empty and has no host.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  return checkAuthority(authority, why);
}

UrlOpener::~UrlOpener() { reapChildren(); }

bool UrlOpener::open(std::string_view url) {
  reapChildren();
  std::string why;
  if (!isSafeUrl(url, &why)) {
    // A refused URL can be of any length and hold control characters, so it is cut to 200 bytes
    // and escaped before it reaches the log.
    std::string shown = escapeControl(url.substr(0, kMaxLoggedLength));
    if (url.size() > kMaxLoggedLength) shown += "...";
    log_.warning("url: refused \"" + shown + "\": it " + why);
    return false;
  }
  if (mode_ == UrlMode::Record) {
    recorded_.emplace_back(url);
    return true;
  }
  return spawn(std::string(url));
}

bool UrlOpener::spawn(const std::string& url) {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_init(&actions);
  // The child starts with no blocked signals, default handlers and its own process group (a
  // Ctrl-C in the game's terminal does not reach the browser), and reads nothing of ours.
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  // Group 0 makes the child the leader of a new group numbered by its own pid.
  posix_spawnattr_setpgroup(&attr, 0);
  // Without these flags posix_spawnp ignores the mask, the signal defaults and the group set
  // above.
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

  // argv takes pointers to non-const char, hence the local copies, which live until the call is
  // over.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    // posix_spawnp returns its error number, so the text comes from rc and not from errno.
    log_.error("url: could not start xdg-open: " + std::string(std::strerror(rc)));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void UrlOpener::reapChildren() {
  for (std::size_t i = 0; i < children_.size();) {
    int status = 0;
    pid_t done = ::waitpid(children_[i], &status, WNOHANG);
    // waitpid gives 0 while the child still runs. ECHILD means there is no such child left to wait
    // for; its pid is dropped too, or it would stay in the list for good.
    if (done == children_[i] || (done < 0 && errno == ECHILD)) {
      if (done == children_[i] && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        log_.warning("url: xdg-open exited with status " + std::to_string(WEXITSTATUS(status)));
      }
      // The last pid fills the gap and `i` stays put, so the moved one is checked next: with 10,
      // 11, 12 and 10 done, the list becomes 12, 11.
      children_[i] = children_.back();
      children_.pop_back();
    } else {
      ++i;
    }
  }
}

}  // namespace platform
