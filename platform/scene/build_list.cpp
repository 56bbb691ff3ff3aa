/*
 * Reads a JSON list of scenes, checks it entry by entry and appends the scenes to the engine.
 * readBuildList goes on after a bad entry, so one run reports problems in several entries, but it
 * returns an empty list if it found any. addBuildList touches the engine only when the whole list
 * passed and the engine has no scenes yet, which keeps an entry's position equal to its build
 * index.
 */
#include "platform/scene/build_list.h"

#include <set>

#include "platform/app/safe_path.h"
#include "platform/engine/engine.h"
#include "platform/scene/internal/load_context.h"

namespace platform {

using namespace scene_internal;

namespace {

// Stops at the entry's first problem, so an entry adds at most one. `out` may be partly filled
// when this returns false; the caller must drop it.
bool readEntry(const json& e, const std::string& file, const std::string& where, int expected,
               BuildListEntry& out, std::vector<SceneProblem>& problems) {
  // Returns false so that a check can report and leave in one statement. `key` is appended to the
  // entry's JSON path: "/scenes/2" and "/file" give "/scenes/2/file".
  auto fail = [&](const std::string& key, std::string message) {
    problems.push_back({file, where + key, "", "", "", std::move(message)});
    return false;
  };
  if (!e.is_object()) return fail("", "expected {\"index\": n, \"name\": text, \"file\": path}");
  // Unknown keys come first, so a misspelt "nmae" is reported as spelt and not as a missing name.
  for (const auto& [key, value] : e.items())
    if (key != "index" && key != "name" && key != "file")
      return fail("/" + key, "unknown key '" + key + "' (index, name, file)");
  if (!e.contains("index") || !e["index"].is_number_integer())
    return fail("/index", "expected an integer index");
  if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
    return fail("/name", "expected a scene name");
  if (!e.contains("file") || !e["file"].is_string())
    return fail("/file", "expected a scene file path");
  // Compared in 64 bits: cut down to an int, 4294967296 could pass for index 0.
  if (e["index"].get<std::int64_t>() != expected)
    return fail("/index",
                "expected index " + std::to_string(expected) + " (indices run from 0 in order)");
  const std::string& entry = e["file"].get_ref<const std::string&>();
  // Entries are scene files beside the list or below it: never the list itself, a template,
  // or a file elsewhere on the machine.
  if (!isPlainRelativePath(entry))
    return fail("/file",
                "the scene file '" + entry + "' is not a plain path inside the assets folder");
  if (!entry.ends_with(".scene.json"))
    return fail("/file", "the file '" + entry + "' is not a scene file (*.scene.json)");
  out.index = expected;
  out.name = e["name"].get<std::string>();
  out.file = std::filesystem::path(file).parent_path() / entry;
  // With an error_code a failed lookup gives false instead of throwing, so it too ends as a
  // problem of this entry.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(out.file, ec))
    return fail("/file", "the scene file '" + e["file"].get<std::string>() + "' does not exist");
  return true;
}

}  // namespace

std::vector<BuildListEntry> readBuildList(const std::filesystem::path& file,
                                          std::vector<SceneProblem>& problems,
                                          const SceneLimits& limits) {
  std::vector<BuildListEntry> out;
  const std::string name = file.string();
  // `problems` may hold entries from before this call; only growth past this count makes the list
  // fail.
  const std::size_t before = problems.size();
  std::string text;
  json doc;
  if (!readFileText(file, limits, text, problems) || !parseJson(text, name, limits, doc, problems))
    return out;
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    problems.push_back({name, "/scenes", "", "", "", "expected {\"scenes\": [...]}"});
    return out;
  }
  for (const auto& [key, value] : doc.items())
    if (key != "format" && key != "scenes")
      problems.push_back({name, "/" + key, "", "", "", "unknown key '" + key + "'"});
  if (doc.contains("format") && doc["format"] != "sniper-build-list")
    problems.push_back({name, "/format", "", "", "", "expected the format \"sniper-build-list\""});
  std::set<std::string> names;
  const json& scenes = doc["scenes"];
  for (std::size_t i = 0; i < scenes.size() && i < limits.maxArray; ++i) {
    BuildListEntry entry;
    std::string where = "/scenes/" + std::to_string(i);
    // The expected index is the array position even after a bad entry, so one mistake does not
    // shift the entries behind it.
    if (!readEntry(scenes[i], name, where, static_cast<int>(i), entry, problems)) continue;
    if (!names.insert(entry.name).second)
      problems.push_back(
          {name, where + "/name", "", "", "", "two scenes are named '" + entry.name + "'"});
    out.push_back(std::move(entry));
  }
  // All or nothing: leaving out just the bad entries would move later scenes to other indices.
  if (problems.size() != before) out.clear();
  return out;
}

bool addBuildList(Engine& engine, const Registry& reg, const std::filesystem::path& file,
                  std::string& error) {
  std::vector<SceneProblem> problems;
  std::vector<BuildListEntry> entries = readBuildList(file, problems);
  // With 2 scenes already there, the list's entry 0 would become scene 2.
  if (problems.empty() && engine.scenes().count() != 0)
    problems.push_back({file.string(), "", "", "", "",
                        "the engine already has " + std::to_string(engine.scenes().count()) +
                            " scenes, so the list's indices would not be their build indices"});
  if (!problems.empty()) {
    error = joinProblems(problems);
    return false;
  }
  for (const auto& e : entries) engine.scenes().add(e.name, sceneFileBuilder(reg, e.file));
  return true;
}

}  // namespace platform
