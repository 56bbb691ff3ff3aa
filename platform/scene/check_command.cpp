/*
 * Runs the scene checker over the given paths, or the assets folder when there are none, and turns
 * the result into lines and an exit code.
 */
#include "platform/scene/check_command.h"

#include <ostream>

#include "platform/log/log.h"
#include "platform/scene/scene_check.h"

namespace platform {

int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, const Registry& reg,
                    const std::filesystem::path& assetsDir) {
  std::vector<std::filesystem::path> paths(args.begin(), args.end());
  if (paths.empty()) paths.push_back(assetsDir);
  CheckResult result = checkFiles(reg, paths);
  // Problem texts can quote names from the files, hence escapeControl before printing.
  for (const auto& p : result.problems) out << escapeControl(p.text()) << '\n';
  if (!result.problems.empty()) return 1;
  out << "checked " << result.scenes << " scenes, " << result.templates << " templates and "
      << result.buildLists << " build lists: no problems\n";
  return 0;
}

}  // namespace platform
