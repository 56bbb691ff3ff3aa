// A small physics scene for the physics and navigation tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform::testing {

constexpr double kStep = 0.02;  // one frame is one physics step

// Gives each test its own engine and short helpers that place an object, add a collider and return
// it by reference for further setup.
class PhysicsScene : public ::testing::Test {
 protected:
  GameObject& object(const std::string& name, Vec3 position, Transform* parent = nullptr) {
    GameObject& o = engine.createObject(name, parent);
    o.transform().setPosition(position);
    return o;
  }
  BoxCollider& box(const std::string& name, Vec3 position, Vec3 size = Vec3::one(),
                   bool trigger = false) {
    // The object is placed before the collider is added, and the size and trigger flag are set on
    // the collider afterwards.
    auto& c = object(name, position).addComponent<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return c;
  }
  SphereCollider& sphere(const std::string& name, Vec3 position, float radius = 0.5f,
                         bool trigger = false) {
    auto& c = object(name, position).addComponent<SphereCollider>();
    c.setRadius(radius);
    c.setTrigger(trigger);
    return c;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(kStep);
  }

  Engine engine;
  // A reference into the engine, so it must stay declared after it: members are initialised in
  // order of declaration.
  PhysicsWorld& world = engine.module<PhysicsWorld>();
};

}  // namespace platform::testing
