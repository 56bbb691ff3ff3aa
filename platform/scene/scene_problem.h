// One problem found in a scene, template or build list file, with everything needed to find it.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct SceneProblem {
  std::string file;
  std::string jsonPath;    // "/objects/0/components/1/fields/TimeLeft"; empty for the whole file
  std::string objectPath;  // "Level/Enemies/Enemy 1"; empty outside the object tree
  std::string component;   // registered component name, when the problem is in one
  std::string field;       // field, or "binding <n>" for an entry of a binding list
  std::string message;     // what was found and what was expected

  // "file: object 'a/b', component 'C', field 'f': message (at /json/path)"
  std::string text() const;
};

// The problems one per line, for a load's error string.
std::string joinProblems(const std::vector<SceneProblem>& problems);

}  // namespace platform
