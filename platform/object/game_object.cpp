/*
 * Keeps a tree of transforms whose world pose is worked out on demand. A write goes to the local
 * value, marks stale the world parts that hang on it, here and below, and notes the transform in
 * the engine's TransformChanges; the next read refreshes from the parent's pose. Each transform
 * stores its slot in that change list, and the two must stay in step. Reparenting and changes of
 * activity are reported to the engine, while GameObject owns its components and passes messages to
 * them.
 */
#include "platform/object/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace platform {

// ---- Changed transforms ---------------------------------------------------------------------

void TransformChanges::listen(bool on) {
  listening_ = on;
  if (on) return;
  // Slots are reset before the list is emptied; a transform left with an old slot would look
  // listed, and add would pass it over.
  for (Transform* t : changed_)
    if (t) t->changeSlot_ = kNotListed;
  changed_.clear();
}

void TransformChanges::add(Transform& t) {
  if (!listening_ || t.changeSlot_ != kNotListed) return;
  t.changeSlot_ = static_cast<std::uint32_t>(changed_.size());
  changed_.push_back(&t);
}

void TransformChanges::remove(Transform& t) {
  const std::uint32_t slot = t.changeSlot_;
  t.changeSlot_ = kNotListed;
  // The slot may belong to either list, so the pointer is compared first. Writing nullptr instead
  // of erasing keeps the other transforms' slots right.
  if (slot < changed_.size() && changed_[slot] == &t) changed_[slot] = nullptr;
  if (slot < taking_.size() && taking_[slot] == &t) taking_[slot] = nullptr;
}

void TransformChanges::roomFor(std::size_t transforms) {
  const std::size_t kept = std::min(changed_.capacity(), taking_.capacity());
  if (transforms <= kept) return;
  // Doubling keeps the cost of a scene's objects joining one by one linear.
  const std::size_t room = std::max(transforms, 2 * kept);
  changed_.reserve(room);
  taking_.reserve(room);
}

void TransformChanges::unlist(Transform& t) { t.changeSlot_ = kNotListed; }

// ---- Transform ------------------------------------------------------------------------------

void Transform::markWorldStale(std::uint8_t stale) {
  if ((worldStale_ & stale) == stale) return;
  worldStale_ |= stale;
  // A move passes down position (1) alone, a turn position and rotation (1 | 2 = 3), a scaling
  // position and scale (1 | 4 = 5).
  const auto below =
      static_cast<std::uint8_t>(kPositionStale | (stale & (kRotationStale | kScaleStale)));
  // Most children are stale already (nothing read them since the last move): they are passed
  // over without a call.
  for (Transform* c : children_)
    if ((c->worldStale_ & below) != below) c->markWorldStale(below);
}

void Transform::refreshPosition() const {
  if (parent_) {
    const Transform& p = *parent_;
    // Reading the parent's pose refreshes it first, and so on up to the root. With the parent at x
    // 10, unrotated, scale 2, a local x of 3 gives 10 + 2 * 3 = 16.
    worldPosition_ = p.position() + p.rotation() * scale(p.lossyScale(), localPosition_);
  } else {
    worldPosition_ = localPosition_;
  }
  worldStale_ &= static_cast<std::uint8_t>(~kPositionStale);
}

void Transform::refreshRotation() const {
  worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
  worldStale_ &= static_cast<std::uint8_t>(~kRotationStale);
}

void Transform::refreshScale() const {
  worldScale_ = parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
  worldStale_ &= static_cast<std::uint8_t>(~kScaleStale);
}

void Transform::setPosition(Vec3 world) {
  assign(localPosition_, parent_ ? parent_->inverseTransformPoint(world) : world, kPositionStale);
}

void Transform::setRotation(Quat world) {
  assign(localRotation_, normalized(parent_ ? parent_->rotation().inverse() * world : world),
         kRotationStale);
}

void Transform::setRotation(Quat world, KeptRotation& kept) {
  const Quat parentWorld = parent_ ? parent_->rotation() : Quat::identity();
  if (kept.known && kept.parent == parent_ && sameBits(kept.world, world) &&
      sameBits(kept.parentWorld, parentWorld) && sameBits(kept.local, localRotation_))
    return;
  const Quat local = normalized(parent_ ? parentWorld.inverse() * world : world);
  // assign leaves the field alone when the values compare equal, yet equal values such as 0 and -0
  // differ in bits. So kept takes the field, not local, for the next bitwise check.
  assign(localRotation_, local, kRotationStale);
  // A NaN is never equal to itself, so a rotation that holds one is written again each time, as
  // setRotation does.
  kept = {world, parentWorld, localRotation_, parent_, localRotation_ == local};
}

void Transform::noteChange() { owner_.engine().transformChanges().add(*this); }

Vec3 Transform::transformPoint(Vec3 local) const {
  return position() + rotation() * scale(lossyScale(), local);
}

// Undoes transformPoint in reverse order: position, rotation, then scale. World x 16 under
// position 10, unrotated, with scale 2, gives 3. An axis with scale 0 gives 0 in place of a
// division by zero.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 p = rotation().inverse() * (world - position());
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(p.x, s.x), safeDiv(p.y, s.y), safeDiv(p.z, s.z)};
}

bool Transform::lookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 dir = worldTarget - position();
  // 1e-12 is a squared length, so a target within a millionth of a unit counts as the same place
  // and gives no direction.
  if (lengthSquared(dir) <= 1e-12f) return false;
  setRotation(Quat::lookRotation(dir, up));
  return true;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // Read before detach, which changes the parent and marks the pose stale. Scale is not saved:
  // even with keepWorld it follows the new parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  detach();
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (collidersBelow_ != 0) parent_->countColliders(collidersBelow_);
  }
  owner_.engine().hierarchyChanged();
  // Needed even when no local value changes: the same local pose means another world pose under a
  // new parent, and assign reports only values that differ.
  touched();
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
  owner_.refreshActiveInHierarchy();
}

void Transform::detach() {
  if (!parent_) return;
  // A transform is on its parent's list once; a teardown frees children first to last, so the
  // one leaving is found at the front and the rest of the list is not read.
  auto& siblings = parent_->children_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it != siblings.end()) siblings.erase(it);
  if (collidersBelow_ != 0) parent_->countColliders(-collidersBelow_);
  parent_ = nullptr;
  owner_.engine().hierarchyChanged();
  touched();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    // Takes one name per round: "A/B" looks for A, then for B under it. The first undestroyed
    // match is taken, with no return to a later sibling of the same name.
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (!c->owner_.isDestroyed() && c->owner_.name() == part) {
        next = c;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this transform, and that gives nullptr rather than the transform
  // itself.
  return const_cast<Transform*>(at == this ? nullptr : at);
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// ---- GameObject -----------------------------------------------------------------------------

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), transform_(*this), name_(std::move(name)) {}

// The change list holds plain pointers, so the transform must be struck off before its memory
// goes.
GameObject::~GameObject() {
  if (transform_.changeSlot_ != TransformChanges::kNotListed)
    engine_.transformChanges().remove(transform_);
}

Component* GameObject::component(int index) const {
  if (index < 0 || index >= componentCount()) return nullptr;
  return components_[static_cast<std::size_t>(index)].get();
}

GameObject* GameObject::parentObject() const {
  return transform_.parent_ ? &transform_.parent_->owner_ : nullptr;
}

void GameObject::attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  components_.push_back(std::move(component));
  engine_.hierarchyChanged();
  engine_.onComponentAttached(*components_.back());
}

// What ray casts meet of the object's colliders hangs on its layer: the physics world is told
// as it is of a move, and looks at them again.
void GameObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  if (transform_.colliders_ && transform_.changeSlot_ == TransformChanges::kNotListed)
    transform_.noteChange();
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
  GameObject* parent = parentObject();
  // The parent's stored flag stands for all its ancestors, so it must be current before its
  // children are refreshed.
  bool now = activeSelf_ && (!parent || parent->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  engine_.onActiveChanged(*this);
}

void GameObject::sendMessage(std::string_view name, const MessageArg& arg) {
  if (!activeInHierarchy_ || destroyed_) return;
  // Index loop: a handler may add components to this object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.isDestroyed()) continue;
    engine_.guarded(c, "message", [&] { c.onMessage(name, arg); });
    // The handler may have deactivated or destroyed the object; the remaining components then get
    // nothing.
    if (!activeInHierarchy_ || destroyed_) return;
  }
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* o = parentObject(); o; o = o->parentObject()) p = o->name_ + "/" + p;
  return p;
}

void GameObject::visit(bool includeInactive,
                       const std::function<bool(const GameObject&)>& fn) const {
  if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return;
  // False stops the descent below this object only; its siblings are still visited, which is why
  // getComponentInChildren tests found again.
  if (!fn(*this)) return;
  for (Transform* c : transform_.children_) c->owner_.visit(includeInactive, fn);
}

}  // namespace platform
