/*
 * Destroys objects by two routes. A call through CharacterHealth::BlowUp reaches show_damgaecar(),
 * which hides the target with explosion and sound and then also hides what its tag links to it. A
 * collision with a traffic car instead replaces the car with a wreck whose parts fly apart.
 * Targets are only deactivated; the wreck's parts are destroyed after a delay. onStart() has to
 * run first, since it installs the hook.
 */
#include "combat/rocket_colision_checker.h"

#include "character/character_health.h"
#include "core/global_scripts.h"
#include "levels/entry_check.h"
#include "levels/objective_handler.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"
#include "platform/scene/registry.h"

namespace sniper {

using platform::GameObject;

namespace {

constexpr double kWreckSeconds = 3;

// Lists the object itself first, then its descendants depth first.
void collectTree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (platform::Transform* child : o.transform().children()) collectTree(child->gameObject(), out);
}

}  // namespace

void RocketColisionChecker::onStart() {
  curLevel = GlobalScripts::CurrLevelIndex;
  // The hook captures nothing and looks the checker up by tag at each call, so it never holds on
  // to a component of a scene that has gone. With no checker found, the call does nothing.
  CharacterHealth::BlowUp = [](GameObject& target) {
    // One checker serves both lookups: the one tagged "control" if the scene has it, else
    // the one tagged "controls".
    GameObject* control = target.engine().findWithTag("control");
    if (!control) control = target.engine().findWithTag("controls");
    auto* checker = control ? control->getComponent<RocketColisionChecker>() : nullptr;
    if (checker) checker->show_damgaecar(target);
  };
}

void RocketColisionChecker::explodeAt(platform::Vec3 position) {
  if (bulletCarExplosion) engine().instantiate(*bulletCarExplosion, position, platform::Quat{});
}

// The source belongs to the object tagged "UI", so hiding the exploding target does not cut the
// sound off.
void RocketColisionChecker::playSound() {
  GameObject* ui = engine().findWithTag("UI");
  auto* source = ui ? ui->getComponent<platform::AudioSource>() : nullptr;
  if (source && expsound) source->playOneShot(expsound);
}

void RocketColisionChecker::show_damgaecar(GameObject& colinfo) {
  // Read again at each call, because the level index may have changed since onStart() and it
  // selects the Mission_OBJ entry below.
  curLevel = GlobalScripts::CurrLevelIndex;
  explodeAt(colinfo.transform().position());
  playSound();
  colinfo.setActive(false);
  if (colinfo.compareTag("MissionObj")) {
    // Progress is counted before the entry is looked up, so a level with no linked object still
    // advances its objective.
    if (ObjectiveHandler::instance) ObjectiveHandler::instance->Progressed();
    // A level without its entry is a scene fault the checker reports; here it is only skipped.
    if (!hasEntry(*this, "Mission_OBJ", Mission_OBJ.size(), curLevel)) return;
    const ObjectRef& entry = Mission_OBJ[static_cast<std::size_t>(curLevel)];
    if (!entry) return;
    explodeAt(entry->transform().position());
    playSound();
    entry->setActive(false);
    engine().log().debug("Mission OBj Destroyed ");
  } else if (colinfo.compareTag("explosive")) {
    for (std::size_t i = 0; i < Explosives.size(); ++i) {
      // The index test guards lists of unequal length: with 3 explosives and 2 partners, a match
      // at index 2 is passed over. The loop does not stop at a match, so an explosive listed twice
      // takes both its partners with it.
      if (Explosives[i].get() != &colinfo || i >= Assosiated_Obj.size()) continue;
      if (const ObjectRef& with = Assosiated_Obj[i]) {
        explodeAt(with->transform().position());
        playSound();
        with->setActive(false);
      }
      engine().log().debug("Obj Destroyed");
    }
  }
}

void RocketColisionChecker::onCollisionEnter(const platform::Collision& collision) {
  GameObject* other = collision.gameObject;
  if (!other || !other->compareTag("TrafficCar")) return;
  explodeAt(other->transform().position());
  other->setActive(false);
  throwWreck(*other);
}

// Every part of the wreck, its root included, flies off on its own body and is gone 3 s later.
// A part that already has a body keeps it.
void RocketColisionChecker::throwWreck(GameObject& car) {
  if (!dummyCar) return;
  GameObject* wreck =
      engine().instantiate(*dummyCar, car.transform().position(), car.transform().rotation());
  if (!wreck) return;
  std::vector<GameObject*> parts;
  // The parts are gathered before any is detached, because setParent(nullptr) changes the child
  // lists that the walk goes through.
  collectTree(*wreck, parts);
  platform::Random& random = engine().random();
  for (GameObject* part : parts) {
    part->transform().setParent(nullptr);
    auto* body = part->getComponent<platform::Rigidbody>();
    if (!body) body = &part->addComponent<platform::Rigidbody>();
    // The upward part of the impulse is never negative, so no piece is driven into the ground.
    body->addImpulse(
        {random.range(-10.0f, 10.0f), random.range(0.0f, 10.0f), random.range(-10.0f, 10.0f)});
    engine().destroy(*part, kWreckSeconds);
  }
  // Told once after the loop, when all the parts have been detached and have their bodies.
  engine().module<platform::PhysicsWorld>().hierarchyChanged();
}

void registerRocketColisionCheckerComponents(platform::Registry& reg) {
  using R = RocketColisionChecker;
  reg.component<R>("RocketColisionChecker")
      .field("bulletCarExplosion", &R::bulletCarExplosion)
      .field("dummyCar", &R::dummyCar)
      .field("Mission_OBJ", &R::Mission_OBJ)
      .field("Explosives", &R::Explosives)
      .field("Assosiated_Obj", &R::Assosiated_Obj)
      .field("expsound", &R::expsound)
      .check([](const R& r, platform::CheckReport& report) {
        if (r.Explosives.size() != r.Assosiated_Obj.size())
          report.problem("Assosiated_Obj", "must have one entry per entry of Explosives");
      });
}

}  // namespace sniper
