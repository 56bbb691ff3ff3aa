// Reading files and parsing JSON under the limits that keep a hostile file harmless.
#include <fstream>
#include <system_error>

#include "platform/json/json_nesting.h"
#include "platform/scene/internal/load_context.h"

namespace platform::scene_internal {

bool readFileText(const std::filesystem::path& path, const SceneLimits& limits, std::string& out,
                  std::vector<SceneProblem>& problems) {
  auto fail = [&](std::string message) {
    problems.push_back(SceneProblem{path.string(), "", "", "", "", std::move(message)});
    return false;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail("the file does not exist");
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return fail("the file cannot be read: " + ec.message());
  if (size > limits.maxFileBytes)
    return fail("the file is " + std::to_string(size) + " bytes, more than the " +
                std::to_string(limits.maxFileBytes) + " allowed");
  std::ifstream in(path, std::ios::binary);
  out.assign(static_cast<std::size_t>(size), '\0');
  if (!in.read(out.data(), static_cast<std::streamsize>(size)))
    return fail("the file cannot be read");
  return true;
}

bool parseJson(const std::string& text, const std::string& file, const SceneLimits& limits,
               json& out, std::vector<SceneProblem>& problems) {
  auto fail = [&](std::string message) {
    problems.push_back(SceneProblem{file, "", "", "", "", std::move(message)});
    return false;
  };
  if (text.size() > limits.maxFileBytes)
    return fail("the text is " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(limits.maxFileBytes) + " allowed");
  // The depth is checked on the bytes: a parse callback would do it too, but the library then
  // rescans the parent container at every object's end, which is quadratic in an array's length.
  if (!jsonNestingWithin(text, limits.maxDepth, /*comments=*/true))
    return fail("the JSON is nested deeper than " + std::to_string(limits.maxDepth) + " levels");
  try {
    out = json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    return fail(std::string("not valid JSON: ") + e.what());
  }
  return true;
}

}  // namespace platform::scene_internal
