// Scene objects and their transforms.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vec.h"
#include "platform/object/block_pool.h"
#include "platform/object/component.h"
#include "platform/object/message.h"
#include "platform/object/ref.h"
#include "platform/object/transform_changes.h"

namespace platform {

class Engine;
class GameObject;
class Transform;

// What a transform's setRotation was last given and what it left, for a script that sets the
// same world rotation frame after frame (a walker facing along a straight leg of its path): the
// same rotation again, under the same parent turned the same way, on a transform nobody turned
// since, would leave the rotation as it is, so it is not worked out again.
struct KeptRotation {
  Quat world;
  Quat parentWorld;
  Quat local;
  const Transform* parent = nullptr;
  bool known = false;
};

// Position, rotation and scale relative to the parent (or the world for a root object).
// Children keep the order in which they were attached; scripts reach them by index.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p) { assign(localPosition_, p, kPositionStale); }
  void setLocalRotation(Quat q) { assign(localRotation_, normalized(q), kRotationStale); }
  void setLocalScale(Vec3 s) { assign(localScale_, s, kScaleStale); }
  void setLocalEulerAngles(Vec3 degrees) {
    assign(localRotation_, Quat::euler(degrees), kRotationStale);
  }

  // The world pose is kept between reads, so a read of a transform that has not moved is a
  // check and a copy.
  Vec3 position() const {
    if (worldStale_ & kPositionStale) refreshPosition();
    return worldPosition_;
  }
  Quat rotation() const {
    if (worldStale_ & kRotationStale) refreshRotation();
    return worldRotation_;
  }
  Vec3 lossyScale() const {
    if (worldStale_ & kScaleStale) refreshScale();
    return worldScale_;
  }
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  // The same as setRotation(world), skipping the arithmetic where `kept` shows it would change
  // nothing. Each caller keeps its own, one per transform it turns.
  void setRotation(Quat world, KeptRotation& kept);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  void setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
  }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  // Rotates by euler degrees about the object's own axes.
  void rotate(Vec3 degrees) { setLocalRotation(localRotation_ * Quat::euler(degrees)); }
  // False, with the rotation left as it is, for a target on the transform's own position.
  bool lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

  Transform* parent() const { return parent_; }
  // Keeps the world position and rotation when `keepWorld` is set.
  void setParent(Transform* parent, bool keepWorld = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  // nullptr when the index is out of range.
  Transform* child(int index) const;
  // The objects' lists come from the engine's pool of small blocks (block_pool.h).
  using ChildList = std::vector<Transform*, PoolAllocator<Transform*>>;
  const ChildList& children() const { return children_; }
  // Room for `n` more children, for a builder that knows how many it is about to add.
  void reserveChildren(std::size_t n) { children_.reserve(children_.size() + n); }
  // A direct child by name, or a path of names separated by '/'. Like every transform
  // pointer, valid until its object is removed at the end of the frame it is destroyed in.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& other) const;
  // Colliders in the physics world on this object and on the objects under it. The physics
  // world counts them in and out and a reparented transform takes its count along, so that
  // catching up a moved transform passes over the branches that hold none.
  int collidersBelow() const { return collidersBelow_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class TransformChanges;
  friend class PhysicsWorld;
  // Adds `delta` to this transform's count and to every parent's.
  void countColliders(int delta) {
    for (Transform* t = this; t; t = t->parent_) t->collidersBelow_ += delta;
  }
  void detach();
  // The parts of the kept world pose that are out of date. A transform's own world position
  // hangs on its parent's pose and its own local position only, so a turn leaves it as it is;
  // the transforms under it have their positions stale after any change, and their rotations
  // or scales after a turn or a scaling.
  enum : std::uint8_t {
    kPositionStale = 1,
    kRotationStale = 2,
    kScaleStale = 4,
    kAllStale = kPositionStale | kRotationStale | kScaleStale
  };
  // Writing the value it already has is no change: a follow camera that sets its place every
  // frame does not make the physics world look again.
  template <class V>
  void assign(V& field, const V& value, std::uint8_t stale) {
    if (field == value) return;
    field = value;
    touched(stale);
  }
  void touched(std::uint8_t stale = kAllStale) {
    markWorldStale(stale);
    if (changeSlot_ == TransformChanges::kNotListed) noteChange();
  }
  void noteChange();
  // A transform with a part stale has what hangs on it stale in every transform under it, so
  // marking stops at the first one that already has the parts marked.
  void markWorldStale(std::uint8_t stale);
  // Each brings one part of the kept world pose up to date from the parent's, by the same
  // arithmetic as composing the chain from the root each time, so the figures are the same to
  // the bit.
  void refreshPosition() const;
  void refreshRotation() const;
  void refreshScale() const;

  GameObject& owner_;
  Transform* parent_ = nullptr;
  ChildList children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  std::uint32_t changeSlot_ = TransformChanges::kNotListed;
  int collidersBelow_ = 0;
  // The first of this object's colliders in the physics world, which links the rest in the
  // order of the object's components: catching up a moved transform finds them without asking
  // every component what it is.
  Collider* colliders_ = nullptr;
  // The world pose, kept between reads: most transforms are read far more often than moved.
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_ = Vec3::one();
  mutable std::uint8_t worldStale_ = kAllStale;
};

class GameObject : public EngineObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Changes the object's own flag; the lifecycle follows the change of activeInHierarchy.
  void setActive(bool active);
  bool isDestroyed() const { return destroyed_; }
  // Brought to life: the engine has started calling this object's components.
  bool isLive() const { return live_; }
  // Live, not destroyed and active in its hierarchy: what the lookups, cameras, renderers and
  // the interface see.
  bool isLiveAndActive() const { return live_ && !destroyed_ && activeInHierarchy_; }
  // Marked by Engine::keepAcrossLoads (the scene writer records it).
  bool keptAcrossLoads() const { return keptAcrossLoads_; }

  // Adds a component. On a live object in an active hierarchy, onCreate (and onEnable) run
  // before this returns.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    attach(std::move(component));
    return ref;
  }

  int componentCount() const { return static_cast<int>(components_.size()); }
  // Room for `n` more components, for a builder that knows how many it is about to add.
  void reserveComponents(std::size_t n) { components_.reserve(components_.size() + n); }
  Component* component(int index) const;

  // The component lookups skip destroyed components. A pointer they return stays valid until
  // the component is removed: at the end of the frame it or its object is destroyed in. Hold
  // a Ref to keep one across frames.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = componentAs<T>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
  }
  // This object first, then each parent in turn.
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject())
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    visit(includeInactive, [&](const GameObject& o) {
      if (!found) found = o.getComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    visit(includeInactive, [&](const GameObject& o) {
      for (const auto& c : o.components_)
        if (auto* t = componentAs<T>(c.get()); t && !c->isDestroyed()) out.push_back(t);
      return true;
    });
    return out;
  }

  GameObject* parentObject() const;
  // Sends a message to every component of this object that handles it, in component order.
  // Nothing is delivered to an object that is inactive in its hierarchy.
  void sendMessage(std::string_view name, const MessageArg& arg = {});
  // The path of names from the root, for messages ("Level/Enemies/Enemy 1").
  std::string path() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;

  void attach(std::unique_ptr<Component> component);
  void visit(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const;
  void refreshActiveInHierarchy();

  Engine& engine_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;
  bool destroyed_ = false;
  bool keptAcrossLoads_ = false;
  std::size_t slot_ = 0;  // where the engine keeps it, so that freeing it needs no search
  std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>> components_;
};

// Here rather than beside Component, which cannot see a GameObject: scripts ask for these
// many times a frame, and a call each time costs more than the read.
inline Transform& Component::transform() const { return object_->transform(); }
inline Engine& Component::engine() const { return object_->engine(); }

}  // namespace platform
