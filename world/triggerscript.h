// Level triggers that react to the player by the name of their own object: coins ("default")
// and rings ("Circle") are collected, a bridge stick ("bridge_stick-triiger") drops the bridge
// part above it, bridge and plank triggers start their animators, "fireopener" lights fires.
// Every key is a case-sensitive substring test, all tried in order, so one name may do several.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class GameObject;
class AudioSource;
class Collider;
}  // namespace platform

namespace sniper {

class triggerscript final : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;
  ObjectRef bridgeAnimator;
  ObjectRef downPlank;
  ObjectRef upPlank;
  ObjectRef Hitparticle;
  ObjectRef Hitparticle1;
  platform::Ref<platform::AudioSource> coinAudio;
  platform::Ref<platform::AudioSource> checkpointClip;
  std::vector<ObjectRef> fireOpeners;

  // Releases the rigid body of this object or its nearest parent that has one.
  void bridgeRigidBody1();

 protected:
  void onTriggerEnter(platform::Collider& other) override;

 private:
  void collect(platform::Ref<platform::AudioSource>& sound, ObjectRef& effect);
  void startAnimator(const ObjectRef& holder, const char* field);
};

void registerTriggerscriptComponents(platform::Registry& reg);

}  // namespace sniper
