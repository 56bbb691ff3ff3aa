// The weapon shop. The picks stay in statics so that a mission arms what was picked.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class Guns_Selection : public platform::Component {
 public:
  // Picked index of the pistols, guns and rifles; 0 (the free weapon) at the start of a run.
  static int p_no;
  static int g_no;
  static int r_no;
};

void registerGunsSelectionComponents(platform::Registry& reg);

}  // namespace sniper
