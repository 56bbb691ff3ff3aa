// The event log on a bad day: a disk that fills in the middle of a line, a line torn by an
// earlier crash, and a log file replaced by a symbolic link.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/event_sink.h"
#include "support/temp_folder.h"

namespace sniper {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> names(const fs::path& file, std::vector<std::string>* reports = nullptr) {
  std::vector<std::string> out;
  for (const LoggedEvent& e : readEventLog(file, [&](const std::string& line) {
         if (reports) reports->push_back(line);
       }))
    out.push_back(e.name);
  return out;
}

// Holds the process's file size limit at `bytes` (what a nearly full disk does to a write) and
// gives the old limit back at the end of the scope.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    rlimit low = old_;
    low.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &low);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_{};
};

TEST(EventLogTest, AWriteCutShortIsTakenBackAndTheNextEventStartsItsOwnLine) {
  testsupport::TempFolder data;
  fs::path file = data.path() / "events.jsonl";
  EventLogFile log(file);
  log.record(1, "first");
  std::string whole = contents(file);
  {
    FileSizeLimit full(whole.size() + 10);  // room for a part of the next line only
    EXPECT_THROW(log.record(2, "second, which does not fit"), AnalyticsError);
  }
  EXPECT_EQ(contents(file), whole) << "no torn line is left behind";
  log.record(3, "third");
  std::vector<std::string> reports;
  EXPECT_THAT(names(file, &reports), ElementsAre("first", "third"));
  EXPECT_TRUE(reports.empty());
}

TEST(EventLogTest, ALineTornByACrashIsSkippedByTheReaderAndNotGluedOnto) {
  testsupport::TempFolder data;
  fs::path file = data.path() / "events.jsonl";
  std::ofstream(file, std::ios::binary) << "{\"name\":\"before\",\"time\":0.5}\n{\"name\":\"cut";
  {
    EventLogFile log(file);
    log.record(2, "after");
  }
  std::vector<std::string> reports;
  EXPECT_THAT(names(file, &reports), ElementsAre("before", "after"));
  EXPECT_THAT(reports, ElementsAre(HasSubstr("line 2 is not a whole event; skipped")));
}

TEST(EventLogTest, ALinkInPlaceOfTheLogIsRefusedAndItsTargetUntouched) {
  testsupport::TempFolder data, elsewhere;
  fs::path target = elsewhere.path() / "outside.txt";
  std::ofstream(target) << "keep\n";
  fs::create_symlink(target, data.path() / "events.jsonl");
  EventLogFile log(data.path() / "events.jsonl");
  try {
    log.record(1, "event");
    FAIL() << "wrote through a link";
  } catch (const AnalyticsError& e) {
    EXPECT_THAT(e.what(), HasSubstr("is a symbolic link; refused"));
  }
  EXPECT_EQ(contents(target), "keep\n");
}

}  // namespace
}  // namespace sniper
