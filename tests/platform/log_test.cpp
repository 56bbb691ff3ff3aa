/*
 * Checks a log that can pass its lines to an in-memory capture, a file and the terminal. The tests
 * write lines and then compare what reached each place; file text goes through readAll and
 * withoutStamps first, because the time in front of a line differs on each run. Trouble with the
 * file is looked for on stderr, which has to be captured before the call that causes it. File
 * tests mostly work in temporary folders of their own, and one forks children that die with lines
 * still unwritten.
 */
#include "platform/log/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each test's own folder, removed afterwards.
class TempDir : public testsupport::TempFolder {
 public:
  TempDir() : TempFolder("sniper-log") {}
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty
// text, so an empty result does not prove that the file exists.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file's text with the UTC time in front of each line taken off; a line without a well
// formed time fails the test.
std::string withoutStamps(const std::string& text) {
  // Static, so the pattern is compiled once. The space after the Z belongs to the stamp and is
  // taken off with it.
  static const std::regex stamp(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z )");
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line)) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(line, m, stamp)) << line;
    // A line without a stamp is kept whole, so it also shows up in the caller's comparison. The
    // newline is added to the last line too, so a missing one at the end of the file goes
    // unnoticed.
    out += (m.empty() ? line : m.suffix().str()) + '\n';
  }
  return out;
}

TEST(LogTest, CapturesTheExactTextAndLevel) {
  Log log;
  log.debug("before capture");
  log.startCapture();
  log.debug("Bullet hit: Enemy_03");
  log.warning("two\nlines");
  log.error("");
  // The length is given because a plain literal would end at the NUL: 3 bytes, the NUL and 4 more
  // make 8.
  log.write(LogLevel::Warning, std::string_view("nul\0byte", 8));
  const std::vector<LogLine> expected = {
      {LogLevel::Debug, "Bullet hit: Enemy_03"},
      {LogLevel::Warning, "two\nlines"},
      {LogLevel::Error, ""},
      {LogLevel::Warning, std::string("nul\0byte", 8)},
  };
  EXPECT_EQ(log.captured(), expected);
  EXPECT_TRUE(log.capturedContains("Enemy_03"));
  EXPECT_FALSE(log.capturedContains("before"));
  // The first line ends in Enemy_03 and the second begins with two, so a search across joined text
  // would find this.
  EXPECT_FALSE(log.capturedContains("Enemy_03two"));  // lines never run into each other

  log.clearCapture();
  EXPECT_TRUE(log.captured().empty());
  log.stopCapture();
  log.debug("after stop");
  EXPECT_TRUE(log.captured().empty());
}

TEST(LogTest, HeldLinesNestAndAHoldLeftByAThrowDropsItsOwnLines) {
  Log log;
  log.startCapture();
  {
    Log::HeldLines outer(log);
    log.debug("outer");
    {
      Log::HeldLines kept(log);
      log.debug("kept inner");
      kept.keep();
    }
    try {
      // The throw leaves the scope before any keep(), so the destructor drops this hold's line and
      // leaves those of the outer hold alone.
      Log::HeldLines failed(log);
      log.debug("failed inner");
      throw std::runtime_error("attempt failed");
    } catch (const std::runtime_error&) {
    }
    log.debug("outer again");
    // The inner hold was kept, yet nothing is captured: its lines pass to the hold around it and
    // wait there for that one's keep().
    EXPECT_TRUE(log.captured().empty());
    outer.keep();
  }
  log.debug("after");
  const std::vector<LogLine> expected = {{LogLevel::Debug, "outer"},
                                         {LogLevel::Debug, "kept inner"},
                                         {LogLevel::Debug, "outer again"},
                                         {LogLevel::Debug, "after"}};
  EXPECT_EQ(log.captured(), expected);
}

TEST(LogTest, DrainingTheCaptureHandsOverEachLineOnceInOrder) {
  Log log;
  log.startCapture();
  log.debug("Bot: takes aim at Enemy 18 m away");
  log.error("tab\there");
  std::vector<LogLine> drained;
  auto drain = [&](LogLevel level, std::string_view text) {
    // The text arrives as a view, so it is copied into a string that outlives the callback.
    drained.push_back({level, std::string(text)});
  };
  log.drainCapture(drain);
  EXPECT_EQ(drained, (std::vector<LogLine>{{LogLevel::Debug, "Bot: takes aim at Enemy 18 m away"},
                                           {LogLevel::Error, "tab\there"}}));
  EXPECT_TRUE(log.captured().empty());

  // Emptied so that the second drain shows only what it hands over itself; a line delivered twice
  // would appear here.
  drained.clear();
  log.warning("in: 0.5");
  log.drainCapture(drain);
  EXPECT_EQ(drained, (std::vector<LogLine>{{LogLevel::Warning, "in: 0.5"}}));
}

TEST(LogTest, FileGetsOneLinePerCallWithALevelLetter) {
  TempDir dir;
  const fs::path file = dir.path() / "sniper.log";
  {
    Log log;
    ASSERT_TRUE(log.setFile(file));
    EXPECT_TRUE(log.hasFile());
    log.debug("first");
    // The tab and the newline are written as two visible characters each, which keeps one call on
    // one line of the file.
    log.warning("tab\there\nand a second line");
    log.error("back\\slash \x1b[31m");
  }
  {
    Log log;  // a second run appends
    ASSERT_TRUE(log.setFile(file));
    log.debug("second run");
    log.fileOnly("a run's mark");
  }
  EXPECT_EQ(withoutStamps(readAll(file)),
            "D first\n"
            "W tab\\there\\nand a second line\n"
            "E back\\\\slash \\x1b[31m\n"
            "D second run\n"
            "D a run's mark\n");
}

TEST(LogTest, AFullFileIsRotatedOnceAndTheNewestLinesKept) {
  TempDir dir;
  const fs::path file = dir.path() / "sniper.log";
  const fs::path rotated = dir.path() / "sniper.log.1";
  Log log;
  log.startCapture();
  ASSERT_TRUE(log.setFile(file, 200));
  // A line takes 45 or 46 bytes: 25 of stamp, 2 for the letter and its space, the text and a
  // newline. Four fit under the cap of 200, so twenty lines rotate the file several times and the
  // oldest are lost.
  for (int i = 0; i < 20; ++i) log.debug("line " + std::to_string(i) + " of the run");
  EXPECT_LE(fs::file_size(file), 200u);
  EXPECT_LE(fs::file_size(rotated), 200u);
  const std::string newest = withoutStamps(readAll(file));
  EXPECT_NE(newest.find("D line 19 of the run\n"), std::string::npos) << newest;
  EXPECT_EQ(withoutStamps(readAll(rotated)).find("line 19"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "sniper.log.2"));
  EXPECT_EQ(log.captured().size(), 20u) << "the capture is never capped";

  log.closeFile();  // a file already over its cap when opened is rotated first
  std::ofstream(file, std::ios::app) << std::string(300, 'x') << '\n';
  ASSERT_TRUE(log.setFile(file, 200));
  log.debug("fresh");
  EXPECT_EQ(withoutStamps(readAll(file)), "D fresh\n");
}

TEST(LogTest, AFileThatCannotBeOpenedIsReportedOnceAndNeverStopsTheLog) {
  TempDir dir;
  Log log;
  log.startCapture();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(log.setFile(dir.path() / "missing-folder" / "sniper.log"));
  EXPECT_FALSE(log.setFile(dir.path()));  // a folder
  log.error("still logged");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(log.hasFile());
  EXPECT_NE(err.find("log: cannot open"), std::string::npos) << err;
  // The first and the last match are the same one, so two failed opens gave a single message.
  EXPECT_EQ(err.find("log: cannot open"), err.rfind("log: cannot open")) << err;
  EXPECT_EQ(log.captured().size(), 1u);
}

TEST(LogTest, ALinkInPlaceOfTheLogFileIsRefusedAndItsTargetUntouched) {
  TempDir dir, elsewhere;
  const fs::path target = elsewhere.path() / "bashrc";
  std::ofstream(target) << "keep\n";
  // The link's target lies in another folder and has known content, so a write that followed the
  // link would change it.
  fs::create_symlink(target, dir.path() / "sniper.log");
  Log log;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(log.setFile(dir.path() / "sniper.log"));
  log.error("not appended anywhere");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("is a symbolic link; refused to write through it"), std::string::npos) << err;
  EXPECT_EQ(readAll(target), "keep\n");
}

TEST(LogTest, AFailingWriteIsReportedOnce) {
  Log log;
  testing::internal::CaptureStderr();
  // Opening this device succeeds and only writing fails, so the error first appears when a line is
  // logged.
  ASSERT_TRUE(log.setFile("/dev/full"));  // every write fails with ENOSPC
  for (int i = 0; i < 5; ++i) log.error("lost");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("log: cannot write /dev/full"), std::string::npos) << err;
  EXPECT_EQ(err.find("log: cannot"), err.rfind("log: cannot")) << err;
}

TEST(LogTest, ABlockWrittenFileHoldsLinesBackUntilAnErrorAFullBlockAFlushOrTheClose) {
  TempDir dir;
  const fs::path file = dir.path() / "sniper.log";
  Log log;
  ASSERT_TRUE(log.setFile(file, Log::kDefaultFileCap, LogFileWrites::InBlocks));
  log.debug("first");
  log.warning("second");
  // Neither a debug line nor a warning forces a write, so both are still in memory.
  EXPECT_EQ(readAll(file), "");
  log.error("third");  // an error takes the lines before it along
  EXPECT_EQ(withoutStamps(readAll(file)), "D first\nW second\nE third\n");

  log.debug("held");
  log.flush();
  EXPECT_EQ(withoutStamps(readAll(file)), "D first\nW second\nE third\nD held\n");

  // Lines past a block's room, and one longer than a whole block, keep their order.
  const std::string filler(100, 'f');
  // Ten bytes more than a block, so this line cannot fit even into an empty one.
  const std::string huge(Log::kBlockBytes + 10, 'h');
  std::string expected = withoutStamps(readAll(file));
  // With its stamp, letter and newline each line takes 128 bytes, so the loop writes more than a
  // block. If a block held 4096 bytes, it would run 40 times and write 5120.
  for (std::size_t lines = 0; lines < Log::kBlockBytes / filler.size(); ++lines) {
    log.debug(filler);
    expected += "D " + filler + "\n";
  }
  // Nothing was flushed since the few short lines above, so this size shows that a full block went
  // out by itself.
  EXPECT_GT(fs::file_size(file), Log::kBlockBytes / 2);
  log.debug("before the long one");
  log.debug(huge);
  log.debug("last");
  expected += "D before the long one\nD " + huge + "\nD last\n";
  log.closeFile();
  EXPECT_EQ(withoutStamps(readAll(file)), expected);
}

// The process dies with lines in the block: a crash of its own, an abort, a hang-up.
TEST(LogTest, AProcessThatDiesOfASignalLeavesTheLinesItLogged) {
  const std::pair<const char*, void (*)()> deaths[] = {
      {"abort", [] { std::abort(); }},
      {"bad access",
       [] {
         // The page is mapped for reading only, so the write that follows raises a real memory
         // fault.
         void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         *static_cast<volatile int*>(page) = 1;
       }},
      {"hang-up", [] { ::kill(::getpid(), SIGHUP); }},
  };
  for (const auto& [name, die] : deaths) {
    TempDir dir;
    const fs::path file = dir.path() / "sniper.log";
    // The child gets a copy of whatever stdio still holds and could print it a second time, so the
    // buffers are emptied before the fork.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);  // the sanitizer's report
      Log log;
      log.setFile(file, Log::kDefaultFileCap, LogFileWrites::InBlocks);
      // A debug line stays in the block, and the child neither flushes nor closes, so only the
      // handling of its death can bring the line to disk.
      log.debug("last words");
      die();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit code 0 means that die() returned. Death by a signal and a non-zero exit both pass,
    // since a sanitizer may turn a fault into an exit.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    EXPECT_EQ(withoutStamps(readAll(file)), "D last words\n") << name;
  }
}

TEST(LogTest, StampsAreUtcCalendarTimes) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "1970-01-01T00:00:00.000Z "},
      {951782400000, "2000-02-29T00:00:00.000Z "},
      {951868799999, "2000-02-29T23:59:59.999Z "},
      {1798675199999, "2026-12-30T23:59:59.999Z "},
      {4102444800123, "2100-01-01T00:00:00.123Z "},
      {-1, "1969-12-31T23:59:59.999Z "},
  };
  for (const auto& [ms, text] : cases) {
    char buf[32];
    // The return value marks where the text ends in the buffer. The stamp is 25 characters long,
    // so 32 leave room. For -1 the time must round down, giving 999 ms of the second before 1970.
    EXPECT_EQ(std::string(buf, writeUtcStamp(ms, buf)), text) << ms;
  }
}

TEST(LogTest, TerminalEchoGoesToStderr) {
  Log log;
  testing::internal::CaptureStderr();
  log.debug("silent");
  log.setTerminal(true);
  log.warning("loud");
  log.setTerminal(false);
  log.debug("silent again");
  // The terminal gets the level letter but no time, and only the line logged while the echo was
  // on.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "W loud\n");
}

TEST(LogTest, EscapeControl) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable. The backslash is doubled
  // so that a typed backslash and n cannot be mistaken for an escaped newline.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("\0\x01\x1f\x7f", 4), "\\x00\\x01\\x1f\\x7f"},
      {"\\", "\\\\"},
      {"caf\xc3\xa9 \xf0\x9f\x8e\xaf", "caf\xc3\xa9 \xf0\x9f\x8e\xaf"},
  };
  for (const Case& c : cases) EXPECT_EQ(escapeControl(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace platform
