/*
 * Checks which web addresses may be opened and how they are handed to the system. One table of
 * accepted and refused addresses feeds both the bare check and an opener that records instead of
 * launching. The last two tests use the launching mode, with the PATH variable pointed at a
 * temporary folder: once with a small script in the place of xdg-open, and once with no such
 * program to find.
 */
#include "platform/app/url_opener.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/log/log.h"

#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct UrlCase {
  std::string url;
  bool ok;
  std::string why;  // a fragment of the reason, for refused URLs
};

// The table is built on the first call and then shared, so both tests judge exactly the same
// addresses.
const std::vector<UrlCase>& urlCases() {
  // The address with a zero byte needs its length, 13, given explicitly, or it would end at that
  // byte. The port cases include 99999, which is above the limit of 65535, and the last address is
  // 10 + 2048 characters long.
  static const std::vector<UrlCase> cases = {
      {"https://example.com", true, ""},
      {"http://example.com/", true, ""},
      {"HTTPS://Example.COM/Path", true, ""},
      {"HtTp://example.com", true, ""},
      {"https://store.example.com:8443/app/123?ref=game&lang=en#top", true, ""},
      {"https://x/$(rm%20-rf%20~)", true, ""},  // no shell ever sees it
      {"https://x/a;b", true, ""},
      {"https://x/?a=1&b=2", true, ""},
      {"https://x/!*()+,=$:@~", true, ""},
      {"https://[::1]:8080/", true, ""},
      {"https://x/caf%C3%A9", true, ""},
      {"", false, "empty"},
      {"-https://x", false, "starts with '-'"},
      {"--help", false, "starts with '-'"},
      {"file:///etc/passwd", false, "scheme 'file'"},
      {"javascript:alert(1)", false, "scheme 'javascript'"},
      {"data:text/html,hi", false, "scheme 'data'"},
      {"mailto:a@example.com", false, "scheme 'mailto'"},
      {"ftp://example.com", false, "scheme 'ftp'"},
      {"example.com", false, "no scheme"},
      {"://example.com", false, "no scheme"},
      {"https:example.com", false, "no host"},
      {"https://", false, "no host"},
      {"https:///path", false, "no host"},
      {"https://:80/", false, "no host"},
      {"https://user:pw@example.com/", false, "user info"},
      {"https://x/$(rm -rf ~)", false, "whitespace"},
      {"https://x/`id`", false, "backtick"},
      {"https://x/a|b", false, "'|'"},
      {"https://x/\"q\"", false, "double quote"},
      {"https://x/'q'", false, "single quote"},
      {"https://x/<script>", false, "'<'"},
      {"https://x/a>b", false, "'>'"},
      {"https://x/a\\b", false, "backslash"},
      {"https://x/{a}", false, "'{'"},
      {"https://x/a^b", false, "'^'"},
      {"https://x/a\nb", false, "control character"},
      {"https://x/a\rb", false, "control character"},
      {"https://x/\tb", false, "control character"},
      {std::string("https://x/a\0b", 13), false, "control character"},
      {"https://x/\x7f", false, "control character"},
      {"https://x/a b", false, "whitespace"},
      {"https://x/caf\xc3\xa9", false, "non-ASCII"},
      {"https://x/%zz", false, "percent"},
      {"https://x/%4", false, "percent"},
      {"https://x:99999/", false, "port"},
      {"https://x:0/", false, "port"},
      {"https://x:8a/", false, "port"},
      {"https://x:/", false, "port"},
      {"https://[::1/", false, "IPv6"},
      {"https://ex!ample.com/", false, "host"},
      {"https://x/" + std::string(2048, 'a'), false, "longer than"},
  };
  return cases;
}

TEST(UrlOpenerTest, IsSafeUrlTable) {
  for (const UrlCase& c : urlCases()) {
    std::string why;
    // Some addresses contain control characters, so they are escaped before they go into a failure
    // message.
    EXPECT_EQ(isSafeUrl(c.url, &why), c.ok) << escapeControl(c.url) << ": " << why;
    if (!c.ok) {
      // Only a fragment of the reason is looked for, which leaves the wording around it free to
      // change.
      EXPECT_NE(why.find(c.why), std::string::npos) << escapeControl(c.url) << ": " << why;
    }
  }
  // The reason is optional: the check also works without a string to put it in.
  EXPECT_TRUE(isSafeUrl("https://x"));
  EXPECT_FALSE(isSafeUrl("file:///"));
}

TEST(UrlOpenerTest, RecordsAcceptedUrlsByteForByteAndLogsRefusals) {
  Log log;
  log.startCapture();
  UrlOpener opener(log);
  // An opener made without a mode records. A caller has to ask for the system mode before anything
  // is launched.
  EXPECT_EQ(opener.mode(), UrlMode::Record);
  std::vector<std::string> accepted;
  std::size_t refused = 0;
  for (const UrlCase& c : urlCases()) {
    EXPECT_EQ(opener.open(c.url), c.ok) << escapeControl(c.url);
    if (c.ok) {
      accepted.push_back(c.url);
    } else {
      ++refused;
    }
  }
  EXPECT_EQ(opener.recorded(), accepted);

  const auto lines = log.captured();
  // One line for each refusal and none for accepted addresses. The counts must agree before the
  // lines are examined.
  ASSERT_EQ(lines.size(), refused);
  for (const LogLine& line : lines) {
    EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_EQ(line.text.rfind("url: refused \"", 0), 0u) << line.text;
    for (char ch : line.text) {
      // A raw line break in an address would split one log entry into two, so it has to appear
      // escaped. The cast matters where char is signed: a byte above 0x7f would be negative there
      // and wrongly count as below 0x20.
      ASSERT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << line.text;
    }
  }
  EXPECT_TRUE(
      log.capturedContains("url: refused \"https://x/a\\nb\": it contains a control character"));
  EXPECT_TRUE(
      log.capturedContains("url: refused \"file:///etc/passwd\": it has the scheme 'file' "
                           "(only http and https are opened)"));
  EXPECT_EQ(opener.runningChildren(), 0u);
  opener.clearRecorded();
  EXPECT_TRUE(opener.recorded().empty());
}

// Each test's own folder, removed afterwards.
class TempDir : public testsupport::TempFolder {
 public:
  TempDir() : TempFolder("sniper-url") {}
};

// Replaces PATH for as long as the guard lives and puts the old state back, also when an assertion
// leaves the test early. The variable belongs to the whole process, so other tests would otherwise
// inherit the change.
class PathGuard {
 public:
  explicit PathGuard(const std::string& path) {
    const char* old = std::getenv("PATH");
    had_ = old != nullptr;
    // The old value is copied at once, because the pointer from getenv may stop being valid when
    // the variable is set.
    if (old) old_ = old;
    ::setenv("PATH", path.c_str(), 1);
  }
  ~PathGuard() {
    if (had_) {
      ::setenv("PATH", old_.c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }

 private:
  // Tells a PATH that was not set from one that was empty, since the first must be removed again
  // and not set to nothing.
  bool had_ = false;
  std::string old_;
};

// System mode, against a stand-in xdg-open that writes its arguments to a file: the URL
// arrives as one argument, byte for byte, and the child is reaped.
TEST(UrlOpenerTest, SystemModeSpawnsXdgOpenWithTheUrlAsOneArgument) {
  TempDir dir;
  const fs::path out = dir.path() / "args";
  const fs::path script = dir.path() / "xdg-open";
  {
    // The stream lives in its own block, so the script is completely written and closed before it
    // is run.
    std::ofstream s(script);
    // The script prints the number of arguments and then each argument, with a bar after every
    // one. It writes to a temporary name and renames it at the end, so the file the test waits for
    // is complete once it exists.
    s << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << ".tmp'\nmv '"
      << out.string() << ".tmp' '" << out.string() << "'\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  // The folder comes first so that its xdg-open is the one found. The system folders stay on the
  // path because the script needs mv.
  PathGuard path(dir.path().string() + ":/usr/bin:/bin");

  Log log;
  log.startCapture();
  UrlOpener opener(log, UrlMode::System);
  const std::string url = "https://x/$(touch%20pwned);a&b=`c`#d";  // backticks are refused
  EXPECT_FALSE(opener.open(url));
  // Every character here passes the check, yet a shell would expand $HOME and the star and split
  // the text at the semicolon. Arriving unchanged shows that no shell took part.
  const std::string good = "https://x/$(touch%20pwned);a&b=$HOME*#d";
  ASSERT_TRUE(opener.open(good));
  EXPECT_TRUE(opener.recorded().empty());

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Both conditions are needed: the file shows that the script did its work, and the count shows
  // that the finished child was collected. The deadline keeps a failure from hanging the test.
  while ((opener.runningChildren() > 0 || !fs::exists(out)) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    opener.reapChildren();
  }
  EXPECT_EQ(opener.runningChildren(), 0u);
  std::ifstream in(out, std::ios::binary);
  std::stringstream args;
  args << in.rdbuf();
  // One argument, then the address, gives "1|", the address and a closing bar.
  EXPECT_EQ(args.str(), "1|" + good + "|");
  EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST(UrlOpenerTest, SystemModeWithoutXdgOpenFailsWithALogLine) {
  TempDir dir;
  // The folder is empty and is the whole path, so no xdg-open can be found even on a machine that
  // has one.
  PathGuard path(dir.path().string());
  Log log;
  log.startCapture();
  UrlOpener opener(log, UrlMode::System);
  // The failed start has to be known when open returns, not discovered later from a child's exit.
  EXPECT_FALSE(opener.open("https://example.com/"));
  EXPECT_TRUE(log.capturedContains("url: could not start xdg-open"));
  EXPECT_EQ(opener.runningChildren(), 0u);
}

}  // namespace
}  // namespace platform
