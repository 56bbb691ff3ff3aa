// The mission's own scene content and words: its intro set-up, its enemy group, its statement
// and the praise of the success screen. One per gameplay scene, on the mission handler object.
#pragma once

#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/ui/text.h"

namespace platform {
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class MissionController final : public platform::Component {
 public:
  // The scene's mission controller, from its creation; empty once its scene is gone.
  static inline platform::Ref<MissionController> instance;

  // By mission index: the enemy group and the intro set-up of each mission.
  std::vector<platform::Ref<platform::GameObject>> EnemyinLevels;
  std::vector<platform::Ref<platform::GameObject>> IntroLevels;
  // The player character in use, stored by the objective handler when it is created.
  platform::Ref<platform::GameObject> Player;
  // By mission index: the mission statements.
  std::vector<std::string> Levels;
  platform::Ref<platform::Text> missionstatement;

  // Switches the previous mission's intro set-up off and this mission's on, and applies the
  // first objective's enable and disable lists.
  void selectlevelIntro();
  // Shows the mission's enemy group.
  void selectlevel();
  // Shows the mission statement, when there is one for the mission.
  void selectlevelstart();
  // "Good Work !" one time in three, else "Nice Work!"; the mission does not matter.
  std::string GetMissionText(int Mission);

 protected:
  void onCreate() override;
  void onStart() override;
};

void registerMissionControllerComponents(platform::Registry& reg);

}  // namespace sniper
