// File and folder names built from stored values (a save slot, a profile name) never leave the
// folder they are meant for.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// `folder / name` when `name` is 1 to 64 characters of [A-Za-z0-9._-], is not "." or "..",
// and does not start with '-'; otherwise nothing.
std::optional<std::filesystem::path> safeChildPath(const std::filesystem::path& folder,
                                                   std::string_view name);

// True for a path that stays inside whatever folder it is taken from: '/'-separated names,
// nothing absolute, empty, "." or "..", and no NUL. ("pictures/splash.png" is one;
// "/etc/passwd" and "../../x" are not.)
bool isPlainRelativePath(std::string_view path);

}  // namespace platform
