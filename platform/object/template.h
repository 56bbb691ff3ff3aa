// Templates: object trees the game copies at run time (enemies, effects, wreck parts).
// A template is a recipe that builds a fresh tree; scene files make them from template files,
// tests from code.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Engine;
class GameObject;

struct Template {
  std::string name;
  // Builds the tree and returns its root, or nullptr after logging what went wrong.
  std::function<GameObject*(Engine&)> build;
};

using TemplateRef = std::shared_ptr<const Template>;

class TemplateLibrary {
 public:
  void add(TemplateRef t) {
    byName_[t->name] = std::move(t);
    ++version_;
  }
  TemplateRef get(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
  }
  void clear() {
    byName_.clear();
    ++version_;
  }
  // Changes whenever the library does: what was found by name before is found again while it
  // is the same.
  std::uint64_t version() const { return version_; }

 private:
  std::map<std::string, TemplateRef, std::less<>> byName_;
  std::uint64_t version_ = 0;
};

}  // namespace platform
