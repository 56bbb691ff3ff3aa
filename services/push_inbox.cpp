#include "services/push_inbox.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

namespace sniper {

namespace fs = std::filesystem;

namespace {

bool refuse(std::string& why, std::string text) {
  why = std::move(text);
  return false;
}

}  // namespace

bool parsePushMessage(const std::string& text, PushMessage& out, std::string& why) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return refuse(why, "it is not JSON");
  if (!doc.is_object()) return refuse(why, "it is not a JSON object");
  auto from = doc.find("from");
  if (from == doc.end() || !from->is_string())
    return refuse(why, "\"from\" is missing or not a string");
  PushMessage message;
  message.from = from->get<std::string>();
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

bool PushInbox::prepare(std::string& why) const {
  if (folder_.empty()) return refuse(why, "there is no data folder");
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec || !fs::is_directory(folder_, ec)) {
    why = "the folder " + folder_.string() + " cannot be made" + (ec ? ": " + ec.message() : "");
    return false;
  }
  return true;
}

void PushInbox::take(const std::function<void(const PushMessage&)>& deliver,
                     const Report& report) {
  std::error_code ec;
  std::vector<fs::path> waiting;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && !taken_.count(it->path().filename().string()))
      waiting.push_back(it->path());
  std::sort(waiting.begin(), waiting.end());
  if (waiting.size() > kMaxPerTake) waiting.resize(kMaxPerTake);
  for (const fs::path& file : waiting) {
    std::string text, why;
    PushMessage message;
    if (!readFile(file, text, why) || !parsePushMessage(text, message, why)) {
      setAside(file, why, report);
      continue;
    }
    if (!fs::remove(file, ec)) {
      report("Push message " + file.string() + " cannot be removed after reading" +
             (ec ? ": " + ec.message() : "") + "; it will not be read again in this run");
      taken_.insert(file.filename().string());
    }
    deliver(message);
  }
}

bool PushInbox::readFile(const fs::path& file, std::string& text, std::string& why) const {
  std::error_code ec;
  // Only plain files: a link could point anywhere on the machine.
  if (!fs::is_regular_file(fs::symlink_status(file, ec)))
    return refuse(why, "it is not a plain file");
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
