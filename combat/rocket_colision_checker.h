// Blows things up: mission objects, explosives with the objects that go with them, and the
// traffic cars that the object carrying it rams. One per gameplay scene, on the object that the
// tags "controls" and "control" find.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/object/template.h"

namespace platform {
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class RocketColisionChecker final : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  platform::TemplateRef bulletCarExplosion;
  // A wreck made of separate parts, thrown apart where a traffic car was hit.
  platform::TemplateRef dummyCar;
  // The mission object of each level, by level number.
  std::vector<ObjectRef> Mission_OBJ;
  std::vector<ObjectRef> Explosives;
  // Destroyed together with the explosive of the same index.
  std::vector<ObjectRef> Assosiated_Obj;
  platform::AudioClipRef expsound;
  int curLevel = 0;

  void show_damgaecar(platform::GameObject& colinfo);

 protected:
  void onStart() override;
  void onCollisionEnter(const platform::Collision& collision) override;

 private:
  void explodeAt(platform::Vec3 position);
  void playSound();
  void throwWreck(platform::GameObject& car);
};

void registerRocketColisionCheckerComponents(platform::Registry& reg);

}  // namespace sniper
