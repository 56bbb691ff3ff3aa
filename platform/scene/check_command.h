// The program's check command: `check [FILES or FOLDERS]`.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace platform {

class Registry;

// Checks the given files and folders (none: the whole assets folder), prints one line per
// problem, or one summary line when there is none, and returns the exit code: 1 with problems.
int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, const Registry& reg,
                    const std::filesystem::path& assetsDir);

}  // namespace platform
