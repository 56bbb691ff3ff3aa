/*
 * Turns a folder of message files into calls of a handler, with a record on disk that keeps a
 * message from being delivered twice. prepare comes first, since it loads the ids that take
 * compares against. For each waiting file, take runs readFile and parsePushMessage, then either
 * setAside or delivery, remember and removal. delivered_ and deliveredOrder_ hold the same ids and
 * change together, while taken_ lists file names to pass over until the run ends.
 */
#include "services/push_inbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

namespace sniper {

namespace fs = std::filesystem;

namespace {

// Always returns false, so that a check can set its reason and leave in one statement.
bool refuse(std::string& why, std::string text) {
  why = std::move(text);
  return false;
}

}  // namespace

// Fills a local message and moves it to out only at the end, so a refused text leaves out as it
// was. Keys it does not know are ignored.
bool parsePushMessage(const std::string& text, PushMessage& out, std::string& why) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return refuse(why, "it is not JSON");
  if (!doc.is_object()) return refuse(why, "it is not a JSON object");
  auto from = doc.find("from");
  if (from == doc.end() || !from->is_string())
    return refuse(why, "\"from\" is missing or not a string");
  PushMessage message;
  message.from = from->get<std::string>();
  if (auto id = doc.find("id"); id != doc.end()) {
    // The record holds one id per line, so an id with a newline in it would be read back as two.
    // An empty id is refused because empty stands for "none given".
    if (!id->is_string() || id->get_ref<const std::string&>().empty() ||
        id->get_ref<const std::string&>().find('\n') != std::string::npos)
      return refuse(why, "\"id\" is not a one-line string");
    message.id = id->get<std::string>();
  }
  if (auto data = doc.find("data"); data != doc.end()) {
    if (!data->is_object()) return refuse(why, "\"data\" is not an object");
    for (auto it = data->begin(); it != data->end(); ++it) {
      if (!it.value().is_string())
        return refuse(why, "\"data\" value \"" + it.key() + "\" is not a string");
      message.data.emplace(it.key(), it.value().get<std::string>());
    }
  }
  if (auto opened = doc.find("opened"); opened != doc.end()) {
    if (!opened->is_boolean()) return refuse(why, "\"opened\" is not true or false");
    message.notificationOpened = opened->get<bool>();
  }
  out = std::move(message);
  return true;
}

bool PushInbox::prepare(std::string& why) {
  if (folder_.empty()) return refuse(why, "there is no data folder");
  std::error_code ec;
  // symlink_status looks at the link itself, not its target. A folder that does not exist yet
  // passes this test and is created below.
  if (fs::is_symlink(fs::symlink_status(folder_, ec)))
    return refuse(why, "the folder " + folder_.string() + " is a symbolic link; refused");
  fs::create_directories(folder_, ec);
  if (ec || !fs::is_directory(folder_, ec)) {
    why = "the folder " + folder_.string() + " cannot be made" + (ec ? ": " + ec.message() : "");
    return false;
  }
  loadDelivered([](const std::string&) {});
  return true;
}

// Rebuilds both id containers from the record, keeps the newest ids and rewrites the file when it
// has grown. A record that cannot be opened, as on the first run, leaves both empty without a
// report.
void PushInbox::loadDelivered(const Report& report) {
  deliveredOrder_.clear();
  delivered_.clear();
  fs::path file = folder_ / kDeliveredFile;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < kMaxFileBytes;)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  std::size_t start = 0;
  // An id counts only once its newline is there, so a last line cut short is ignored. A repeated
  // id keeps its first place in the order.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string id = text.substr(start, end - start);
    if (!id.empty() && delivered_.insert(id).second) deliveredOrder_.push_back(std::move(id));
  }
  // The front is the oldest: of 300 ids, the first 44 go, from both containers.
  while (deliveredOrder_.size() > kRememberedIds) {
    delivered_.erase(deliveredOrder_.front());
    deliveredOrder_.pop_front();
  }
  // Rewrites when the text read reaches 32768 bytes or when the full 256 ids are held.
  if (text.size() >= kMaxFileBytes / 2 || deliveredOrder_.size() == kRememberedIds) {
    // Written whole under another name and renamed, so a crash leaves the old or the new record.
    fs::path fresh = folder_ / (std::string(kDeliveredFile) + ".new");
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    for (const std::string& id : deliveredOrder_) out << id << '\n';
    out.close();
    std::error_code ec;
    // The stream is tested after close, which is when buffered data may still fail to be written.
    // On failure the old record stays in place.
    if (out) fs::rename(fresh, file, ec);
    if (!out || ec) report("Push inbox: the record of delivered messages cannot be shortened");
  }
}

// The id enters memory even when the file cannot be written, so within this run the message still
// counts as delivered.
void PushInbox::remember(const std::string& id, const Report& report) {
  if (delivered_.insert(id).second) deliveredOrder_.push_back(id);
  fs::path file = folder_ / kDeliveredFile;
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  std::string line = id + "\n";
  bool ok = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  if (fd >= 0) ::close(fd);
  if (!ok) report("Push inbox: message " + id + " cannot be recorded as delivered");
}

void PushInbox::take(const std::function<void(const PushMessage&)>& deliver, const Report& report) {
  std::error_code ec;
  std::vector<fs::path> waiting;
  // With the error_code forms a folder that cannot be listed ends the loop instead of throwing.
  // The extension test also passes over "x.json.bad", whose extension is ".bad".
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && !taken_.count(it->path().filename().string()))
      waiting.push_back(it->path());
  // Sorted before the cut, because directory order is unspecified. Of 20 files, the first 16 by
  // name are handled now and 4 wait for a later call.
  std::sort(waiting.begin(), waiting.end());
  if (waiting.size() > kMaxPerTake) waiting.resize(kMaxPerTake);
  for (const fs::path& file : waiting) {
    std::string text, why;
    PushMessage message;
    if (!readFile(file, text, why) || !parsePushMessage(text, message, why)) {
      setAside(file, why, report);
      continue;
    }
    // With the file name as id, a later file of the same name and without an id is removed
    // undelivered while that name is remembered.
    const std::string id = message.id.empty() ? file.filename().string() : message.id;
    // Delivered before it is removed: a crash in between repeats a message, never loses one.
    if (!delivered_.count(id)) {
      deliver(message);
      remember(id, report);
    }
    // remove also returns false, with no error set, when the file is already gone; hence the
    // optional reason in the report.
    if (!fs::remove(file, ec)) {
      report("Push message " + file.string() + " cannot be removed after reading" +
             (ec ? ": " + ec.message() : "") + "; it will not be read again in this run");
      taken_.insert(file.filename().string());
    }
  }
}

bool PushInbox::readFile(const fs::path& file, std::string& text, std::string& why) const {
  std::error_code ec;
  // Only plain files: a link could point anywhere on the machine.
  if (!fs::is_regular_file(fs::symlink_status(file, ec)))
    return refuse(why, "it is not a plain file");
  // Checked before reading, so that an oversized file is not loaded into memory; exactly 65536
  // bytes still passes.
  auto size = fs::file_size(file, ec);
  if (ec) return refuse(why, "its size cannot be read: " + ec.message());
  if (size > kMaxFileBytes)
    return refuse(why, "it is larger than " + std::to_string(kMaxFileBytes) + " bytes");
  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse(why, "it cannot be opened");
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return refuse(why, "it cannot be read");
  return true;
}

// The new name no longer ends in ".json", so take does not pick the file up again. If the rename
// fails, taken_ does that job and keeps the same report from coming back on every call.
void PushInbox::setAside(const fs::path& file, const std::string& why, const Report& report) {
  fs::path aside = file;
  aside += ".bad";
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    taken_.insert(file.filename().string());
    report("Push message " + file.string() + " is not usable: " + why +
           "; it cannot be set aside (" + ec.message() + ") and is skipped for this run");
    return;
  }
  report("Push message " + file.string() + " is not usable: " + why + "; set aside as " +
         aside.filename().string());
}

}  // namespace sniper
