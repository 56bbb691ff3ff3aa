// A table of the names scene files use for a folder's components: every field the editor fills
// and every operation a scene may bind, with the argument the binding has to give. Checked
// against the registry the folder's components register into.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "platform/scene/internal/type_tables.h"
#include "platform/scene/registry.h"

namespace testsupport {

struct OpName {
  const char* name;
  platform::OpArgKind arg;
};

struct ComponentNames {
  const char* component;
  std::vector<const char*> fields;
  std::vector<OpName> ops;
};

inline void expectDeclared(const platform::Registry& reg, std::span<const ComponentNames> table) {
  for (const ComponentNames& c : table) {
    SCOPED_TRACE(c.component);
    const platform::ComponentInfo* info = reg.findComponent(c.component);
    ASSERT_NE(info, nullptr);
    for (const char* field : c.fields) EXPECT_NE(info->findField(field), nullptr) << field;
    for (const OpName& op : c.ops) {
      const platform::OpInfo* found = info->findOp(op.name);
      if (!found) ADD_FAILURE() << op.name << " is not declared";
      else EXPECT_EQ(found->arg, op.arg) << op.name;
    }
  }
}

}  // namespace testsupport
