/*
 * Words the error lines for gaps in scene content: hasEntry tests an index and, when it is
 * outside, passes a message to reportProblem, which puts the component's type and object path in
 * front and logs it.
 */
#include "levels/entry_check.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace sniper {

void reportProblem(const platform::Component& owner, std::string_view message) {
  std::string line(owner.typeName());
  line += " on '" + owner.gameObject().path() + "': ";
  line += message;
  owner.engine().log().error(line);
}

bool hasEntry(const platform::Component& owner, std::string_view array, std::size_t size,
              int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < size) return true;
  std::string message(array);
  message += " has no entry " + std::to_string(index) + " (it has " + std::to_string(size) + ")";
  reportProblem(owner, message);
  return false;
}

}  // namespace sniper
