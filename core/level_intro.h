// Ends the level intro: on the first frame's timed calls it sets up the first objective and
// lets the gameplay manager start. Its camera can also be walked through a list of dummies by
// scene events, one SwitchDummy per dummy.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Camera;
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class SmoothFollow;

struct CamDummyEntry {
  // The point to follow, and the object shown when the camera switches to it.
  platform::Ref<platform::GameObject> CamDummy;
  // Kept for the scene's own timing; the intro does not read it.
  float delay = 0;
};

class LevelIntro final : public platform::Component {
 public:
  platform::Ref<platform::Camera> Cam;
  platform::Ref<SmoothFollow> CamScript;
  std::vector<CamDummyEntry> CamDummies;
  // Also snap the intro camera's rotation to each new dummy's.
  bool DontRotate = false;

  void EndIt();
  // Moves the camera on to the next dummy; once every dummy has been used it does nothing.
  void SwitchDummy();

 protected:
  void onStart() override;

 private:
  int index = 0;
};

void registerLevelIntroComponents(platform::Registry& reg);

}  // namespace sniper
