// The physics world: the engine module that keeps the colliders and rigid bodies, answers ray
// casts, integrates bodies and reports contacts. Get it with engine.module<PhysicsWorld>().
//
// ONE PHYSICS STEP (fixedStep, after every onFixedStep of the step):
//   1. Bodies integrate (gravity, forces, drag) and move their objects.
//   2. Every collider's world shape is taken from its transforms.
//   3. Dynamic bodies are pushed out of the ground plane and of solid colliders.
//   4. Contacts are compared with the last step's: trigger enter and leave, collision enter.
//   5. The events are delivered, in the order of the pairs' collider ids (colliders get ids in
//      the order they first join the world), each first to the lower id's side.
//
// Contact rules:
// - A pair reports only when at least one side moves: its collider belongs (on the object or a
//   parent) to a rigid body, a CharacterMover, a NavAgent or a PathFollower. Two static
//   volumes never report, so a trigger placed against level geometry stays quiet. Colliders of
//   the same moving thing never pair with each other (a character's own hit boxes).
// - A trigger pair needs one trigger side and overlapping shapes. A collision pair needs two
//   solid colliders less than kContactMargin apart, and one side that is a dynamic body or a
//   mover component (a kinematic body resting on a static pillar says nothing).
// - Events go to every enabled component of the collider's object and, when different, of the
//   object of its rigid body.
// - A collider that leaves the world (disabled, object deactivated or destroyed) drops its
//   contacts without leave events; the other side hears nothing. If it comes back while still
//   overlapping, that is a new enter. A callback that deactivates or destroys an object stops
//   the delivery of the step's later events that involve its colliders.
//
// Ray casts and overlap queries see the colliders where their transforms are at the time of
// the call. The ground plane is not a collider: rays pass through it, so level geometry that
// shots must meet needs colliders of its own.
//
// The broad phase: every collider's world shape is kept, re-derived only when a transform on
// its way to the root changes (the engine lists the transforms that change), and its box sits
// in a bounding-volume tree that every query and the contact search go through. The colliders
// of moving things have a compact tree of their own, built afresh at every step, so that a
// crowd walking about neither reshapes nor scatters the scenery's tree. Box queries read grids
// of cells instead of the trees: the moving things' one, and the scenery's once it has stood
// still for a few dozen steps (until then, or while it keeps changing, its tree). Static
// scenery costs nothing per step; a query costs about the log of the collider count plus the
// colliders near the ray or probe. The results are exactly those of testing every collider one
// by one, which the *BruteForce functions below still do.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/module.h"
#include "platform/math/vec.h"
#include "platform/object/ref.h"
#include "platform/physics/aabb_tree.h"
#include "platform/physics/box_grid.h"
#include "platform/physics/moving_tree.h"
#include "platform/physics/shapes.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

constexpr int kLayerCount = 32;
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kAllLayers = -1;
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
// The bit of a layer in a mask; 0 for a layer outside 0..31, which no mask matches.
constexpr int layerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << layer) : 0;
}

enum class TriggerInteraction { Ignore, Collide };

// Pointers are valid until the end of the frame (objects are removed only then).
struct RaycastHit {
  Vec3 point;
  // Outward surface normal at the point.
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  Rigidbody* rigidbody = nullptr;
  GameObject* rigidbodyObject = nullptr;  // when the collider belongs to a rigid body

  // The rigid body's object when there is one, else the collider's.
  GameObject* hitObject() const { return rigidbodyObject ? rigidbodyObject : gameObject; }
};

// What onCollisionEnter receives; valid during the call only.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // its rigid body, if any
  Vec3 point;
  // Points away from the other collider, towards the receiver.
  Vec3 normal;
  // The receiver's velocity minus the other's, metres per second.
  Vec3 relativeVelocity;
};

class PhysicsWorld : public EngineModule {
 public:
  // Two solid colliders nearer than this touch: resting contact keeps touching.
  static constexpr float kContactMargin = 0.02f;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // ---- Settings ---------------------------------------------------------------------------
  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g) { gravity_ = g; }
  // An endless solid floor under everything: on at height 0 unless a scene turns it off.
  bool groundEnabled() const { return groundEnabled_; }
  float groundHeight() const { return groundHeight_; }
  void setGround(bool enabled, float height = 0);

  // ---- Layers -----------------------------------------------------------------------------
  // Names for layers 0..31: "Default", "TransparentFX", "Ignore Raycast", "Water", "UI" at 0,
  // 1, 2, 4 and 5, and whatever scenes name. A layer outside 0..31 is refused with an error.
  bool setLayerName(int layer, std::string name);
  const std::string& layerName(int layer) const;
  // -1 when no layer has the name.
  int layerFromName(std::string_view name) const;
  // The mask of the named layers; an unknown name is logged and left out.
  int maskFromNames(std::initializer_list<std::string_view> names) const;
  int maskFromNames(std::span<const std::string> names) const;

  // ---- Ray casts --------------------------------------------------------------------------
  // The nearest collider on the ray within maxDistance (a surface exactly at maxDistance
  // counts) whose layer is in layerMask. A ray that starts inside a shape does not hit that
  // shape. A zero or non-finite direction, or a negative distance, hits nothing.
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
               int layerMask = kDefaultRaycastLayers,
               TriggerInteraction triggers = TriggerInteraction::Ignore) const;
  // The same, passing over the colliders on `ignore` and on the objects under it (a caster's own
  // body); nullptr ignores nothing.
  bool raycastIgnoring(const GameObject* ignore, Vec3 origin, Vec3 direction, RaycastHit& hit,
                       float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                       TriggerInteraction triggers = TriggerInteraction::Ignore) const;
  // The nearest hits, one per collider, sorted by distance, at most buffer.size() of them;
  // returns how many were written.
  int raycastAll(Vec3 origin, Vec3 direction, std::span<RaycastHit> buffer,
                 float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                 TriggerInteraction triggers = TriggerInteraction::Ignore) const;

  // One closest-hit cast of raycastEach.
  struct RayQuery {
    float maxDistance = kInfinity;
    int layerMask = kDefaultRaycastLayers;
    TriggerInteraction triggers = TriggerInteraction::Ignore;
    bool found = false;  // the answer: whether it hit, and what
    RaycastHit hit;
  };
  // Several closest-hit casts along one ray (a camera's sensing, each with its own reach and
  // layers) in one walk of the broad phase: each query's answer is what raycast gives for its
  // distance, mask and triggers. The last answer is kept: asked again the same, to the bit, it
  // is given without a walk while nothing it could meet has changed.
  void raycastEach(Vec3 origin, Vec3 direction, std::span<RayQuery> queries) const;

  // ---- For movers -------------------------------------------------------------------------
  // Overlaps of `probe` with solid colliders outside `self`'s hierarchy and with the ground,
  // deepest first; when there are more than out.size(), the deepest ones. Returns the count.
  int solidOverlaps(const WorldShape& probe, const GameObject& self,
                    std::span<ShapeContact> out) const;
  // Takes the collider's shape from its transforms now (after a mover moved it).
  void refreshShape(Collider& collider);
  // Something casts look at other than the shape changed (the trigger flag).
  void castsMayChange(const Collider& collider);

  // ---- The reference ----------------------------------------------------------------------
  // The same queries testing every collider from its transforms, with no broad phase and no
  // kept shapes: slow, and what the fast ones are checked against.
  bool raycastBruteForce(Vec3 origin, Vec3 direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                         TriggerInteraction triggers = TriggerInteraction::Ignore) const;
  int raycastAllBruteForce(Vec3 origin, Vec3 direction, std::span<RaycastHit> buffer,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           TriggerInteraction triggers = TriggerInteraction::Ignore) const;
  int solidOverlapsBruteForce(const WorldShape& probe, const GameObject& self,
                              std::span<ShapeContact> out) const;

  // ---- Membership (called by the components) ---------------------------------------------
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  // Marks an object as moving, for the contact rules (CharacterMover, NavAgent, PathFollower).
  void addMover(const GameObject& object);
  void removeMover(const GameObject& object);
  // Reparenting is not seen on its own: call this after moving colliders under another body.
  void hierarchyChanged() { attachmentsDirty_ = true; }

  std::size_t colliderCount() const { return colliders_.size(); }
  std::size_t contactCount() const { return contacts_.size(); }

  void fixedStep(double dt) override;

 private:
  struct MotionEntry {
    Rigidbody* body = nullptr;
    int movers = 0;
  };
  using MotionMap = std::unordered_map<const GameObject*, MotionEntry>;
  MotionEntry& motionOf(const GameObject& object);
  void dropMotion(MotionMap::iterator it);
  struct Pair {
    std::uint64_t key;
    Collider* a;  // the lower id
    Collider* b;
    bool trigger;
    // Normal towards a. A pair that goes on keeps the point it first met at (only a collision's
    // enter event reads it): a later reader of an ongoing pair's point must find it afresh.
    ShapeContact contact;
  };
  // A pair's place in the contacts' order: by the lower id, then the higher.
  static std::uint64_t pairKey(const Collider& lower, const Collider& higher);
  enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };
  struct Event {
    EventKind kind;
    Ref<Collider> a, b;
    std::uint32_t leavesA, leavesB;  // the sides' leave counts when it was made
    ShapeContact contact;            // normal towards a
    Vec3 relativeVelocity;           // a's minus b's
  };

  void refreshAttachments();
  // Re-derives the shapes of the colliders under every transform changed since the last look.
  void catchUp() const;
  void refreshUnder(Transform& transform);
  void linkToObject(Collider& collider);
  void unlinkFromObject(Collider& collider);
  void place(Collider& collider);
  void rebuildMoving();
  bool refitMoving();
  bool refileMoving();
  void regrid();
  void leaveMoving(Collider& collider);
  // The scenery's grid answers box queries once the scenery has stood still for a while.
  void sceneryChanged() {
    if (sceneryLive_) ++sceneryEpoch_;
    sceneryLive_ = false;
    sceneryQuiet_ = 0;
  }
  void leaveScenery(Collider& collider);
  void fileScenery();
  // Calls visit(Collider*) for every collider whose box may overlap `box`, and for those whose
  // place in the broad phase says nothing about it (strays, boxes that are not finite).
  template <class F>
  void queryBoxes(const Aabb& box, F&& visit) const {
    if (sceneryLive_) {
      sceneryGrid_.query(box, visit);
    } else {
      tree_.query(box, visit);
    }
    movingGrid_.query(box, visit);
    for (Collider* c : strays_) visit(c);
    for (Collider* c : outside_) visit(c);
  }
  // Calls visit(Collider*) for every collider the ray may meet no farther than the limit, which
  // visit returns from then on; `unitDir` is a unit vector.
  template <class F>
  void castTrees(Vec3 origin, Vec3 unitDir, float limit, F&& visit) const {
    auto narrowing = [&](Collider* c) { return limit = visit(c); };
    tree_.raycast(origin, unitDir, limit, narrowing);
    movingTree_.raycast(origin, unitDir, limit, narrowing);
    for (Collider* c : outside_) visit(c);
  }
  void unplace(Collider& collider);
  static bool takesPart(const Collider& c);
  // queryBoxes for the contact search, from the scenery found near the group's last time when
  // that still holds.
  // `passive`: no part of the moving thing is a trigger or drives.
  template <class F>
  void queryNear(std::size_t group, const Aabb& reach, bool passive, F&& visit);
  static bool drives(const Collider& c);
  static bool mayReport(const Collider& a, const Collider& b);
  void addCandidate(Collider& a, Collider& b);
  void findCandidates();
  void integrateBodies(float dt);
  void resolveBodies();
  // `before` is the pair's contact of the last step, if it had one.
  bool pairOf(Collider& a, Collider& b, const Pair* before, Pair& out) const;
  void updateContacts();
  void deliverEvents();
  bool stillDue(const Event& event) const;
  void deliverTo(Collider& self, Collider& other, const Event& event, bool flip);
  void dropContactsOf(const Collider& collider);
  bool queryable(const Collider& c, int layerMask, TriggerInteraction triggers) const;
  // From the kept shape.
  bool castKept(const Collider& c, Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& hit) const;
  static bool sphereEntry(const Collider& c, Vec3 origin, Vec3 dir, float& entry);
  // The kept shape alone, without the bounding sphere.
  static bool castShape(const Collider& c, Vec3 origin, Vec3 dir, float maxDistance,
                        RaycastHit& hit);
  // From the transforms now.
  bool castOne(const Collider& c, Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& hit) const;
  static int keepDeepest(std::span<ShapeContact> out, int count, const ShapeContact& k);
  static void fillBody(RaycastHit& hit);

  // raycastEach's last question and answer. A camera that holds still asks the same every
  // frame, and the answer stands while no collider joins or leaves the world and every one whose
  // shape was taken again (or whose layer or trigger flag changed) could be met by none of the
  // queries, both before and after. An answer's collider that is destroyed is seen at the next
  // ask; any other can only lose to it.
  struct KeptCast {
    static constexpr std::size_t kMostQueries = 4;
    bool valid = false;
    std::uint64_t number = 0;  // counts the answers kept
    Vec3 origin, direction;    // as asked
    Vec3 unitDir;
    // As far as the farthest query reaches, with room for the rounding of the tests: a shape
    // that cannot be met this far out cannot be met by any of them.
    float reach = 0;
    bool triggers = false;  // some query meets triggers
    std::size_t count = 0;
    std::array<RayQuery, kMostQueries> queries;
    // The same question to the bit.
    bool asks(Vec3 origin, Vec3 direction, std::span<const RayQuery> queries) const;
  };
  // From the kept shape: whether it may change the kept answer, taken as a trigger or not.
  bool keptMayMeet(const Collider& c, bool trigger) const;
  bool answerKept(Vec3 origin, Vec3 direction, std::span<RayQuery> queries) const;
  void keep(Vec3 origin, Vec3 direction, Vec3 unitDir, float reach,
            std::span<const RayQuery> queries) const;

  Vec3 gravity_{0, -9.81f, 0};
  bool groundEnabled_ = true;
  float groundHeight_ = 0;
  std::array<std::string, kLayerCount> layerNames_;

  std::vector<Collider*> colliders_;
  AabbTree tree_;
  std::vector<Collider*> outside_;  // with a box that is not finite: tested one by one
  std::vector<Collider*> moving_;   // belonging to a moving thing, as of the last attachment
  std::vector<Collider*> byMover_;  // the same, the parts of each moving thing side by side
  MovingTree movingTree_;           // the finite ones of moving_, as of the last step
  BoxGrid movingGrid_;              // the same, for box queries
  std::vector<Collider*> strays_;   // in movingTree_ but off their grid slots: tested one by one
  BoxGrid sceneryGrid_;             // the colliders of tree_, when sceneryLive_
  bool sceneryLive_ = false;
  int sceneryQuiet_ = 0;  // steps since the scenery last changed
  // Counts the changes to what answers for the scenery: its grid filed afresh or a piece gone
  // from it, the tree taking over again (a piece moving off its slot, or a new one), and every
  // change to the tree's leaves.
  std::uint64_t sceneryEpoch_ = 1;
  // The pieces of the grid or the tree whose boxes meet `room`, a box round a moving thing's
  // reach with room to move, as of `epoch`: while the reach stays inside, they are all it can
  // meet. `margin` is the room asked for round the reach, metres, as of the contact pass
  // `askedAt`.
  struct NearScenery {
    Aabb room;
    std::uint64_t epoch = 0;
    std::uint64_t askedAt = 0;
    float margin = 0.3f;
    std::vector<Collider*> pieces;
  };
  std::vector<NearScenery> nearScenery_;  // by moving thing, in the contact search's order
  std::vector<Rigidbody*> bodies_;        // in the order they joined
  MotionMap motion_;
  // The entries of bodies and movers that left, kept for the next to join: an enemy hidden and
  // shown again takes its entry back without going to the heap.
  std::vector<MotionMap::node_type> spareMotion_;
  bool attachmentsDirty_ = true;
  std::uint32_t nextId_ = 1;
  std::uint64_t catchUps_ = 0;  // counts the catch-ups, so that each one refreshes a shape once

  // Reused every step so that a step allocates nothing once warmed up.
  std::vector<std::pair<Collider*, Collider*>> candidates_;  // lower id first
  std::vector<Collider*> stoppedMoving_;
  std::vector<Collider*> near_;  // what lies near the parts of one moving thing
  std::vector<float> widths_;
  std::vector<Aabb> refitBoxes_;
  std::vector<int> refitLeaves_;
  // The moving tree's leaves in the order the grid was filed in, the order a build would have
  // laid them out in, while the tree keeps the layout of an earlier order (empty when the two
  // agree). Queries of the tree find the same colliders either way, and the
  // casts choose between equal hits by id; the layout only drifts from what suits the crowd,
  // so it is built afresh once this many steps since the last build were out of order.
  std::vector<int> gridOrder_;
  std::vector<int> curve_;  // reused by refitMoving
  int stepsOutOfOrder_ = 0;
  static constexpr int kMostStepsOutOfOrder = 60;
  std::vector<Pair> contacts_;     // touching after the last step, sorted by key
  std::uint64_t contactPass_ = 1;  // counts the steps' contact passes, from the one to come
  std::vector<Pair> nextContacts_;
  std::vector<Event> events_;
  mutable KeptCast kept_;
};

}  // namespace platform
