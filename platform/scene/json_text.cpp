// Reading files and parsing JSON under the limits that keep a hostile file harmless.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/json/json_nesting.h"
#include "platform/scene/internal/load_context.h"

namespace platform::scene_internal {

bool readFileText(const std::filesystem::path& path, const SceneLimits& limits, std::string& out,
                  std::vector<SceneProblem>& problems, int opened) {
  auto fail = [&](std::string message) {
    problems.push_back(SceneProblem{path.string(), "", "", "", "", std::move(message)});
    return false;
  };
  // Opened first and asked about through the open file: one system call fewer per file than
  // asking the path. Without blocking, so that a pipe or a device under the name is turned down
  // instead of waited on.
  const auto tooLarge = [&](std::uintmax_t size) {
    return fail("the file is " + std::to_string(size) + " bytes, more than the " +
                std::to_string(limits.maxFileBytes) + " allowed");
  };
  const int fd = opened >= 0 ? opened : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    if (fd >= 0) ::close(fd);
    // Why it cannot be opened, in the words the checks of the path give.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail("the file does not exist");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail("the file cannot be read: " + ec.message());
    if (size > limits.maxFileBytes) return tooLarge(size);
    return fail("the file cannot be read");
  }
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (!S_ISREG(info.st_mode) || size > limits.maxFileBytes) {
    ::close(fd);
    return S_ISREG(info.st_mode) ? tooLarge(size) : fail("the file does not exist");
  }
  // Plain reads: a stream's buffer and locale cost more than the read of a small file.
  out.assign(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got < out.size()) return fail("the file cannot be read");
  return true;
}

namespace {

// The library's own builder of values, stopped at the first array or object that opens deeper
// than the limit.
struct DepthLimitedDom : nlohmann::detail::json_sax_dom_parser<json> {
  DepthLimitedDom(json& root, int maxDepth) : json_sax_dom_parser(root, true), maxDepth(maxDepth) {}
  bool start_object(std::size_t n) { return enter() && json_sax_dom_parser::start_object(n); }
  bool start_array(std::size_t n) { return enter() && json_sax_dom_parser::start_array(n); }
  bool end_object() {
    --depth;
    return json_sax_dom_parser::end_object();
  }
  bool end_array() {
    --depth;
    return json_sax_dom_parser::end_array();
  }
  bool enter() {
    tooDeep = ++depth > maxDepth;
    return !tooDeep;
  }

  int maxDepth;
  int depth = 0;
  bool tooDeep = false;
};

}  // namespace

bool parseJson(const std::string& text, const std::string& file, const SceneLimits& limits,
               json& out, std::vector<SceneProblem>& problems) {
  auto fail = [&](std::string message) {
    problems.push_back(SceneProblem{file, "", "", "", "", std::move(message)});
    return false;
  };
  if (text.size() > limits.maxFileBytes)
    return fail("the text is " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(limits.maxFileBytes) + " allowed");
  // The depth is counted as the parser opens arrays and objects, and the parse stops at the first
  // one too deep. (A parse callback would do it too, but the library then rescans the parent
  // container at every object's end, which is quadratic in an array's length.) When the text
  // is broken, its depth is measured on the bytes, so that a text both too deep and broken is
  // called too deep wherever the break is.
  DepthLimitedDom dom(out, limits.maxDepth);
  std::string error;
  try {
    json::sax_parse(text, &dom, json::input_format_t::json, /*strict=*/true,
                    /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    error = e.what();
  }
  if (dom.tooDeep || (!error.empty() && !jsonNestingWithin(text, limits.maxDepth, true))) {
    out = json();
    return fail("the JSON is nested deeper than " + std::to_string(limits.maxDepth) + " levels");
  }
  if (!error.empty()) {
    out = json();
    return fail("not valid JSON: " + error);
  }
  return true;
}

namespace {

struct ParsedFile {
  int maxDepth;
  std::shared_ptr<const JsonTree> doc;  // holds the text it was parsed from
};

// Never destroyed: a run's last engine may still hold templates of it at exit, and freeing a
// few megabytes of values then is work nobody sees.
struct ParsedFiles {
  std::mutex mutex;
  std::map<std::string, ParsedFile, std::less<>> byKey;
};

ParsedFiles& parsedFiles() {
  static ParsedFiles* files = new ParsedFiles;
  return *files;
}

// The shipped game has some fifty scene and template files; a tool that reads many more
// starts over rather than holding them all.
constexpr std::size_t kMaxParsedFiles = 256;

}  // namespace

std::shared_ptr<const JsonTree> parseFileTree(const std::string& key, std::string text,
                                              const std::string& file, const SceneLimits& limits,
                                              std::vector<SceneProblem>& problems) {
  ParsedFiles& files = parsedFiles();
  {
    std::lock_guard<std::mutex> lock(files.mutex);
    auto it = files.byKey.find(key);
    if (it != files.byKey.end() && it->second.maxDepth == limits.maxDepth &&
        it->second.doc->text() == text)
      return it->second.doc;
  }
  auto doc = parseJsonTree(std::move(text), file, limits, problems);
  if (!doc) return nullptr;
  std::lock_guard<std::mutex> lock(files.mutex);
  if (files.byKey.size() >= kMaxParsedFiles) files.byKey.clear();
  files.byKey[key] = ParsedFile{limits.maxDepth, doc};
  return doc;
}

void forgetParsedFiles() {
  ParsedFiles& files = parsedFiles();
  std::lock_guard<std::mutex> lock(files.mutex);
  files.byKey.clear();
}

}  // namespace platform::scene_internal
