// Checking a template a load reads without building it. A load must find every problem of each
// template it lists, also of those no one copies (two of the three cities in every mission), so
// it walks the file as a build would, reading each component's fields into one sample component
// of the type and keeping only the names and component types of the objects: what the
// references and overrides of the files that copy the template look at. A copy of a template
// checked this way stands for that template's objects, with no walk of its file again.
//
// The walk stops at its first problem, and at what it cannot tell (a template made in code or
// read by another load): the load then checks the template by building a copy, which finds and
// words the problems exactly. Internal to platform/scene.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/internal/load_context.h"

namespace platform::scene_internal {

// An object as the check sees it.
// Its components and children live in the check's own room, with no allocation of their own:
// a copy's root shares the children of the template's root, and nothing is put under it.
struct DryObject {
  std::string_view name;  // views a parsed file
  std::span<const ComponentInfo* const> components;
  DryObject* firstChild = nullptr;
  DryObject* lastChild = nullptr;
  DryObject* nextSibling = nullptr;
  void adopt(DryObject& child) {
    (lastChild ? lastChild->nextSibling : firstChild) = &child;
    lastChild = &child;
  }
};

// What a copy of a checked template is to the files that copy it.
struct TemplateShape {
  std::deque<DryObject> objects;  // the root first; the copies inside it share their own
  DryPathTable paths;             // below the root, "." for the root itself
  std::size_t count = 0;          // objects a copy makes, the copies inside it included
  int levels = 0;                 // template levels: itself and the copies inside it
};

// The checks of one load: the templates it checked and a sample of each component type.
class DryCheck {
 public:
  DryCheck() = default;
  DryCheck(const DryCheck&) = delete;
  DryCheck& operator=(const DryCheck&) = delete;
  ~DryCheck();

  // Checks `t`, a template read from a file by this load. True when no problem is found; its
  // shape is kept for the load. False when it has a problem or the check cannot tell.
  bool check(Engine& engine, const Registry& reg, const LoadOptions& options, const Template& t);

  // The shape of a template this load checked, or null.
  const TemplateShape* shapeOf(const Template& t) const;
  // The component of the type that the fields are read into, made on first use.
  Component& sample(const ComponentInfo& info);
  // Room for a new object of the template being checked.
  DryObject& newObject(std::string_view name);
  // Room for `n` components of an object, for the whole check.
  const ComponentInfo** componentRoom(std::size_t n);

 private:
  std::unordered_map<const TemplateDoc*, TemplateShape> shapes_;
  std::unordered_map<const ComponentInfo*, std::unique_ptr<Component>> samples_;
  TemplateShape* building_ = nullptr;
  std::vector<std::unique_ptr<const ComponentInfo*[]>> rooms_;
  const ComponentInfo** room_ = nullptr;
  std::size_t roomLeft_ = 0;
};

}  // namespace platform::scene_internal
