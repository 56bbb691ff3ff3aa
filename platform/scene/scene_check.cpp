/*
 * Turns a list of paths into one CheckResult: folders are expanded into the files whose names are
 * recognised, and the name alone decides how a file is read. Each scene or template gets an engine
 * of its own, so nothing loaded for one file is seen by the next. A path that fails adds a problem
 * and the run carries on.
 */
#include "platform/scene/scene_check.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene_loader.h"

namespace platform {

namespace {

enum class FileKind { Scene, Template, BuildList, Other };

bool endsWith(const std::string& s, const std::string& suffix) {
  // The size test comes first because the unsigned subtraction would wrap for a name shorter than
  // the suffix.
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

FileKind kindOf(const std::filesystem::path& p) {
  const std::string name = p.filename().string();
  if (endsWith(name, ".scene.json")) return FileKind::Scene;
  if (endsWith(name, ".template.json")) return FileKind::Template;
  if (name == "build_list.json") return FileKind::BuildList;
  return FileKind::Other;
}

void checkOne(const Registry& reg, const std::filesystem::path& file, CheckResult& result) {
  LoadOptions options;
  // This also makes the loader skip its quick attempt and build every template it reads.
  options.runChecks = true;
  auto& problems = result.problems;
  switch (kindOf(file)) {
    case FileKind::Scene: {
      ++result.scenes;
      Engine scratch;
      scratch.buildOrDiscard([&] {
        SceneLoad load = loadScene(scratch, reg, file, options);
        problems.insert(problems.end(), load.problems.begin(), load.problems.end());
        // Returning false discards the build even when the load succeeded; the problems were
        // copied out above because `load` ends with this lambda.
        return false;
      });
      break;
    }
    case FileKind::Template: {
      ++result.templates;
      Engine scratch;
      TemplateLoad load = loadTemplate(scratch, reg, file, options);
      problems.insert(problems.end(), load.problems.begin(), load.problems.end());
      break;
    }
    case FileKind::BuildList:
      ++result.buildLists;
      readBuildList(file, problems);
      break;
    case FileKind::Other:
      // Reached only for a file named directly, as the folder walk filters out this kind.
      problems.push_back({file.string(), "", "", "", "",
                          "not a scene (*.scene.json), template (*.template.json) or build list"});
      break;
  }
}

}  // namespace

CheckResult checkFiles(const Registry& reg, const std::vector<std::filesystem::path>& paths) {
  CheckResult result;
  for (const auto& path : paths) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      result.problems.push_back({path.string(), "", "", "", "", "no such file or folder"});
      continue;
    }
    if (!std::filesystem::is_directory(path, ec)) {
      checkOne(reg, path, result);
      continue;
    }
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file(ec) && kindOf(it->path()) != FileKind::Other)
        files.push_back(it->path());
    // Files found before the walk failed are still checked below.
    if (ec)
      result.problems.push_back(
          {path.string(), "", "", "", "", "cannot read the folder: " + ec.message()});
    // Directory order is unspecified, so sorting keeps the order of problems the same between
    // runs.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) checkOne(reg, f, result);
  }
  return result;
}

}  // namespace platform
