/*
 * Exercises the preference store against real files: values kept across restarts, saves on the
 * caller's thread and on a writer thread, and recovery from damaged, missing or half-written
 * files. A test normally loads a store, changes values in memory, saves them with flush() or
 * startFlush(), then opens a second store on the same folder to see what reached the disk. Fault
 * hooks make a named step of a save fail or wait, and a captured log shows what was reported. One
 * group of tests kills a child process in the middle of its saves and reads back what it left.
 */
#include "platform/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/log/log.h"
#include "platform/random/random.h"

#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each test's own folder, removed afterwards.
class TempDir : public testsupport::TempFolder {
 public:
  TempDir() : TempFolder("sniper-prefs") {}
};

// A file that is missing or cannot be opened reads as an empty string, so a search in the result
// then simply finds nothing.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole content; the stream closes on return, so a store opened next sees the bytes.
void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The names in the folder, sorted, for checks on what was left behind.
std::vector<std::string> listFolder(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, and the tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

// Level and text must match on the same line; a warning and an error that each satisfy one half do
// not count.
bool anyLineHas(const Log& log, LogLevel level, std::string_view fragment) {
  for (const LogLine& line : log.captured()) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

TEST(PrefStoreTest, ValuesRoundTripAcrossARestart) {
  TempDir dir;
  const std::vector<std::pair<std::string, int>> ints = {
      {"highScore", 12345}, {"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"neg", -7}};
  // Keys and strings with any printable content, and the other control characters, which JSON
  // escapes faithfully.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"", "the empty key"},
      {" ", "a space"},
      {"name", ""},
      {"quote\"key", "quote\"value"},
      {"back\\slash", "C:\\path\\"},
      {"slash/key", "a/b"},
      {"caf\xc3\xa9", "\xe2\x82\xac 5"},
      {"\xf0\x9f\x8e\xaf target", "\xf0\x9f\x8e\xaf"},
      {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", "\xe4\xb8\xad\xe6\x96\x87"},
      {"tab\tkey", "line\nbreak\r\n"},
      {"ctl\x01\x1f\x7f", "\x1b[31m"},
      {"{\"json\": [1, 2]}", "}{]["},
      {"values", "format"},
  };
  {
    // This scope ends the first store before the second opens the same folder, which stands for
    // the restart.
    Log log;
    PrefStore store(dir.path(), log);
    EXPECT_EQ(store.load(), PrefSource::Defaults);
    for (const auto& [key, value] : ints) store.setInt(key, value);
    for (const auto& [key, value] : strings) store.setString(key, value);
    // Set and deleted before any save, so the key must not appear after the reload.
    store.setInt("gone", 1);
    store.deleteKey("gone");
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(log.captured().empty());
  }
  Log log;
  log.startCapture();
  PrefStore store(dir.path(), log);
  EXPECT_EQ(store.load(), PrefSource::File);
  // No key is in both lists, so the total is exact; a surviving "gone" would make it one too many.
  EXPECT_EQ(store.size(), ints.size() + strings.size());
  for (const auto& [key, value] : ints) {
    EXPECT_TRUE(store.hasKey(key));
    EXPECT_EQ(store.getInt(key, 99), value) << key;
    EXPECT_EQ(store.getString(key, "def"), "def") << "an int is not a string";
  }
  for (const auto& [key, value] : strings) {
    EXPECT_EQ(store.getString(key, "def"), value) << escapeControl(key);
    EXPECT_EQ(store.getInt(key, 99), 99) << "a string is not an int";
  }
  EXPECT_FALSE(store.hasKey("gone"));
  EXPECT_EQ(store.getInt("missing", -3), -3);
  EXPECT_EQ(store.getString("missing", "fallback"), "fallback");
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(log.captured().empty());

  store.setInt("caf\xc3\xa9", 5);  // a key changes type when set as the other kind
  EXPECT_EQ(store.getInt("caf\xc3\xa9"), 5);
  EXPECT_EQ(store.getString("caf\xc3\xa9", "d"), "d");
  store.deleteAll();
  EXPECT_EQ(store.size(), 0u);
  EXPECT_TRUE(store.flush());
  PrefStore again(dir.path(), log);
  // An emptied store is still a saved file, so the source is File and not Defaults.
  EXPECT_EQ(again.load(), PrefSource::File);
  EXPECT_EQ(again.size(), 0u);
}

TEST(PrefStoreTest, OnlyRealChangesMakeItDirty) {
  TempDir dir;
  Log log;
  PrefStore store(dir.path(), log);
  store.load();
  EXPECT_FALSE(store.dirty());
  // With no changes a flush succeeds without creating the file, as the next check shows.
  EXPECT_TRUE(store.flush());  // nothing to write
  EXPECT_FALSE(fs::exists(store.path()));
  store.setInt("a", 1);
  EXPECT_TRUE(store.dirty());
  ASSERT_TRUE(store.flush());
  // Setting the value already held and deleting an absent key both leave the store clean.
  store.setInt("a", 1);
  store.deleteKey("nothing");
  EXPECT_FALSE(store.dirty());
  // The int 1 and the string "1" are different values, so this is a change.
  store.setString("a", "1");
  EXPECT_TRUE(store.dirty());
}

TEST(PrefStoreTest, RefusesWhatItCannotStoreFaithfully) {
  TempDir dir;
  Log log;
  log.startCapture();
  PrefStore store(dir.path(), log);
  store.load();
  struct Case {
    std::string key;
    std::string value;
    std::string why;
  };
  // Strings holding a NUL are given with their length, since a plain literal would be cut at the
  // NUL.
  const Case cases[] = {
      {std::string("a\0b", 3), "v", "refused the key \"a\\x00b\": it holds a NUL character"},
      {"k", std::string("v\0", 2), "refused the value \"v\\x00\" for the key \"k\""},
      {"bad\xff", "v", "is not valid UTF-8"},
      {"k", "\xc3", "is not valid UTF-8"},
      {"k", "\xc0\xaf", "is not valid UTF-8"},          // overlong '/'
      {"k", "\xed\xa0\x80", "is not valid UTF-8"},      // a surrogate
      {"k", "\xf4\x90\x80\x80", "is not valid UTF-8"},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    // Cleared for each case, so a warning from an earlier one cannot pass for this one.
    log.clearCapture();
    store.setString(c.key, c.value);
    EXPECT_FALSE(store.hasKey(c.key)) << c.why;
    EXPECT_TRUE(anyLineHas(log, LogLevel::Warning, c.why)) << c.why;
  }
  // An int has no text to refuse, so this shows that the key is checked for ints as well.
  store.setInt(std::string("n\0", 2), 1);
  EXPECT_EQ(store.size(), 0u);
  EXPECT_FALSE(store.dirty());
}

TEST(PrefStoreTest, TheFileIsStableAndKeepsTheLastOneAsBackup) {
  TempDir a;
  TempDir b;
  Log log;
  PrefStore first(a.path(), log);
  PrefStore second(b.path(), log);
  first.load();
  second.load();
  // The two stores get the same values in different orders; equal bytes then mean that the order
  // of setting does not reach the file.
  first.setInt("b", 2);
  first.setString("a", "x");
  first.setInt("c", 3);
  second.setInt("c", 3);
  second.setInt("b", 2);
  second.setString("a", "x");
  ASSERT_TRUE(first.flush());
  ASSERT_TRUE(second.flush());
  const std::string text = readBytes(first.path());
  EXPECT_EQ(text, readBytes(second.path()));
  EXPECT_LT(text.find("\"a\""), text.find("\"b\""));
  EXPECT_LT(text.find("\"b\""), text.find("\"c\""));
  EXPECT_NE(text.find("\"format\": \"sniper-prefs\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"version\": 1"), std::string::npos) << text;
  // The first save had no earlier file to keep, so there is no backup until the second.
  EXPECT_FALSE(fs::exists(first.backupPath()));

  first.setInt("b", 20);
  ASSERT_TRUE(first.flush());
  // The backup is the previous file byte for byte, not a fresh copy of the values.
  EXPECT_EQ(readBytes(first.backupPath()), text);
  EXPECT_EQ(listFolder(a.path()), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
}

// How the killed child saves each value.
enum class SaveWay {
  Flush,        // flush() on the main thread
  WriterThread  // handed to the writer thread, then waited for
};

// A child process writes increasing values, reporting each confirmed one through a pipe, and
// is killed at a random moment. Whatever the moment, the store reads back whole: the last
// confirmed write or the one in flight, and the two keys of one flush together.
void killWritersAtRandom(SaveWay way, std::uint64_t seed) {
  TempDir dir;
  Random random(seed);
  // 200 in every test run; scripts/kill_test.sh asks for more through SNIPER_KILL_TRIALS.
  const char* asked = std::getenv("SNIPER_KILL_TRIALS");
  // atoi gives 0 for text that is not a number, so such a setting falls back to 200.
  const int kIterations = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 200;
  // Kills land anywhere from before the first write to a few writes in, whatever this disk's
  // fsync costs.
  int maxDelayUs = 0;
  {
    // Timed in a folder of its own, so the counter store under test starts empty.
    TempDir probe;
    Log log;
    PrefStore store(probe.path(), log);
    store.load();
    const auto before = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
      store.setInt("probe", i);
      ASSERT_TRUE(store.flush());
    }
    const auto perFlush = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - before) /
                          5;
    // Four average flushes, held between 2 and 50 ms. A flush of 3000 us gives 12000; one of 100
    // us gives 400, raised to 2000; one of 20000 us gives 80000, lowered to 50000.
    maxDelayUs = std::clamp(static_cast<int>(perFlush.count()) * 4, 2000, 50000);
  }
  // Carries the counter the parent last read into the next round, where the new child must load
  // the same number.
  int onDisk = 0;
  int inFlightKept = 0;   // iterations whose kill came after the rename of an unconfirmed write
  int confirmedKept = 0;  // iterations that confirmed writes and were killed before the next
  for (int iteration = 0; iteration < kIterations; ++iteration) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      // The child never leaves this block: it loops until killed, or ends with _exit, which skips
      // the exit handlers and stream flushing it inherited from the test process.
      Log log;
      PrefStore store(dir.path(), log);
      store.load();
      int value = store.getInt("counter", 0);
      // Reports the loaded value before any save. The parent waits for it, so the random delay
      // starts with the child ready to write.
      if (::write(fds[1], &value, sizeof value) != sizeof value) ::_exit(1);
      while (true) {
        ++value;
        store.setInt("counter", value);
        // Saved in the same flush as the counter, so a file mixing two saves would show a label
        // that disagrees with the number.
        store.setString("label", "value " + std::to_string(value));
        bool saved = false;
        if (way == SaveWay::Flush) {
          saved = store.flush();
        } else {
          store.startFlush();
          saved = store.waitForWriter();
        }
        // Reported only once the save has returned true. An int is far below the pipe's atomic
        // write size, so the parent never reads half of one.
        if (saved && ::write(fds[1], &value, sizeof value) != sizeof value) ::_exit(1);
      }
    }
    ::close(fds[1]);
    // Blocks until the child's first report, or returns 0 if the child died before making it.
    int loaded = -1;
    ASSERT_EQ(::read(fds[0], &loaded, sizeof loaded), static_cast<ssize_t>(sizeof loaded));
    ASSERT_TRUE(loaded == onDisk) << "iteration " << iteration;
    ::usleep(static_cast<useconds_t>(random.range(0, maxDelayUs)));
    ::kill(pid, SIGKILL);
    int status = 0;
    // The child must be gone before the parent opens a store on the same folder.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Starts from the loaded value, since the child may be killed before it confirms anything.
    int confirmed = loaded;
    int value = 0;
    // The child is dead and the parent has closed its own write end, so read returns 0 once the
    // pipe is drained. The last number read is the last confirmed save.
    while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
      confirmed = value;
    }
    ::close(fds[0]);

    Log log;
    log.startCapture();
    PrefStore store(dir.path(), log);
    const PrefSource source = store.load();
    onDisk = store.getInt("counter", 0);
    // One more than confirmed is allowed because the kill can fall after the new file is in place
    // but before its report was sent.
    ASSERT_TRUE(onDisk == confirmed || onDisk == confirmed + 1)
        << "iteration " << iteration << ": read " << onDisk << ", confirmed " << confirmed;
    inFlightKept += onDisk == confirmed + 1;
    // Rounds killed before the first confirmed write are left out. Loaded 7, confirmed 9 and 9 on
    // disk counts here; 7, 7 and 7 counts nowhere; 7, 9 and 10 counts as in flight.
    confirmedKept += onDisk == confirmed && confirmed > loaded;
    // At 0 no save has ever landed, so there is no file or label to check.
    if (onDisk > 0) {
      EXPECT_EQ(source, PrefSource::File);
      EXPECT_EQ(store.getString("label"), "value " + std::to_string(onDisk));
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.captured().empty()) << log.captured().front().text;
  }
  for (const std::string& name : listFolder(dir.path())) {
    EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.bak") << name;
  }
  // The kills landed both between writes and within them.
  EXPECT_GT(inFlightKept, 0) << confirmedKept << " " << maxDelayUs;
  EXPECT_GT(confirmedKept, 0) << inFlightKept << " " << maxDelayUs;
}

// The seed fixes the sequence of delays, but where each kill lands still depends on the machine's
// speed.
TEST(PrefStoreTest, AKilledWriterLeavesTheLastConfirmedOrTheInFlightWrite) {
  killWritersAtRandom(SaveWay::Flush, 2024);
}

TEST(PrefStoreTest, AKilledGameWhoseWriterThreadIsSavingLeavesAWholeStore) {
  killWritersAtRandom(SaveWay::WriterThread, 2025);
}

// Holds the writer inside a save step until released, to look at the store mid-save.
class HeldSave {
 public:
  explicit HeldSave(std::string step) : step_(std::move(step)) {}
  // Returning false means no fault, so the held step goes on normally after the release; steps
  // with other names pass straight through.
  PrefStore::FaultHook hook() {
    return [this](std::string_view step) {
      if (step != step_) return false;
      std::unique_lock lock(mutex_);
      // Counted under the mutex and announced before waiting, so a test blocked in
      // waitUntilReached wakes while the writer is still held.
      ++reached_;
      changed_.notify_all();
      // Waiting gives up the mutex, which lets the test thread read the count and later set the
      // release flag.
      changed_.wait(lock, [this] { return released_; });
      return false;
    };
  }
  // The count is cumulative and compared with >=, so a call made after the step was reached
  // returns at once.
  void waitUntilReached(int times) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return reached_ >= times; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    // Stays set for good, so later saves reach the same step without stopping.
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::string step_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int reached_ = 0;
  bool released_ = false;
};

// Reads through a store of its own, with -1 for a missing key. Call it only when no save is
// running, because its load() clears temporary files.
int savedInt(const fs::path& folder, const char* key) {
  Log log;
  PrefStore reread(folder, log);
  reread.load();
  return reread.getInt(key, -1);
}

TEST(PrefStoreTest, TheWriterThreadSavesOffTheFrameInOrderAndTheNewestCopyWins) {
  TempDir dir;
  Log log;
  log.startCapture();
  PrefStore store(dir.path(), log);
  store.load();
  store.setInt("a", 1);
  ASSERT_TRUE(store.flush());

  // Installed after the first save, so the file already holds 1 when the writer stops at its
  // fsync.
  HeldSave held("fsync");
  store.setFaultHook(held.hook());
  store.setInt("a", 2);
  store.startFlush();  // returns while the writer is stuck in the disk
  // Without this wait the checks below could run before the writer had got as far as the fsync.
  held.waitUntilReached(1);
  EXPECT_TRUE(store.writing());
  EXPECT_FALSE(store.dirty()) << "the copy holds the change";
  // (Read as bytes: a second store's load() would clear the writer's temporary file.)
  EXPECT_NE(readBytes(store.path()).find("\"a\": 1"), std::string::npos)
      << "the file is replaced only after its fsync";
  // Frames go on: their copies wait for the save in progress, the newest replacing the rest.
  store.setInt("a", 3);
  store.startFlush();
  store.setInt("a", 4);
  store.setString("s", "four");
  store.startFlush();
  store.setInt("a", 5);  // changed after the last hand-off: only in memory
  held.release();
  EXPECT_TRUE(store.waitForWriter());
  EXPECT_FALSE(store.writing());
  // The last copy handed off held 4; the 5 set afterwards is only in memory, which is why the
  // store is dirty.
  EXPECT_EQ(savedInt(dir.path(), "a"), 4);
  EXPECT_TRUE(store.dirty());
  // The file went from 1 to 2 to 4. Had 3 been saved as well, the backup would hold 3.
  EXPECT_NE(readBytes(store.backupPath()).find("\"a\": 2"), std::string::npos)
      << "the copy replaced before its turn never reached the disk";
  EXPECT_TRUE(log.captured().empty()) << log.captured().front().text;
}

TEST(PrefStoreTest, QuitWaitsForTheWriterAndSavesTheLastChanges) {
  TempDir dir;
  {
    Log log;
    PrefStore store(dir.path(), log);
    store.load();
    // No wait inside the loop, so copies may still be pending when the scope ends; the store's
    // destructor has to see the last one, 50, onto the disk.
    for (int frame = 1; frame <= 50; ++frame) {
      store.setInt("frame", frame);
      store.startFlush();
    }
  }
  EXPECT_EQ(savedInt(dir.path(), "frame"), 50);
  for (const std::string& name : listFolder(dir.path())) {
    EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.bak") << name;
  }
}

// Each save's file holds its own values and the one before it became the backup, whether the
// save was made on the caller's thread (no writer thread could be made) or by the writer.
TEST(PrefStoreTest, HandOffsSaveInOrderWithOrWithoutAWriterThread) {
  TempDir dir;
  Log log;
  log.startCapture();
  PrefStore store(dir.path(), log);
  store.load();
  bool noThreads = true;
  // Failing the "thread" step stands for a thread that could not be made. The flag is captured by
  // reference, so the loop can switch the fault off.
  store.setFaultHook([&](std::string_view step) { return step == "thread" && noThreads; });
  for (int save = 1; save <= 6; ++save) {
    // Saves 1 and 2 run without a thread and 3 to 6 with one, so the change between the two ways
    // is covered too.
    noThreads = save <= 2;
    const std::string text = "save " + std::to_string(save);
    store.setInt("save", save);
    store.setString("text", text);
    store.startFlush();
    if (noThreads) {
      EXPECT_FALSE(store.writing()) << "saved before the hand-off returned";
      EXPECT_NE(readBytes(store.path()).find("\"" + text + "\""), std::string::npos) << text;
    }
    ASSERT_TRUE(store.waitForWriter()) << text;
    EXPECT_FALSE(store.dirty()) << text;
    const std::string file = readBytes(store.path());
    EXPECT_NE(file.find("\"save\": " + std::to_string(save)), std::string::npos) << file;
    EXPECT_NE(file.find("\"" + text + "\""), std::string::npos) << file;
    if (save > 1) {
      // At save 4, for example, the backup must hold 3: no save was skipped and none ran out of
      // order.
      EXPECT_NE(readBytes(store.backupPath()).find("\"save\": " + std::to_string(save - 1)),
                std::string::npos)
          << text;
    }
  }
  // Two saves found no thread, yet there is only one line.
  EXPECT_EQ(log.captured().size(), 1u) << "the missing thread is logged once";
  EXPECT_TRUE(anyLineHas(log, LogLevel::Warning, "no writer thread"));
  EXPECT_EQ(savedInt(dir.path(), "save"), 6);
}

TEST(PrefStoreTest, AFailedSaveOfTheWriterIsLoggedOnceAndRetriedByTheNextHandOff) {
  TempDir dir;
  Log log;
  log.startCapture();
  PrefStore store(dir.path(), log);
  store.load();
  // The save fails at the step that would put the new file in place, so prefs.json does not come
  // into being during the loop.
  store.setFaultHook([](std::string_view step) { return step == "rename"; });
  for (int frame = 0; frame < 10; ++frame) {
    store.setInt("frame", frame);
    store.startFlush();
    EXPECT_FALSE(store.waitForWriter());
    EXPECT_TRUE(store.dirty()) << "what failed is still to be saved";
  }
  // Ten failures leave three lines, one of them saying that the repeats are not logged.
  EXPECT_EQ(log.captured().size(), 3u);
  EXPECT_TRUE(anyLineHas(log, LogLevel::Error, "rename failed: Input/output error"));
  EXPECT_TRUE(log.capturedContains("not logged again while it repeats"));
  store.setFaultHook(nullptr);
  // The failed hand-offs left the store dirty, which is what makes this call save without a new
  // change.
  store.startFlush();  // nothing changed since the last failure: the retry saves it
  EXPECT_TRUE(store.waitForWriter());
  EXPECT_TRUE(log.capturedContains("saved prefs.json after 10 failed attempts"));
  EXPECT_EQ(savedInt(dir.path(), "frame"), 9);
  // No backup: this was the first save to succeed, so there was no earlier file to keep.
  EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"prefs.json"}));
}

// A store whose file holds {a: 2, s: "two"} and whose backup holds {a: 1, s: "one"}.
struct TwoGenerations {
  std::string file;
  std::string backup;
};

// The second flush turns the first file into the backup. The checks are EXPECT because ASSERT
// needs a function that returns void.
TwoGenerations makeTwoGenerations(const fs::path& folder) {
  Log log;
  PrefStore store(folder, log);
  store.load();
  store.setInt("a", 1);
  store.setString("s", "one");
  EXPECT_TRUE(store.flush());
  store.setInt("a", 2);
  store.setString("s", "two");
  EXPECT_TRUE(store.flush());
  return {readBytes(store.path()), readBytes(store.backupPath())};
}

TEST(PrefStoreTest, ADamagedFileIsMovedAsideAndTheBackupIsUsed) {
  TempDir dir;
  const TwoGenerations good = makeTwoGenerations(dir.path());
  const fs::path file = dir.path() / "prefs.json";
  const fs::path backup = dir.path() / "prefs.json.bak";

  struct Damage {
    std::string what;
    std::string bytes;
  };
  std::vector<Damage> damages = {
      {"empty", ""},
      {"all NUL", std::string(good.file.size(), '\0')},
      {"unknown version",
       [&] {
         std::string text = good.file;
         // The replaced text is 12 characters and so is the new one, so only the version digit
         // differs.
         text.replace(text.find("\"version\": 1"), 12, "\"version\": 2");
         return text;
       }()},
      {"not JSON", "a=2\n"},
      {"other JSON", "{\"a\": 2}\n"},
      {"trailing junk", good.file + "x\n"},
      {"two documents", good.file + good.file},
  };
  // Cuts at each length from empty to one byte short, so even the loss of the last byte must count
  // as damage.
  for (std::size_t cut = 0; cut < good.file.size(); ++cut) {
    damages.push_back({"truncated at " + std::to_string(cut), good.file.substr(0, cut)});
  }
  // Flips each bit of the file in turn. Bit 0 of '2' (0x32) gives '3' (0x33), which is still valid
  // JSON, so parsing alone would not notice the damage.
  for (std::size_t offset = 0; offset < good.file.size(); ++offset) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string bytes = good.file;
      bytes[offset] = static_cast<char>(bytes[offset] ^ (1 << bit));
      damages.push_back(
          {"bit " + std::to_string(bit) + " of byte " + std::to_string(offset) + " flipped",
           std::move(bytes)});
    }
  }

  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    writeBytes(file, damage.bytes);
    // Both files are written anew each round, because the load moves the damaged one away.
    writeBytes(backup, good.backup);
    Log log;
    log.startCapture();
    PrefStore store(dir.path(), log);
    ASSERT_EQ(store.load(), PrefSource::Backup);
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_EQ(store.getString("s"), "one");
    EXPECT_TRUE(anyLineHas(log, LogLevel::Warning, "moved it to prefs.json.corrupt-1"));
    EXPECT_TRUE(anyLineHas(log, LogLevel::Warning, "loaded the backup prefs.json.bak"));
    // The file set aside keeps the damaged bytes exactly, so nothing is lost by the fallback.
    EXPECT_EQ(readBytes(dir.path() / "prefs.json.corrupt-1"), damage.bytes);
    EXPECT_FALSE(fs::exists(file));
    // Removed so that the next round's file gets the number 1 again, which the checks above
    // expect.
    fs::remove(dir.path() / "prefs.json.corrupt-1");
  }

  // The next save after a fallback keeps the good backup and writes a new file.
  writeBytes(file, "garbage");
  writeBytes(backup, good.backup);
  Log log;
  PrefStore store(dir.path(), log);
  ASSERT_EQ(store.load(), PrefSource::Backup);
  store.setInt("a", 3);
  ASSERT_TRUE(store.flush());
  // The garbage was moved aside by the load, so this save had no current file to turn into a
  // backup and had to leave the old one alone.
  EXPECT_EQ(readBytes(backup), good.backup);
  PrefStore reread(dir.path(), log);
  ASSERT_EQ(reread.load(), PrefSource::File);
  EXPECT_EQ(reread.getInt("a"), 3);
}

TEST(PrefStoreTest, DamageToBothFilesGivesDefaultsAndNeverOverwritesEarlierCorruptFiles) {
  TempDir dir;
  makeTwoGenerations(dir.path());
  const fs::path file = dir.path() / "prefs.json";
  const fs::path backup = dir.path() / "prefs.json.bak";
  // Takes number 1 in advance, so the newly damaged file must be given 2.
  writeBytes(dir.path() / "prefs.json.corrupt-1", "earlier one");
  writeBytes(file, "{\"trunc");
  writeBytes(backup, std::string(40, '\0'));

  Log log;
  log.startCapture();
  PrefStore store(dir.path(), log);
  EXPECT_EQ(store.load(), PrefSource::Defaults);
  EXPECT_EQ(store.size(), 0u);
  EXPECT_EQ(readBytes(dir.path() / "prefs.json.corrupt-1"), "earlier one");
  EXPECT_EQ(readBytes(dir.path() / "prefs.json.corrupt-2"), "{\"trunc");
  // The backup is numbered apart from the main file, so it starts at 1 although that number is
  // taken there.
  EXPECT_EQ(readBytes(dir.path() / "prefs.json.bak.corrupt-1"), std::string(40, '\0'));
  // The text is seven bytes long, so the parser fails at byte 8, where the input ends.
  EXPECT_TRUE(anyLineHas(log, LogLevel::Warning,
                         "prefs.json is not valid JSON (byte 8); "
                         "moved it to prefs.json.corrupt-2"));
  EXPECT_TRUE(anyLineHas(log, LogLevel::Warning,
                         "prefs.json.bak is all NUL bytes; moved it to prefs.json.bak.corrupt-1"));
  EXPECT_TRUE(anyLineHas(log, LogLevel::Warning, "starting from default preferences"));

  // A folder in place of the file: unreadable, moved aside like any other.
  fs::create_directory(file);
  PrefStore second(dir.path(), log);
  EXPECT_EQ(second.load(), PrefSource::Defaults);
  // Numbers 1 and 2 are taken by now, and a folder is counted in the same series as files.
  EXPECT_TRUE(fs::is_directory(dir.path() / "prefs.json.corrupt-3"));
  second.setInt("a", 1);
  // Shows that the name is free again: a folder left there would block the new file.
  EXPECT_TRUE(second.flush());
}

TEST(PrefStoreTest, LeftoversOfAnInterruptedSaveAreIgnored) {
  TempDir dir;
  makeTwoGenerations(dir.path());
  writeBytes(dir.path() / "prefs.json.tmp", "{\"half");
  writeBytes(dir.path() / "prefs.json.bak.tmp", "");
  Log log;
  log.startCapture();
  PrefStore store(dir.path(), log);
  EXPECT_EQ(store.load(), PrefSource::File);
  EXPECT_EQ(store.getInt("a"), 2);
  EXPECT_TRUE(log.captured().empty());
  // Both temporary files were removed by the load alone, since nothing has been saved since.
  EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
}

TEST(PrefStoreTest, AFolderAtTheTemporaryNameIsSetAsideSoSavesWorkAgain) {
  TempDir dir;
  makeTwoGenerations(dir.path());
  // The folder has something in it, so a plain remove could not clear it away.
  fs::create_directories(dir.path() / "prefs.json.tmp" / "inside");
  Log log;
  log.startCapture();
  PrefStore store(dir.path(), log);
  EXPECT_EQ(store.load(), PrefSource::File);
  EXPECT_TRUE(anyLineHas(log, LogLevel::Warning,
                         "prefs.json.tmp is a folder where the store writes its files; moved it to "
                         "prefs.json.tmp.corrupt-1"));
  // The folder was moved whole, with its content, and not emptied.
  EXPECT_TRUE(fs::is_directory(dir.path() / "prefs.json.tmp.corrupt-1" / "inside"));
  store.setInt("a", 5);
  ASSERT_TRUE(store.flush());
  PrefStore reread(dir.path(), log);
  ASSERT_EQ(reread.load(), PrefSource::File);
  EXPECT_EQ(reread.getInt("a"), 5);
}

TEST(PrefStoreTest, AFileNestedTensOfThousandsDeepIsSetAsideAndTheGameStarts) {
  TempDir dir;
  const int levels = 80'000;  // 160 kB of brackets: enough to overflow a recursive walk
  // The brackets balance and the format and version are the usual ones, so the depth is what the
  // load must trip over, as the warning below confirms.
  writeBytes(dir.path() / "prefs.json",
             "{\"format\": \"sniper-prefs\", \"version\": 1, "
             "\"crc32\": \"0\", \"values\": {\"a\": " +
                 std::string(levels, '[') + std::string(levels, ']') + "}}\n");
  Log log;
  log.startCapture();
  PrefStore store(dir.path(), log);
  // There is no backup in this folder, so defaults are all that is left.
  EXPECT_EQ(store.load(), PrefSource::Defaults);
  EXPECT_TRUE(anyLineHas(log, LogLevel::Warning,
                         "prefs.json is nested deeper than a preference file can be; moved it to "
                         "prefs.json.corrupt-1"));
  store.setInt("a", 1);
  EXPECT_TRUE(store.flush());
}

TEST(PrefStoreTest, AFailedFlushIsLoggedAndRetriedByTheNextFlush) {
  TempDir dir;
  // A subfolder, so the test can swap it for a plain file without touching the temporary folder
  // itself.
  const fs::path folder = dir.path() / "data";
  fs::create_directory(folder);
  Log log;
  log.startCapture();
  PrefStore store(folder, log);
  store.load();
  store.setInt("a", 1);
  ASSERT_TRUE(store.flush());

  // The folder becomes a file: that fails for root too.
  fs::remove_all(folder);
  writeBytes(folder, "not a folder");
  store.setInt("a", 2);
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(store.dirty());
  EXPECT_TRUE(anyLineHas(log, LogLevel::Error, "prefs: could not save"));
  EXPECT_TRUE(anyLineHas(log, LogLevel::Error, "open failed: Not a directory"));
  // A second failure with no new change, which makes the count logged below 2.
  EXPECT_FALSE(store.flush());

  fs::remove(folder);
  // The new folder is empty, so the next flush has to write everything from memory.
  fs::create_directory(folder);
  // Drops the errors logged so far, leaving only what the successful retry says.
  log.clearCapture();
  EXPECT_TRUE(store.flush());
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(anyLineHas(log, LogLevel::Warning, "saved prefs.json after 2 failed attempts"));
  PrefStore reread(folder, log);
  reread.load();
  EXPECT_EQ(reread.getInt("a"), 2);
}

TEST(PrefStoreTest, EveryFailedStepOfASaveIsAFailedSave) {
  struct Case {
    std::string step;
    bool saved;           // the flush still succeeds (a backup is best effort)
    std::string message;  // a fragment of the log line
    // 1 where the step fails before the new file takes the old one's place. After "dirsync" it is
    // 2: the rename is done, but the save still counts as failed because the folder was not
    // synced.
    int onDiskAfterFailure;
  };
  const Case cases[] = {
      {"open", false, "open failed: Input/output error", 1},
      {"write", false, "write failed", 1},
      {"fsync", false, "fsync failed", 1},
      {"close", false, "close failed", 1},
      {"rename", false, "rename failed", 1},
      {"dirsync", false, "fsync of the folder failed", 2},
      {"link", true, "", 2},
      {"backup", true, "could not keep a backup", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    TempDir dir;
    Log log;
    log.startCapture();
    PrefStore store(dir.path(), log);
    store.load();
    store.setInt("a", 1);
    ASSERT_TRUE(store.flush());
    // Set after the first save, so each case has a good file holding 1 to lose.
    store.setFaultHook([&](std::string_view step) { return step == c.step; });
    store.setInt("a", 2);
    EXPECT_EQ(store.flush(), c.saved);
    // The store stays dirty exactly when the flush failed; a lost backup alone does not make it
    // dirty.
    EXPECT_EQ(store.dirty(), !c.saved);
    // The "link" case lists no message, so nothing is asked of the log there.
    if (!c.message.empty()) {
      EXPECT_TRUE(anyLineHas(log, c.saved ? LogLevel::Warning : LogLevel::Error, c.message));
    }
    {
      // A log of its own keeps this reading's lines out of the one being checked.
      Log other;
      PrefStore reread(dir.path(), other);
      EXPECT_EQ(reread.load(), PrefSource::File);
      EXPECT_EQ(reread.getInt("a"), c.onDiskAfterFailure);
    }
    for (const std::string& name : listFolder(dir.path())) {
      EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.bak") << name;
    }

    // With the fault lifted, the same store must save again, whichever step failed before.
    store.setFaultHook(nullptr);
    store.setInt("a", 3);
    EXPECT_TRUE(store.flush());
    Log other;
    PrefStore reread(dir.path(), other);
    EXPECT_EQ(reread.load(), PrefSource::File);
    EXPECT_EQ(reread.getInt("a"), 3);
    if (c.step != "backup") {
      PrefStore fromBackup(dir.path(), other);
      // With the main file gone, the load has to turn to the backup.
      fs::remove(fromBackup.path());
      EXPECT_EQ(fromBackup.load(), PrefSource::Backup);
      // The file before the last save held 1 or 2, depending on the step that failed, so the check
      // only rules out the newest value.
      EXPECT_NE(fromBackup.getInt("a"), 3) << "the backup is the file before the last save";
    }
  }
}

TEST(PrefStoreTest, ARepeatingFailureIsNotLoggedEveryFrame) {
  TempDir dir;
  Log log;
  log.startCapture();
  PrefStore store(dir.path(), log);
  store.load();
  store.setFaultHook([](std::string_view step) { return step == "fsync"; });
  for (int frame = 0; frame < 20; ++frame) {
    // A new value each frame, as a running game would make, so the failure repeats while the data
    // changes.
    store.setInt("frame", frame);
    EXPECT_FALSE(store.flush());
  }
  EXPECT_EQ(log.captured().size(), 3u);
  EXPECT_TRUE(log.capturedContains("not logged again while it repeats"));
  store.setFaultHook(nullptr);
  // No value is set after the last failure, so this success shows that the unsaved change was
  // kept.
  EXPECT_TRUE(store.flush());
  // The count covers every failed flush, including those that were not logged.
  EXPECT_TRUE(log.capturedContains("after 20 failed attempts"));
}

}  // namespace
}  // namespace platform
