// Building object trees from parsed files. Internal to platform/scene.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/internal/load_context.h"

namespace platform::scene_internal {

// The build function of a template read from a file; kept as a named type so that a load can
// find the parsed file behind a Template (std::function::target) and report into its own
// problem list instead of the log.
struct FileTemplateBuild {
  std::shared_ptr<const TemplateDoc> doc;
  const Registry* registry;
  GameObject* operator()(Engine& engine) const;
};

std::shared_ptr<const TemplateDoc> docOf(const Template& t);

// One object of a file and its children (or a template copy) under `parent`; `parentPath` is
// the path of `parent` in `scope` ("" for none).
GameObject* buildObject(LoadContext& ctx, const JsonValue& node, const Where& where,
                        Transform* parent, Scope& scope, const std::string& parentPath,
                        bool templateScope);
// A fresh copy of `t` under `parent`; `copyScope` receives the scope of its paths.
GameObject* buildTemplate(LoadContext& ctx, const Template& t, Transform* parent,
                          Scope*& copyScope);

}  // namespace platform::scene_internal
