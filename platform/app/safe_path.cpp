#include "platform/app/safe_path.h"

namespace platform {

namespace {

constexpr std::size_t kMaxNameLength = 64;

bool allowed(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

}  // namespace

std::optional<std::filesystem::path> safeChildPath(const std::filesystem::path& folder,
                                                   std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return std::nullopt;
  if (name == "." || name == ".." || name.front() == '-') return std::nullopt;
  for (char c : name) {
    if (!allowed(c)) return std::nullopt;
  }
  std::filesystem::path child = folder / std::filesystem::path(name);
  // One plain path element below the folder: with no separator in the name this always holds,
  // and it stays as the rule the result obeys.
  if (child.filename() != std::filesystem::path(name)) return std::nullopt;
  return child;
}

bool isPlainRelativePath(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace platform
