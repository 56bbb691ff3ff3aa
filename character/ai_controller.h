// The enemy's AI controller: its perception and distance settings, in world units. The
// objective handler tunes them per objective when it places an enemy.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class AIController : public platform::Component {
 public:
  float SightDistance = 20;
  // A standing player closer than this is noticed without being seen.
  float NoticeDistance = 6;
  // Reacts to a comrade being shot within this radius.
  float FriendHurtDistance = 12;
  // The preferred distance band to the player.
  float MinStandDistance = 7;
  float MaxStandDistance = 10;
};

void registerAIControllerComponents(platform::Registry& reg);

}  // namespace sniper
