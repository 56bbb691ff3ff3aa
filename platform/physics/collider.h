// Colliders: the shapes that ray casts, triggers, contacts and movers see.
//
// A collider takes part in the physics world while it is enabled on an object that is active in
// its hierarchy: it joins in onEnable and leaves in onDisable (and so on destroy). Its layer is
// its object's layer. Sizes are in the object's local units and follow the transform's lossy
// scale, the way the level models are authored.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/physics/shapes.h"

namespace platform {

class Registry;
void registerPhysicsComponents(Registry& reg);

class GameObject;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  friend void registerPhysicsComponents(Registry& reg);
  ~Collider() override;

  // A trigger reports enter and leave events and never blocks anything.
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape from the object's origin, in local units.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  int layer() const;

  // The nearest rigid body on this object or one of its parents, or nullptr. Looked for again
  // only after the hierarchy changed.
  Rigidbody* attachedRigidbody() const;
  // The shape where the transforms place it now.
  WorldShape worldShape() const { return worldShape(worldPose(transform())); }
  // The shape at a given world pose of its object.
  virtual WorldShape worldShape(const Pose& pose) const = 0;
  // Radius of a sphere about the shape's centre that holds the whole shape at this scale: ray
  // casts test it first, which is cheaper than building the shape.
  virtual float reach(Vec3 lossyScale) const = 0;
  // The shape's own measures in local units (a box's edges, a sphere's radius, ...): with the
  // centre, what its shape hangs on besides the transforms.
  virtual Vec3 localSize() const = 0;
  Aabb bounds() const { return boundsOf(worldShape()); }
  // Taking part in the physics world (enabled, on an active object).
  bool inWorld() const { return world_ != nullptr; }
  // Destroyed, or on a destroyed object: it stays in the world until the end of the frame, but
  // nothing meets it from the moment it is destroyed.
  bool isGone() const;

 protected:
  Collider() = default;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  Vec3 worldCenter(const Pose& pose) const;
  Vec3 centerOffset(const Pose& pose) const;
  // Movers see the new shape at once rather than after the next physics step.
  void shapeChanged();

 private:
  friend class PhysicsWorld;

  bool isTrigger_ = false;
  Vec3 center_;
  // attachedRigidbody's answer, as of the engine's hierarchy version it was found at.
  mutable Rigidbody* attachedBody_ = nullptr;
  mutable std::uint64_t attachedVersion_ = 0;

  // Bookkeeping of the physics world while the collider is in it.
  PhysicsWorld* world_ = nullptr;
  Collider* nextOnObject_ = nullptr;  // the object's next collider in the world
  std::size_t slot_ = 0;
  std::uint32_t id_ = 0;  // kept for life: orders contact events
  // Times it left the world: an event made before it left and came back is not for this stay.
  std::uint32_t leaves_ = 0;
  // The physics world's catch-up that last refreshed its shape.
  std::uint64_t caughtUp_ = 0;
  // The kept ray cast its shape was last found off, by number.
  std::uint64_t offKept_ = 0;
  // What the place of a box's or a sphere's shape hangs on besides its object's position, as of
  // the world rotation and scale, centre and size it was last taken at: most colliders that move
  // only move, and take their shape again by one sum, the same sum as a whole rebuild ends with.
  // Off until the first refresh and for capsules. The centre and size are compared as well as
  // cleared by their setters, since a scene file's fields are written straight into them.
  bool framed_ = false;
  Quat frameRotation_;
  Vec3 frameScale_;
  Vec3 frameCenter_;
  Vec3 frameSize_;
  Vec3 frameOffset_;  // from the object's position to the shape's centre
  // Where its transforms placed it when they last changed.
  WorldShape shape_;
  Aabb box_;
  // The world's contact pass when the shape was last taken: one older than the pass now running
  // has not changed since the last pass looked at it.
  std::uint64_t shapePass_ = 0;
  Vec3 reachCenter_;  // the centre and radius of the sphere ray casts test first
  float reach_ = 0;
  int leaf_ = -1;        // in the broad phase's tree, or -1 while its box is not finite
  int movingLeaf_ = -1;  // in the moving things' tree instead, as of the last step
  int gridSlot_ = -1;    // and in their grid, or -1 once it strayed from its slot
  int sceneSlot_ = -1;   // in the still scenery's grid, or -1
  // Copies of the boxes of its moving leaf and grid slot: whether it still fits them is asked
  // each time it moves, and a crowd's nodes lie scattered over more memory than the caches hold.
  Aabb movingBox_;
  Aabb gridBox_;
  bool outside_ = false;               // in the list of colliders with a box that is not finite
  const GameObject* mover_ = nullptr;  // the nearest moving thing it belongs to
  Rigidbody* body_ = nullptr;
  bool driven_ = false;  // moved by a mover component rather than only a kinematic body
  // Its moving thing has a part that is a trigger or drives, as of the last contact search.
  bool searchesMoving_ = false;
};

class BoxCollider final : public Collider {
 public:
  friend void registerPhysicsComponents(Registry& reg);
  // Edge lengths, local units; 1 x 1 x 1 by default.
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);
  using Collider::worldShape;
  WorldShape worldShape(const Pose& pose) const override;
  float reach(Vec3 lossyScale) const override;
  Vec3 localSize() const override { return size_; }

 private:
  Vec3 size_ = Vec3::one();
};

class SphereCollider final : public Collider {
 public:
  friend void registerPhysicsComponents(Registry& reg);
  float radius() const { return radius_; }
  void setRadius(float radius);
  // Scaled by the largest axis of the lossy scale.
  using Collider::worldShape;
  WorldShape worldShape(const Pose& pose) const override;
  float reach(Vec3 lossyScale) const override;
  Vec3 localSize() const override { return {radius_, radius_, radius_}; }

 private:
  float radius_ = 0.5f;
};

// Stands along the object's local Y axis. The radius follows the larger of the X and Z scales,
// the height the Y scale; a height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
 public:
  friend void registerPhysicsComponents(Registry& reg);
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  using Collider::worldShape;
  WorldShape worldShape(const Pose& pose) const override;
  float reach(Vec3 lossyScale) const override;
  Vec3 localSize() const override { return {radius_, height_, radius_}; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace platform
