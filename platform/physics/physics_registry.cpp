/*
 * Describes the physics components and a scene's "physics" block to the registry: which text name
 * maps to which member, and which values a check reports. Settings travel both ways, as one
 * function pushes a PhysicsSettings into the engine's PhysicsWorld and its counterpart builds one
 * from the world's current state. Components need no such pair, since their fields are bound
 * straight to members. The checks only add problems to a report and leave the values as they are.
 */
#include "platform/physics/physics_registry.h"

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/registry.h"

namespace platform {

namespace {

// A layer name a scene gives, beyond the engine's own.
struct LayerName {
  int layer = 0;
  std::string name;
};

// The "physics" settings block of a scene.
struct PhysicsSettings {
  bool ground = true;
  float groundHeight = 0;
  Vec3 gravity{0, -9.81f, 0};
  std::vector<LayerName> layers;
};

// Tells whether a layer still has the name it starts with. A layer without a starting name counts
// as built in while it is unnamed: (3, "") gives true, (3, "Walls") false. A renamed one does not
// count, so (4, "Lava") gives false.
bool isBuiltInLayerName(int layer, const std::string& name) {
  switch (layer) {
    case 0: return name == "Default";
    case 1: return name == "TransparentFX";
    case 2: return name == "Ignore Raycast";
    case 4: return name == "Water";
    case 5: return name == "UI";
    default: return name.empty();
  }
}

void registerSettings(Registry& reg) {
  reg.record<LayerName>("LayerName")
      .field("layer", &LayerName::layer)
      .field("name", &LayerName::name);
  reg.record<PhysicsSettings>("PhysicsSettings")
      .field("ground", &PhysicsSettings::ground)
      .field("groundHeight", &PhysicsSettings::groundHeight)
      .field("gravity", &PhysicsSettings::gravity)
      .field("layers", &PhysicsSettings::layers);
  reg.settings<PhysicsSettings>(
      "physics",
      [](Engine& engine, const PhysicsSettings& s) {
        PhysicsWorld& world = engine.module<PhysicsWorld>();
        world.setGround(s.ground, s.groundHeight);
        world.setGravity(s.gravity);
        // Layers not listed keep the names they have. A number outside 0 to kLayerCount - 1 is
        // logged as an error by setLayerName, and the remaining entries still apply.
        for (const LayerName& l : s.layers) world.setLayerName(l.layer, l.name);
      },
      [](Engine& engine) {
        PhysicsWorld& world = engine.module<PhysicsWorld>();
        PhysicsSettings s;
        s.ground = world.groundEnabled();
        s.groundHeight = world.groundHeight();
        s.gravity = world.gravity();
        // Keeps only what differs from a new world's names: an untouched "Water" on 4 is left out,
        // while "Enemies" on 8 becomes {8, "Enemies"}. A built-in name that was cleared is listed
        // too, with an empty name, so applying the settings clears it again.
        for (int i = 0; i < kLayerCount; ++i)
          if (!isBuiltInLayerName(i, world.layerName(i)))
            s.layers.push_back({i, world.layerName(i)});
        return s;
      });
}

// Zero passes.
void notNegative(CheckReport& r, std::string_view field, float value) {
  if (value < 0) r.problem(field, "must not be negative");
}

}  // namespace

void registerPhysicsComponents(Registry& reg) {
  registerSettings(reg);
  reg.base<Collider>("Collider")
      .field("isTrigger", &Collider::isTrigger_)
      .field("center", &Collider::center_);
  reg.component<BoxCollider>("BoxCollider")
      .inherit<Collider>()
      .field("size", &BoxCollider::size_)
      .check([](const BoxCollider& c, CheckReport& r) {
        // One problem covers the whole vector, however many axes are negative. A zero axis, as in
        // a flat box, passes.
        if (c.size_.x < 0 || c.size_.y < 0 || c.size_.z < 0)
          r.problem("size", "must not be negative");
      });
  reg.component<SphereCollider>("SphereCollider")
      .inherit<Collider>()
      .field("radius", &SphereCollider::radius_)
      .check([](const SphereCollider& c, CheckReport& r) { notNegative(r, "radius", c.radius_); });
  reg.component<CapsuleCollider>("CapsuleCollider")
      .inherit<Collider>()
      .field<float>("radius", &CapsuleCollider::radius_)
      .field<float>("height", &CapsuleCollider::height_)
      .check([](const CapsuleCollider& c, CheckReport& r) {
        notNegative(r, "radius", c.radius_);
        notNegative(r, "height", c.height_);
      });
  // A mover is a solid capsule: it names the capsule's fields but has no isTrigger.
  reg.component<CharacterMover>("CharacterMover")
      .field<Vec3>("center", &Collider::center_)
      .field<float>("radius", &CapsuleCollider::radius_)
      .field<float>("height", &CapsuleCollider::height_)
      .field("slopeLimit", &CharacterMover::slopeLimit_)
      .check([](const CharacterMover& c, CheckReport& r) {
        notNegative(r, "radius", c.radius_);
        notNegative(r, "height", c.height_);
        // Both ends are allowed: 0 and 90 pass, 90.5 is reported.
        if (c.slopeLimit_ < 0 || c.slopeLimit_ > 90)
          r.problem("slopeLimit", "must be 0 to 90 degrees");
      });
  reg.component<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass_)
      .field("useGravity", &Rigidbody::useGravity_)
      .field("isKinematic", &Rigidbody::isKinematic_)
      .field("velocity", &Rigidbody::velocity_)
      .field("angularVelocity", &Rigidbody::angularVelocity_)
      .field("drag", &Rigidbody::drag_)
      .field("angularDrag", &Rigidbody::angularDrag_)
      .check([](const Rigidbody& b, CheckReport& r) {
        // The negated comparison also catches NaN, for which mass_ > 0 is false. Unlike the drags
        // below, a mass of 0 is reported.
        if (!(b.mass_ > 0)) r.problem("mass", "must be above 0");
        notNegative(r, "drag", b.drag_);
        notNegative(r, "angularDrag", b.angularDrag_);
      });
}

}  // namespace platform
