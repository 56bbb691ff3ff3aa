#include "platform/prefs/pref_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/json/json_nesting.h"
#include "platform/log/log.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kFormat = "sniper-prefs";
constexpr int kVersion = 1;
// The envelope holds the values object, whose values are ints and strings: two levels.
constexpr int kMaxNesting = 2;
constexpr off_t kMaxFileSize = 16 << 20;
// After this many identical save failures in a row, the next ones are not logged again.
constexpr int kLoggedRepeats = 3;

constexpr std::array<uint32_t, 256> makeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

std::string crc32Hex(std::string_view bytes) {
  uint32_t c = 0xffffffffu;
  for (char ch : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xff] ^ (c >> 8);
  c ^= 0xffffffffu;
  char out[9];
  std::snprintf(out, sizeof out, "%08x", c);
  return out;
}

// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing past U+10FFFF. The JSON
// parser rejects the same, so whatever is accepted here reads back.
bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    uint32_t cp = 0;
    uint32_t min = 0;
    if ((b & 0xe0) == 0xc0) {
      extra = 1, cp = b & 0x1f, min = 0x80;
    } else if ((b & 0xf0) == 0xe0) {
      extra = 2, cp = b & 0x0f, min = 0x800;
    } else if ((b & 0xf8) == 0xf0) {
      extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3f);
    }
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

// Why `text` cannot be stored faithfully, or nullptr when it can.
const char* refusal(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return "holds a NUL character";
  if (!validUtf8(text)) return "is not valid UTF-8";
  return nullptr;
}

std::string shownText(std::string_view text) {
  constexpr std::size_t kMax = 80;
  std::string out = "\"" + escapeControl(text.substr(0, kMax)) + "\"";
  if (text.size() > kMax) out += "...";
  return out;
}

std::string errorText(int error) { return std::strerror(error); }

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path out = file;
  out += std::string(suffix);
  return out;
}

// Renames `from` to `to` unless `to` exists. Returns false with errno set; EEXIST when taken.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without RENAME_NOREPLACE: check, then rename (single process, so no race).
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// The values as PrefStore keeps them.
using StoredValues = std::map<std::string, std::variant<int, std::string>, std::less<>>;

Json toJson(const StoredValues& values) {
  Json out = Json::object();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      out[key] = *i;
    } else {
      out[key] = std::get<std::string>(value);
    }
  }
  return out;
}

// Reading one preference file, phase by phase: the bytes, the JSON text, the envelope (format,
// version, checksum), the values. Each phase that refuses the file says why in `why`, which
// completes "prefs: <file> ..." in the log.

enum class FileRead { Read, Missing, Failed };

// The whole file, up to kMaxFileSize bytes.
FileRead readBytes(const std::filesystem::path& file, std::string& text, std::string& why) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
    why = "cannot be opened: " + errorText(errno);
    return FileRead::Failed;
  }
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    why = "cannot be read: " + errorText(errno);
  } else if (st.st_size > kMaxFileSize) {
    why = "is too large";
    ok = false;
  } else {
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    char buffer[4096];
    while (true) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = "cannot be read: " + errorText(errno);
        ok = false;
        break;
      }
      if (n == 0) break;
      if (got + static_cast<std::size_t>(n) > static_cast<std::size_t>(kMaxFileSize)) {
        why = "is too large";
        ok = false;
        break;
      }
      if (got + static_cast<std::size_t>(n) > text.size()) text.resize(got + n);
      std::memcpy(text.data() + got, buffer, static_cast<std::size_t>(n));
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  return ok ? FileRead::Read : FileRead::Failed;
}

// The text as one JSON document, refusing what a crash or a cut leaves of a file.
bool parseText(const std::string& text, Json& doc, std::string& why) {
  if (text.empty()) {
    why = "is empty";
    return false;
  }
  if (text.find_first_not_of('\0') == std::string::npos) {
    why = "is all NUL bytes";  // what a crash can leave of blocks that were never written
    return false;
  }
  // The store's values are flat; a deeper file is refused on its bytes, before the parser or
  // the checksum's serialisation could recurse through it.
  if (!jsonNestingWithin(text, kMaxNesting, /*comments=*/false)) {
    why = "is nested deeper than a preference file can be";
    return false;
  }
  try {
    doc = Json::parse(text);
  } catch (const Json::parse_error& e) {
    why = "is not valid JSON (byte " + std::to_string(e.byte) + ")";
    return false;
  } catch (const Json::exception&) {  // a number out of range and the like
    why = "is not valid JSON";
    return false;
  }
  // Every file this store writes ends in a newline after the closing brace, so any cut is seen
  // (a proper prefix of a JSON object is never a whole one, and the newline catches the rest).
  if (text.back() != '\n') {
    why = "is truncated";
    return false;
  }
  return true;
}

// The values object of a document whose format, version and checksum check out, else nullptr.
const Json* checkEnvelope(const Json& doc, std::string& why) {
  auto field = [&](const char* name) -> const Json* {
    auto it = doc.find(name);
    return it == doc.end() ? nullptr : &*it;
  };
  if (!doc.is_object()) {
    why = "is not a preference file";
    return nullptr;
  }
  const Json* format = field("format");
  if (!format || !format->is_string() || format->get_ref<const std::string&>() != kFormat) {
    why = "is not a preference file";
    return nullptr;
  }
  const Json* version = field("version");
  if (!version || !version->is_number_integer() || version->get<int64_t>() != kVersion) {
    why = "has an unknown version " +
          (version ? shownText(version->dump(-1, ' ', true, Json::error_handler_t::replace))
                   : std::string("(none)"));
    return nullptr;
  }
  const Json* crc = field("crc32");
  const Json* stored = field("values");
  if (doc.size() != 4 || !crc || !crc->is_string() || !stored || !stored->is_object()) {
    why = "is not a preference file of version 1";
    return nullptr;
  }
  if (crc->get_ref<const std::string&>() != crc32Hex(stored->dump())) {
    why = "fails its checksum";
    return nullptr;
  }
  return stored;
}

// Every stored value, each an int in range or a string the store can hold.
bool readValues(const Json& stored, StoredValues& values, std::string& why) {
  for (const auto& [key, value] : stored.items()) {
    if (refusal(key)) {
      why = "holds a key that cannot be stored";
      return false;
    }
    if (value.is_number_unsigned()) {
      auto v = value.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
        why = "holds an out-of-range number";
        return false;
      }
      values.emplace(key, static_cast<int>(v));
    } else if (value.is_number_integer()) {
      auto v = value.get<int64_t>();
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        why = "holds an out-of-range number";
        return false;
      }
      values.emplace(key, static_cast<int>(v));
    } else if (value.is_string() && !refusal(value.get_ref<const std::string&>())) {
      values.emplace(key, value.get<std::string>());
    } else {
      why = "holds a value that is neither an int nor a string";
      return false;
    }
  }
  return true;
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path folder, Log& log, std::string fileName)
    : folder_(std::move(folder)), path_(folder_ / fileName), log_(log) {}

PrefStore::~PrefStore() {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(writerMutex_);
    stopWriter_ = true;
  }
  writerWake_.notify_one();
  writer_.join();  // the writer saves what it was handed before it stops
  collect(false);
}

std::filesystem::path PrefStore::backupPath() const { return withSuffix(path_, ".bak"); }

PrefSource PrefStore::load() {
  collect(true);
  values_.clear();
  dirty_ = false;
  mainGood_ = false;
  // Leftovers of a save that was cut short; the files they would have replaced are intact.
  for (const char* suffix : {".tmp", ".bak.tmp"}) {
    const std::filesystem::path leftover = withSuffix(path_, suffix);
    if (::unlink(leftover.c_str()) != 0 && (errno == EISDIR || errno == EPERM)) {
      // A folder at that name would block every save for good.
      std::error_code ec;
      if (std::filesystem::is_directory(std::filesystem::symlink_status(leftover, ec)))
        moveAside(leftover, "is a folder where the store writes its files");
    }
  }

  Values values;
  bool missing = false;
  std::string why;
  if (readFile(path_, values, missing, why)) {
    values_ = std::move(values);
    mainGood_ = true;
    return PrefSource::File;
  }
  const bool mainMissing = missing;
  if (!mainMissing) moveAside(path_, why);

  const std::filesystem::path backup = backupPath();
  values.clear();
  if (readFile(backup, values, missing, why)) {
    values_ = std::move(values);
    log_.warning("prefs: loaded the backup " + backup.filename().string() +
                 (mainMissing ? " (" + path_.filename().string() + " is missing)" : ""));
    return PrefSource::Backup;
  }
  if (!missing) moveAside(backup, why);
  if (!mainMissing || !missing) log_.warning("prefs: starting from default preferences");
  return PrefSource::Defaults;
}

bool PrefStore::readFile(const std::filesystem::path& file, Values& values, bool& missing,
                         std::string& why) const {
  std::string text;
  const FileRead read = readBytes(file, text, why);
  missing = read == FileRead::Missing;
  if (read != FileRead::Read) return false;
  Json doc;
  if (!parseText(text, doc, why)) return false;
  const Json* stored = checkEnvelope(doc, why);
  return stored && readValues(*stored, values, why);
}

void PrefStore::moveAside(const std::filesystem::path& file, const std::string& why) {
  const std::string name = file.filename().string();
  for (int n = 1; n < 100000; ++n) {
    const std::filesystem::path target = withSuffix(file, ".corrupt-" + std::to_string(n));
    if (renameNoReplace(file, target)) {
      syncFolder(folder_);
      log_.warning("prefs: " + name + " " + why + "; moved it to " + target.filename().string());
      return;
    }
    if (errno != EEXIST) break;
  }
  log_.error("prefs: " + name + " " + why +
             ", and it could not be moved aside: " + errorText(errno));
}

bool PrefStore::checkKey(std::string_view key) const {
  if (const char* why = refusal(key)) {
    log_.warning("prefs: refused the key " + shownText(key) + ": it " + why);
    return false;
  }
  return true;
}

void PrefStore::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  dirty_ = true;
}

int PrefStore::getInt(std::string_view key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : def;
}

void PrefStore::setInt(std::string_view key, int value) {
  if (!checkKey(key)) return;
  set(key, value);
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(def);
}

void PrefStore::setString(std::string_view key, std::string_view value) {
  if (!checkKey(key)) return;
  if (const char* why = refusal(value)) {
    log_.warning("prefs: refused the value " + shownText(value) + " for the key " + shownText(key) +
                 ": it " + why);
    return;
  }
  set(key, std::string(value));
}

bool PrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PrefStore::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PrefStore::takeDirty() {
  const bool save = dirty_ && !savingDisabled_;
  dirty_ = false;
  return save;
}

bool PrefStore::flush() {
  collect(true);
  if (!takeDirty()) return true;
  return report(write(values_));
}

void PrefStore::startFlush() {
  collect(false);
  if (!takeDirty()) return;
  if (!writer_.joinable() && !startWriter()) {
    // No writer and none to be had: this save is made here, as flush() makes it, so that
    // nothing waits for a thread that does not exist.
    report(write(values_));
    return;
  }
  {
    std::lock_guard lock(writerMutex_);
    handed_ = values_;
  }
  writerWake_.notify_one();
}

bool PrefStore::startWriter() {
  try {
    if (fault("thread")) throw std::system_error(EAGAIN, std::generic_category(), "thread");
    writer_ = std::thread([this] { runWriter(); });
    return true;
  } catch (const std::system_error& e) {
    if (!writerWarned_) {
      log_.warning(std::string("prefs: no writer thread (") + e.what() +
                   "); saves are made on the main thread");
      writerWarned_ = true;
    }
    return false;
  }
}

bool PrefStore::waitForWriter() { return collect(true); }

bool PrefStore::writing() const {
  std::lock_guard lock(writerMutex_);
  return handed_.has_value() || saving_;
}

void PrefStore::setFaultHook(FaultHook hook) {
  collect(true);
  faultHook_ = std::move(hook);
}

void PrefStore::runWriter() {
  std::unique_lock lock(writerMutex_);
  while (true) {
    writerWake_.wait(lock, [this] { return stopWriter_ || handed_.has_value(); });
    if (!handed_) return;
    Values values = std::move(*handed_);
    handed_.reset();
    saving_ = true;
    lock.unlock();
    Outcome outcome = write(values);
    lock.lock();
    saving_ = false;
    finished_.push_back(std::move(outcome));
    writerDone_.notify_all();
  }
}

bool PrefStore::collect(bool wait) {
  std::vector<Outcome> done;
  {
    std::unique_lock lock(writerMutex_);
    if (wait) writerDone_.wait(lock, [this] { return !handed_ && !saving_; });
    if (finished_.empty()) return true;
    done.swap(finished_);
  }
  bool ok = true;
  for (const Outcome& outcome : done) ok = report(outcome);
  return ok;
}

PrefStore::Outcome PrefStore::write(const Values& values) {
  Outcome outcome;
  try {
    Json stored = toJson(values);
    Json doc = Json::object();
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["crc32"] = crc32Hex(stored.dump());
    doc["values"] = std::move(stored);
    outcome.ok = save(doc.dump(2) + "\n", outcome);
  } catch (const std::exception& e) {
    // Only a bug can get here (every stored text is checked UTF-8).
    outcome.failure = {std::string("serialize: ") + e.what(), 0};
  }
  return outcome;
}

bool PrefStore::report(const Outcome& outcome) {
  if (!outcome.backupWarning.empty()) log_.warning(outcome.backupWarning);
  if (outcome.ok) {
    if (failedSaves_ > 0) {
      log_.warning("prefs: saved " + path_.filename().string() + " after " +
                   std::to_string(failedSaves_) + " failed attempts");
    }
    failedSaves_ = 0;
    repeats_ = 0;
    lastFailure_.clear();
    return true;
  }
  // What failed is still to be saved: the next flush or hand-off tries again.
  dirty_ = true;
  ++failedSaves_;
  const Failure& failure = outcome.failure;
  std::string message = "prefs: could not save " + path_.string() + ": " + failure.step +
                        " failed" + (failure.error ? ": " + errorText(failure.error) : "");
  repeats_ = message == lastFailure_ ? repeats_ + 1 : 1;
  lastFailure_ = message;
  if (repeats_ < kLoggedRepeats) {
    log_.error(message);
  } else if (repeats_ == kLoggedRepeats) {
    log_.error(message + " (not logged again while it repeats)");
  }
  return false;
}

bool PrefStore::fault(std::string_view step) const {
  if (faultHook_ && faultHook_(step)) {
    errno = EIO;
    return true;
  }
  return false;
}

bool PrefStore::save(const std::string& text, Outcome& outcome) {
  const std::filesystem::path tmp = withSuffix(path_, ".tmp");
  auto fail = [&](const char* step) {
    outcome.failure = {step, errno};
    ::unlink(tmp.c_str());
    return false;
  };

  int fd = fault("open") ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("open");
  bool ok = !fault("write") && writeAll(fd, text);
  const char* step = "write";
  if (ok) {
    ok = !fault("fsync") && ::fsync(fd) == 0;
    step = "fsync";
  }
  int err = errno;
  // close() can report a deferred write error (NFS and the like), so it counts too.
  bool closed = ::close(fd) == 0 && !fault("close");
  if (!ok) {
    errno = err;
    return fail(step);
  }
  if (!closed) return fail("close");

  if (mainGood_) rotateBackup(outcome);

  if (fault("rename") || ::rename(tmp.c_str(), path_.c_str()) != 0) return fail("rename");
  mainGood_ = true;
  if (fault("dirsync") || !syncFolder(folder_)) {
    outcome.failure = {"fsync of the folder", errno};
    return false;
  }
  return true;
}

// Keeps the file about to be replaced as the backup. The main file stays in place throughout
// (a hard link becomes the new backup), so a kill at any point leaves a good main file. A
// backup that cannot be made is not a failed save: the older backup stays, and is still good.
void PrefStore::rotateBackup(Outcome& outcome) {
  const std::filesystem::path backup = backupPath();
  const std::filesystem::path backupTmp = withSuffix(path_, ".bak.tmp");
  ::unlink(backupTmp.c_str());
  bool ok;
  std::string step;
  if (!fault("link") && ::link(path_.c_str(), backupTmp.c_str()) == 0) {
    ok = !fault("backup") && ::rename(backupTmp.c_str(), backup.c_str()) == 0;
    step = "rename";
    if (!ok) {
      int err = errno;
      ::unlink(backupTmp.c_str());
      errno = err;
    }
  } else {
    // No hard links here (some file systems): move the file itself. Until the new file is
    // renamed in, only the backup exists, and load() falls back to it.
    ok = !fault("backup") && ::rename(path_.c_str(), backup.c_str()) == 0;
    step = "move";
    if (ok) mainGood_ = false;
  }
  if (ok) {
    backupWarned_ = false;
  } else if (!backupWarned_) {
    backupWarned_ = true;
    outcome.backupWarning = "prefs: could not keep a backup (" + step + " to " +
                            backup.filename().string() + " failed: " + errorText(errno) + ")";
  }
}

std::vector<PrefStore::Entry> PrefStore::entries() const {
  std::vector<Entry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    Entry e;
    e.key = key;
    if (const int* i = std::get_if<int>(&value)) {
      e.intValue = *i;
    } else {
      e.isString = true;
      e.stringValue = std::get<std::string>(value);
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace platform
