#include "character/ai_controller.h"

#include "platform/scene/registry.h"

namespace sniper {

void registerAIControllerComponents(platform::Registry& reg) {
  reg.component<AIController>("AIController")
      .field("SightDistance", &AIController::SightDistance)
      .field("NoticeDistance", &AIController::NoticeDistance)
      .field("FriendHurtDistance", &AIController::FriendHurtDistance)
      .field("MinStandDistance", &AIController::MinStandDistance)
      .field("MaxStandDistance", &AIController::MaxStandDistance)
      .check([](const AIController& c, platform::CheckReport& r) {
        if (c.MinStandDistance > c.MaxStandDistance)
          r.problem("MinStandDistance", "must not be beyond MaxStandDistance");
      });
}

}  // namespace sniper
