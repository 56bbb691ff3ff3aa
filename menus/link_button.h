// A settings link (feedback page, store page, developer page): opens `url` through the
// engine's opener, which takes only http and https and never runs a shell. A mail address is
// not a link here: the opener refuses "mailto:", so a scene shows the address as text instead.
#pragma once

#include <string>

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class LinkButton final : public platform::Component {
 public:
  std::string url;

  // Returns nothing; a refused address is logged by the opener and here with the object.
  void Open();
};

void registerLinkButtonComponents(platform::Registry& reg);

}  // namespace sniper
