/*
 * Turns one trigger contact into reactions chosen by the trigger object's name. onTriggerEnter
 * filters on the other object's tag, then hands the work to collect for pickups, startAnimator for
 * planks and bridges, and bridgeRigidBody1 for a delayed fall. No flag records that a trigger has
 * fired, so one that stays active can react again on a later entry.
 */
#include "world/triggerscript.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/registry.h"

namespace sniper {

using namespace platform;

namespace {
constexpr double kBridgeDelay = 0.2;  // seconds of scaled time between the step and the fall
}

void triggerscript::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  const std::string& name = gameObject().name();
  // find returns 0 for a match at the start of the name, so the result is compared with npos and
  // not used as a truth value; "default (3)" matches "default" this way.
  auto has = [&](const char* key) { return name.find(key) != std::string::npos; };
  if (has("default")) collect(coinAudio, Hitparticle);
  if (has("Circle")) collect(checkpointClip, Hitparticle1);
  if (has("bridge_stick-triiger"))
    invoke("bridgeRigidBody1", kBridgeDelay, [this] { bridgeRigidBody1(); });
  if (has("bridgeAnimator")) startAnimator(bridgeAnimator, "bridgeAnimator");
  if (has("GoDownPlank")) startAnimator(downPlank, "downPlank");
  // The up trigger enables both plank animators, while GoDownPlank enables the one for downPlank
  // alone.
  if (has("GoUpPlank")) {
    startAnimator(downPlank, "downPlank");
    startAnimator(upPlank, "upPlank");
  }
  if (has("OffsetTrue") || has("OffsetFalse")) gameObject().setActive(false);
  if (has("WaterColorQuad")) engine().log().debug("Hahahaha");  // text as the game logs it
  if (has("fireopener"))
    for (const ObjectRef& fire : fireOpeners)
      if (GameObject* f = fire.get()) f->setActive(true);
}

// Either ref may be empty: its part is skipped, and the trigger object is still deactivated, which
// takes the coin or ring out of the level.
void triggerscript::collect(Ref<AudioSource>& sound, ObjectRef& effect) {
  if (AudioSource* s = sound.get()) s->play();
  if (GameObject* e = effect.get()) e->setActive(true);
  gameObject().setActive(false);
}

// A holder left empty, or one with no animator on it or above it, is reported and skipped:
// the other reactions of the same trigger still happen.
void triggerscript::startAnimator(const ObjectRef& holder, const char* field) {
  GameObject* h = holder.get();
  Animator* animator = h ? h->getComponentInParent<Animator>() : nullptr;
  if (!animator) {
    engine().log().warning("triggerscript on '" + gameObject().name() + "': " + field +
                           " has no animator on it or above it");
    return;
  }
  animator->setEnabled(true);
}

void triggerscript::bridgeRigidBody1() {
  Rigidbody* body = gameObject().getComponentInParent<Rigidbody>();
  if (!body) {
    engine().log().warning("triggerscript on '" + gameObject().name() +
                           "': no rigid body on it or above it to release");
    return;
  }
  // Gravity does not move a kinematic body, so the part falls only with both settings in place.
  body->setUseGravity(true);
  body->setKinematic(false);
}

void registerTriggerscriptComponents(Registry& reg) {
  reg.component<triggerscript>("triggerscript")
      .field("bridgeAnimator", &triggerscript::bridgeAnimator)
      .field("downPlank", &triggerscript::downPlank)
      .field("upPlank", &triggerscript::upPlank)
      .field("Hitparticle", &triggerscript::Hitparticle)
      .field("Hitparticle1", &triggerscript::Hitparticle1)
      .field("coinAudio", &triggerscript::coinAudio)
      .field("checkpointClip", &triggerscript::checkpointClip)
      .field("fireOpeners", &triggerscript::fireOpeners)
      .op("bridgeRigidBody1", &triggerscript::bridgeRigidBody1);
}

}  // namespace sniper
