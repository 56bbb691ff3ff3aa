#include "combat/civilian_detection.h"

#include "character/hit_record.h"
#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/nav/path_follower.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

namespace {

constexpr float kFailAfter = 3;

// The shared part of a civilian's and an animal's hit; `why` is the dialog text to show.
void innocentHit(platform::Component& self,
                 platform::Ref<platform::GameObject> GameDialogs_QV38::*why) {
  platform::GameObject& o = self.gameObject();
  if (auto* animator = o.getComponentInChildren<platform::Animator>(true))
    animator->setBool("Died", true);
  // A walker carries the civilian or animal along its path: the follower may sit above it.
  if (auto* follower = o.getComponentInParent<platform::PathFollower>()) follower->stop();
  if (GameManager_QV38::instance) GameManager_QV38::instance->OnFailAfter(kFailAfter);
  if (GameDialogs_QV38* d = GameDialogs_QV38::instance.get())
    if (d->*why) (d->*why)->setActive(true);
}

}  // namespace

void Civilian_Detection::OnHit(const HitRecord&) {
  innocentHit(*this, &GameDialogs_QV38::Civiliankilledtext);
}

bool Civilian_Detection::onMessage(std::string_view name, const platform::MessageArg& arg) {
  if (name != kOnHit) return false;
  if (const auto* hit = arg.get<HitRecord>()) OnHit(*hit);
  return true;
}

void Animal_Detection::OnHit(const HitRecord&) {
  innocentHit(*this, &GameDialogs_QV38::Animalkilledtext);
}

bool Animal_Detection::onMessage(std::string_view name, const platform::MessageArg& arg) {
  if (name != kOnHit) return false;
  if (const auto* hit = arg.get<HitRecord>()) OnHit(*hit);
  return true;
}

void registerCivilianDetectionComponents(platform::Registry& reg) {
  reg.component<Civilian_Detection>("Civilian_Detection").message("OnHit");
  reg.component<Animal_Detection>("Animal_Detection").message("OnHit");
}

}  // namespace sniper
