/*
 * Sets the active state of the targets in list order, testing each Ref first because its object
 * may be gone.
 */
#include "platform/ui/object_switch.h"

#include "platform/object/game_object.h"

namespace platform {

void ObjectSwitch::activate() {
  for (const Ref<GameObject>& target : targets_)
    if (target) target->setActive(true);
}

void ObjectSwitch::deactivate() {
  for (const Ref<GameObject>& target : targets_)
    if (target) target->setActive(false);
}

}  // namespace platform
