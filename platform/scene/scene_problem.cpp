/*
 * Words problem records as message text: text() builds one record's line, skipping the parts that
 * are empty, and joinProblems puts those lines together.
 */
#include "platform/scene/scene_problem.h"

namespace platform {

std::string SceneProblem::text() const {
  std::string out = file.empty() ? std::string("<text>") : file;
  std::string where;
  // The first part follows a space and later ones a comma; a lone field gives ": field 'hp': ".
  auto add = [&](const char* label, const std::string& value) {
    if (value.empty()) return;
    where += where.empty() ? " " : ", ";
    where += std::string(label) + " '" + value + "'";
  };
  add("object", objectPath);
  add("component", component);
  add("field", field);
  out += (where.empty() ? ": " : ":" + where + ": ") + message;
  if (!jsonPath.empty()) out += " (at " + jsonPath + ")";
  return out;
}

std::string joinProblems(const std::vector<SceneProblem>& problems) {
  std::string out;
  for (const auto& p : problems) {
    if (!out.empty()) out += '\n';
    out += p.text();
  }
  return out;
}

}  // namespace platform
