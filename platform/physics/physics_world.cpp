#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/physics/box_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {
const std::string kNoName;
// Strays are tested by every box query: beyond this many, filing them again is cheaper.
constexpr std::size_t kMaxStrays = 32;
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineModule(engine) {
  layerNames_[0] = "Default";
  layerNames_[1] = "TransparentFX";
  layerNames_[2] = "Ignore Raycast";
  layerNames_[4] = "Water";
  layerNames_[5] = "UI";
  engine.transformChanges().listen(true);
}

PhysicsWorld::~PhysicsWorld() {
  engine().transformChanges().listen(false);
  // Components outliving the module must not call back into it.
  for (Collider* c : colliders_) {
    c->world_ = nullptr;
    c->transform().countColliders(-1);
    c->transform().colliders_ = nullptr;
    c->nextOnObject_ = nullptr;
  }
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

void PhysicsWorld::setGround(bool enabled, float height) {
  groundEnabled_ = enabled;
  groundHeight_ = height;
}

// ---- Layers ---------------------------------------------------------------------------------

bool PhysicsWorld::setLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    engine().log().error("Layer " + std::to_string(layer) + " named '" + name + "' is outside 0.." +
                         std::to_string(kLayerCount - 1));
    return false;
  }
  layerNames_[static_cast<std::size_t>(layer)] = std::move(name);
  return true;
}

const std::string& PhysicsWorld::layerName(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return kNoName;
  return layerNames_[static_cast<std::size_t>(layer)];
}

int PhysicsWorld::layerFromName(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (layerNames_[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

int PhysicsWorld::maskFromNames(std::initializer_list<std::string_view> names) const {
  int mask = 0;
  for (std::string_view n : names) {
    int layer = layerFromName(n);
    if (layer < 0) engine().log().warning("Layer mask: no layer is named '" + std::string(n) + "'");
    mask |= layerBit(layer);
  }
  return mask;
}

int PhysicsWorld::maskFromNames(std::span<const std::string> names) const {
  int mask = 0;
  for (const std::string& n : names) mask |= maskFromNames({std::string_view(n)});
  return mask;
}

// ---- Membership -----------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
  if (c.world_) return;
  c.world_ = this;
  kept_.valid = false;
  if (c.id_ == 0) c.id_ = nextId_++;
  c.slot_ = colliders_.size();
  colliders_.push_back(&c);
  c.transform().countColliders(1);
  linkToObject(c);
  c.mover_ = nullptr;
  c.body_ = nullptr;
  c.driven_ = false;
  c.framed_ = false;
  refreshShape(c);
  attachmentsDirty_ = true;
}

// The object's colliders are linked in the order of its components: those before this one in
// that order are passed over, and it goes in front of the first that comes after it.
void PhysicsWorld::linkToObject(Collider& c) {
  Collider** link = &c.transform().colliders_;
  const GameObject& o = c.gameObject();
  for (int i = 0; i < o.componentCount(); ++i) {
    const Component* k = o.component(i);
    if (k == &c) break;
    if (k == *link) link = &(*link)->nextOnObject_;
  }
  c.nextOnObject_ = *link;
  *link = &c;
}

void PhysicsWorld::unlinkFromObject(Collider& c) {
  Collider** link = &c.transform().colliders_;
  while (*link != &c) link = &(*link)->nextOnObject_;
  *link = c.nextOnObject_;
  c.nextOnObject_ = nullptr;
}

void PhysicsWorld::place(Collider& c) {
  const Aabb& b = c.box_;
  const bool finiteBox = std::isfinite(b.min.x) && std::isfinite(b.min.y) &&
                         std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
                         std::isfinite(b.max.y) && std::isfinite(b.max.z);
  if (finiteBox) {
    if (c.outside_) {
      std::erase(outside_, &c);
      c.outside_ = false;
    }
    if (c.movingLeaf_ >= 0) {
      if (!box_math::contains(c.movingBox_, b)) {
        movingTree_.grow(c.movingLeaf_, b);
        c.movingBox_ = movingTree_.leafBox(c.movingLeaf_);
      }
      if (c.gridSlot_ >= 0 && !box_math::contains(c.gridBox_, b)) {
        movingGrid_.erase(c.gridSlot_);
        c.gridSlot_ = -1;
        strays_.push_back(&c);
        // Many far moves between two steps (a wave warped in): file them all again at once.
        if (strays_.size() > kMaxStrays) regrid();
      }
      return;
    }
    if (c.sceneSlot_ < 0 || !sceneryGrid_.covers(c.sceneSlot_, b)) sceneryChanged();
    if (c.leaf_ == AabbTree::kNone) {
      c.leaf_ = tree_.insert(b, &c);
      ++sceneryEpoch_;
    } else if (tree_.move(c.leaf_, b)) {
      ++sceneryEpoch_;
    }
    return;
  }
  leaveMoving(c);
  leaveScenery(c);
  if (c.leaf_ != AabbTree::kNone) {
    tree_.remove(c.leaf_);
    c.leaf_ = AabbTree::kNone;
    ++sceneryEpoch_;
  }
  if (!c.outside_) {
    outside_.push_back(&c);
    c.outside_ = true;
  }
}

void PhysicsWorld::unplace(Collider& c) {
  if (c.leaf_ != AabbTree::kNone) {
    tree_.remove(c.leaf_);
    ++sceneryEpoch_;
  }
  c.leaf_ = AabbTree::kNone;
  leaveMoving(c);
  leaveScenery(c);
  if (c.outside_) std::erase(outside_, &c);
  c.outside_ = false;
}

void PhysicsWorld::removeCollider(Collider& c) {
  if (c.world_ != this) return;
  kept_.valid = false;
  std::size_t slot = c.slot_;
  colliders_[slot] = colliders_.back();
  colliders_[slot]->slot_ = slot;
  colliders_.pop_back();
  c.transform().countColliders(-1);
  unlinkFromObject(c);
  unplace(c);
  c.world_ = nullptr;
  c.mover_ = nullptr;
  c.body_ = nullptr;
  ++c.leaves_;
  dropContactsOf(c);
  attachmentsDirty_ = true;
}

PhysicsWorld::MotionEntry& PhysicsWorld::motionOf(const GameObject& object) {
  if (auto it = motion_.find(&object); it != motion_.end()) return it->second;
  if (spareMotion_.empty()) {
    // Every entry made may become a spare: room for all of them now keeps a leaving one off
    // the heap.
    if (spareMotion_.capacity() <= motion_.size()) spareMotion_.reserve(2 * motion_.size() + 1);
    return motion_[&object];
  }
  MotionMap::node_type node = std::move(spareMotion_.back());
  spareMotion_.pop_back();
  node.key() = &object;
  node.mapped() = {};
  return motion_.insert(std::move(node)).position->second;
}

void PhysicsWorld::dropMotion(MotionMap::iterator it) {
  spareMotion_.push_back(motion_.extract(it));
}

void PhysicsWorld::addBody(Rigidbody& b) {
  if (b.world_) return;
  MotionEntry& entry = motionOf(b.gameObject());
  if (entry.body) {
    engine().log().warning("'" + b.gameObject().path() +
                           "' has two rigid bodies; the second one is ignored");
    return;
  }
  entry.body = &b;
  b.world_ = this;
  bodies_.push_back(&b);
  attachmentsDirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& b) {
  if (b.world_ != this) return;
  b.world_ = nullptr;
  b.colliders_.clear();
  std::erase(bodies_, &b);
  auto it = motion_.find(&b.gameObject());
  if (it != motion_.end() && it->second.body == &b) {
    it->second.body = nullptr;
    if (it->second.movers == 0) dropMotion(it);
  }
  attachmentsDirty_ = true;
}

void PhysicsWorld::addMover(const GameObject& object) {
  ++motionOf(object).movers;
  attachmentsDirty_ = true;
}

void PhysicsWorld::removeMover(const GameObject& object) {
  auto it = motion_.find(&object);
  if (it == motion_.end()) return;
  if (--it->second.movers <= 0 && !it->second.body) dropMotion(it);
  attachmentsDirty_ = true;
}

// The moving colliders leave the scenery's tree for their own, built from where they are now;
// those that stopped moving go back.
void PhysicsWorld::rebuildMoving() {
  if (refitMoving()) return;
  stoppedMoving_.clear();
  for (int i = 0; i < movingTree_.size(); ++i) {
    if (Collider* c = movingTree_.item(i)) {
      c->movingLeaf_ = -1;
      c->gridSlot_ = -1;
      stoppedMoving_.push_back(c);
    }
  }
  movingTree_.clear();
  for (Collider* c : moving_) {
    if (c->outside_) continue;
    if (c->leaf_ != AabbTree::kNone) {
      tree_.remove(c->leaf_);
      c->leaf_ = AabbTree::kNone;
      ++sceneryEpoch_;
      leaveScenery(*c);
    }
    movingTree_.add(c->box_, c);
  }
  movingTree_.build();
  gridOrder_.clear();
  stepsOutOfOrder_ = 0;
  for (int i = 0; i < movingTree_.size(); ++i) {
    Collider* c = movingTree_.item(i);
    c->movingLeaf_ = i;
    c->movingBox_ = movingTree_.leafBox(i);
  }
  regrid();
  for (Collider* c : stoppedMoving_)
    if (c->movingLeaf_ < 0 && c->world_ == this) place(*c);
}

// The same moving colliders as at the last build, in the same order along the tree's curve: a
// build would lay the tree out as it is, so it only takes their boxes, and so does the grid
// when each one's cell is the same. What a build would have made, for a fraction of the work.
bool PhysicsWorld::refitMoving() {
  if (moving_.empty() || static_cast<std::size_t>(movingTree_.size()) != moving_.size())
    return false;
  refitBoxes_.resize(moving_.size());
  refitLeaves_.resize(moving_.size());
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    const Collider* c = moving_[i];
    if (c->outside_ || c->movingLeaf_ < 0 || movingTree_.item(c->movingLeaf_) != c) return false;
    refitBoxes_[i] = c->box_;
    refitLeaves_[i] = c->movingLeaf_;
  }
  // A crowd changes its order along the curve every few steps, which the tree can take without
  // being built again. The grid is refiled only while the order is the one it was filed in, and
  // filed again in the new one otherwise, as after a build.
  bool inOrder;
  if (stepsOutOfOrder_ < kMostStepsOutOfOrder) {
    inOrder = movingTree_.refitAnyOrder(refitBoxes_, refitLeaves_, curve_);
  } else if (!(inOrder = movingTree_.refit(refitBoxes_, refitLeaves_))) {
    return false;
  }
  const bool gridInOrder = inOrder ? gridOrder_.empty() : curve_ == gridOrder_;
  if (inOrder) {
    gridOrder_.clear();
  } else {
    gridOrder_.swap(curve_);
    ++stepsOutOfOrder_;
  }
  for (Collider* c : moving_) c->movingBox_ = movingTree_.leafBox(c->movingLeaf_);
  if (!gridInOrder || !refileMoving()) regrid();
  return true;
}

// Only after the tree was refitted: its leaves are then those of its last build, every one of
// them still in the world, and the grid was filed from them since, so every slot's collider is
// there to ask, the strays among them too.
bool PhysicsWorld::refileMoving() {
  refitBoxes_.resize(static_cast<std::size_t>(movingGrid_.size()));
  for (int i = 0; i < movingGrid_.size(); ++i)
    refitBoxes_[static_cast<std::size_t>(i)] = movingGrid_.owner(i)->box_;
  if (!movingGrid_.refile(refitBoxes_)) return false;
  // The colliders of the other slots know their slots and boxes already.
  for (const std::uint32_t slot : movingGrid_.retaken()) {
    const int i = static_cast<int>(slot);
    Collider* c = movingGrid_.item(i);
    c->gridSlot_ = i;
    c->gridBox_ = movingGrid_.slotBox(i);
  }
  strays_.clear();
  return true;
}

// Files every collider of the moving tree in the grid where it is now.
void PhysicsWorld::regrid() {
  movingGrid_.clear();
  for (int i = 0; i < movingTree_.size(); ++i) {
    const int leaf = gridOrder_.empty() ? i : gridOrder_[static_cast<std::size_t>(i)];
    if (Collider* c = movingTree_.item(leaf)) movingGrid_.add(c->box_, c);
  }
  movingGrid_.build();
  for (int i = 0; i < movingGrid_.size(); ++i) {
    Collider* c = movingGrid_.item(i);
    c->gridSlot_ = i;
    c->gridBox_ = movingGrid_.slotBox(i);
  }
  strays_.clear();
}

void PhysicsWorld::leaveScenery(Collider& c) {
  if (c.sceneSlot_ >= 0) {
    sceneryGrid_.erase(c.sceneSlot_);
    ++sceneryEpoch_;
  }
  c.sceneSlot_ = -1;
}

// Scenery that changes (a door swinging) keeps to the tree; scenery that has stood still for
// a little over half a second is filed in the grid, in cells about as wide as most of its pieces,
// unless too many pieces are wider than that for the grid to be worth reading.
void PhysicsWorld::fileScenery() {
  constexpr int kQuietSteps = 30;
  constexpr int kMostLarge = 32;
  if (sceneryLive_ || ++sceneryQuiet_ < kQuietSteps) return;
  if (sceneryQuiet_ > kQuietSteps) return;  // tried already and found unfit
  ++sceneryEpoch_;
  for (int i = 0; i < sceneryGrid_.size(); ++i)
    if (Collider* c = sceneryGrid_.item(i)) c->sceneSlot_ = -1;
  sceneryGrid_.clear();
  widths_.clear();
  for (Collider* c : colliders_) {
    if (c->leaf_ == AabbTree::kNone) continue;
    sceneryGrid_.add(c->box_, c);
    widths_.push_back(std::max(c->box_.max.x - c->box_.min.x, c->box_.max.z - c->box_.min.z));
  }
  if (widths_.empty()) return;
  auto most = widths_.begin() + static_cast<std::ptrdiff_t>(widths_.size() * 9 / 10);
  std::nth_element(widths_.begin(), most, widths_.end());
  sceneryGrid_.build(std::max(BoxGrid::kCell, *most + 0.5f));
  if (sceneryGrid_.largeCount() > kMostLarge) {
    sceneryGrid_.clear();
    return;
  }
  for (int i = 0; i < sceneryGrid_.size(); ++i) sceneryGrid_.item(i)->sceneSlot_ = i;
  sceneryLive_ = true;
}

void PhysicsWorld::leaveMoving(Collider& c) {
  if (c.movingLeaf_ < 0) return;
  movingTree_.erase(c.movingLeaf_);
  c.movingLeaf_ = -1;
  if (c.gridSlot_ >= 0) {
    movingGrid_.erase(c.gridSlot_);
  } else {
    std::erase(strays_, &c);
  }
  c.gridSlot_ = -1;
}

// A collider that turns into a trigger may have been the answer: it is judged as a solid one.
void PhysicsWorld::castsMayChange(const Collider& c) {
  if (kept_.valid && c.world_ == this && keptMayMeet(c, false)) kept_.valid = false;
}

void PhysicsWorld::refreshShape(Collider& c) {
  const Pose pose = worldPose(c.transform());
  // The shape as it was is known to be off the kept cast when it was found so at its last
  // refresh, which halves the tests of a crowd walking about.
  const bool keptMet = kept_.valid && c.world_ == this && c.offKept_ != kept_.number &&
                       keptMayMeet(c, c.isTrigger());
  if (c.framed_ && sameBits(pose.rotation, c.frameRotation_) &&
      sameBits(pose.scale, c.frameScale_) && sameBits(c.center_, c.frameCenter_) &&
      sameBits(c.localSize(), c.frameSize_)) {
    const Vec3 center = pose.position + c.frameOffset_;
    c.shape_.center = c.shape_.a = c.shape_.b = center;
  } else {
    c.shape_ = c.worldShape(pose);
    c.reach_ = c.reach(pose.scale);
    c.framed_ = c.shape_.kind != ShapeKind::Capsule;
    c.frameRotation_ = pose.rotation;
    c.frameScale_ = pose.scale;
    c.frameCenter_ = c.center_;
    c.frameSize_ = c.localSize();
    c.frameOffset_ = c.centerOffset(pose);
  }
  c.shapePass_ = contactPass_;
  c.box_ = boundsOf(c.shape_);
  // Every kind of shape is centred on the collider's world centre.
  c.reachCenter_ = c.shape_.center;
  if (c.world_ != this) return;
  if (kept_.valid) {
    if (keptMet || keptMayMeet(c, c.isTrigger())) {
      kept_.valid = false;
    } else {
      c.offKept_ = kept_.number;
    }
  }
  // A moving thing that stays inside its leaf and its grid slot, as it does nearly every time it
  // moves, changes nothing in the broad phase. (Boxes that fit a finite leaf are finite.)
  const Aabb& b = c.box_;
  if (c.movingLeaf_ >= 0 && !c.outside_ && box_math::contains(c.movingBox_, b) &&
      (c.gridSlot_ < 0 || box_math::contains(c.gridBox_, b)))
    return;
  place(c);
}

void PhysicsWorld::catchUp() const {
  TransformChanges& changes = engine().transformChanges();
  if (changes.empty()) return;
  // The kept shapes are a cache of the transforms: bringing them up to date changes nothing a
  // caller can see.
  auto& self = const_cast<PhysicsWorld&>(*this);
  // A collider under two of the changed transforms (a walker moved, and its head turned) is
  // worked out once: nothing moves while the list is taken.
  ++self.catchUps_;
  changes.take([&self](Transform& t) {
    if (t.collidersBelow() > 0) self.refreshUnder(t);
  });
}

// The branches without colliders are passed over; the rest is walked in the same order as the
// whole tree would be, the object's own colliders before its children's.
// Each transform's world pose is worked out once, from its parent's, the first time one of its
// colliders asks for it.
void PhysicsWorld::refreshUnder(Transform& t) {
  int own = 0;
  for (Collider* c = t.colliders_; c; c = c->nextOnObject_, ++own) {
    if (c->caughtUp_ == catchUps_) continue;
    c->caughtUp_ = catchUps_;
    refreshShape(*c);
  }
  if (t.collidersBelow() == own) return;
  for (Transform* child : t.children())
    if (child->collidersBelow() > 0) refreshUnder(*child);
}

void PhysicsWorld::refreshAttachments() {
  for (Rigidbody* b : bodies_) b->colliders_.clear();
  moving_.clear();
  for (Collider* c : colliders_) {
    c->mover_ = nullptr;
    c->body_ = nullptr;
    c->driven_ = false;
    if (motion_.empty()) continue;
    for (const GameObject* o = &c->gameObject(); o && !c->body_; o = o->parentObject()) {
      auto it = motion_.find(o);
      if (it == motion_.end()) continue;
      if (!c->mover_) {
        c->mover_ = o;
        c->driven_ = it->second.movers > 0;
      }
      c->body_ = it->second.body;
    }
    if (c->body_ && !c->isTrigger()) c->body_->colliders_.push_back(c);
    if (c->mover_) moving_.push_back(c);
  }
  // In joining order, so that the contact search runs the same way every time.
  std::sort(moving_.begin(), moving_.end(),
            [](const Collider* p, const Collider* q) { return p->id_ < q->id_; });
  byMover_.assign(moving_.begin(), moving_.end());
  std::sort(byMover_.begin(), byMover_.end(), [](const Collider* p, const Collider* q) {
    if (p->mover_ != q->mover_) return std::less<const GameObject*>()(p->mover_, q->mover_);
    return p->id_ < q->id_;
  });
  attachmentsDirty_ = false;
}

}  // namespace platform
