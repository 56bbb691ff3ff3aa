// The physics step: integration, resting contact, contact tracking and event delivery.
#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/physics/box_math.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {

bool alive(const Collider& c) { return c.inWorld() && !c.isGone(); }

constexpr int kResolvePasses = 2;

}  // namespace

void PhysicsWorld::fixedStep(double dt) {
  if (attachmentsDirty_) refreshAttachments();
  integrateBodies(static_cast<float>(dt));
  catchUp();
  rebuildMoving();
  fileScenery();
  findCandidates();
  resolveBodies();
  updateContacts();
  deliverEvents();
}

void PhysicsWorld::integrateBodies(float dt) {
  for (Rigidbody* b : bodies_)
    if (!b->isKinematic()) b->integrate(dt, gravity_);
}

// A NaN bound (a broken position) takes part in no contact. Nor does a collider that is gone
// (Collider::isGone, spelt out here: the contact search asks it of every piece it finds).
bool PhysicsWorld::takesPart(const Collider& c) {
  return !c.isDestroyed() && !c.gameObject().isDestroyed() && !std::isnan(c.box_.min.x) &&
         !std::isnan(c.box_.max.x);
}

// Most moving things move a few centimetres a step, and the scenery stands still: what lies
// near one is asked of the scenery (its grid, or its tree while it has none) again only once it
// leaves the room round its reach it was last asked for, or the scenery changed. Each piece
// found is tested against the reach itself in addCandidate, so the candidates are those of
// asking every step; they are sorted afterwards, so the order the grids and the tree give them
// in does not matter here. A thing that leaves its room within a few steps (a car) is given
// twice the room the next time, up to a few metres, and one that stays long in it less again:
// a fast thing asks the scenery every few steps rather than every other one.
//
// A pair needs a side that is a trigger or drives: a moving thing that is neither (a kinematic
// body's hit boxes) looks only at the scenery, for its triggers. The moving things it can meet
// are those that are, and they find it: every one of them reads all the moving colliders near
// it anyway.
template <class F>
void PhysicsWorld::queryNear(std::size_t group, const Aabb& reach, bool passive, F&& visit) {
  constexpr float kLeastRoom = 0.3f;  // metres: a few steps of a running character
  constexpr float kMostRoom = 2.4f;
  constexpr std::uint64_t kQuickSteps = 4, kLongSteps = 16;
  // Each list has room for a few hundred pieces of scenery from the start: the lists are handed
  // from one moving thing to the next as things come and go, and should not grow in play.
  constexpr std::size_t kPiecesAtFirst = 256;
  while (group >= nearScenery_.size()) nearScenery_.emplace_back().pieces.reserve(kPiecesAtFirst);
  NearScenery& near = nearScenery_[group];
  if (near.epoch != sceneryEpoch_ || !box_math::contains(near.room, reach)) {
    if (near.epoch == sceneryEpoch_) {
      const std::uint64_t stayed = contactPass_ - near.askedAt;
      if (stayed < kQuickSteps) near.margin = std::min(near.margin * 2, kMostRoom);
      if (stayed > kLongSteps) near.margin = std::max(near.margin * 0.5f, kLeastRoom);
    }
    near.askedAt = contactPass_;
    near.room = box_math::widened(reach, near.margin);
    near.epoch = sceneryEpoch_;
    near.pieces.clear();
    auto keep = [&near](Collider* c) { near.pieces.push_back(c); };
    if (sceneryLive_) {
      sceneryGrid_.queryAnyOrder(near.room, keep);
    } else {
      tree_.query(near.room, keep);
    }
  }
  for (Collider* c : near.pieces) visit(c);
  if (passive) {
    for (Collider* c : outside_)
      if (!c->mover_) visit(c);
    return;
  }
  movingGrid_.queryAnyOrder(reach, visit);
  for (Collider* c : strays_) visit(c);
  for (Collider* c : outside_) visit(c);
}

// Only pairs with a moving side can report or push, so the search starts from the moving
// colliders and asks the broad phase for what lies near them. The parts of one moving thing (a
// character's hit boxes) lie close together: it is asked once for all of them, and each part
// is tested against what that found.
void PhysicsWorld::findCandidates() {
  candidates_.clear();
  // Whether each moving thing looks for its pairs among the moving colliders: it must be known
  // of every one before the first looks, since a pair with one that does not is left to this one.
  for (std::size_t first = 0, last = 0; first < byMover_.size(); first = last) {
    const GameObject* mover = byMover_[first]->mover_;
    bool searches = false;
    for (last = first; last < byMover_.size() && byMover_[last]->mover_ == mover; ++last)
      searches = searches || byMover_[last]->isTrigger() || drives(*byMover_[last]);
    for (std::size_t i = first; i < last; ++i) byMover_[i]->searchesMoving_ = searches;
  }
  const Vec3 margin{kContactMargin, kContactMargin, kContactMargin};
  for (std::size_t first = 0, last = 0, group = 0; first < byMover_.size(); first = last, ++group) {
    const GameObject* mover = byMover_[first]->mover_;
    Aabb reach{};
    bool any = false;
    for (last = first; last < byMover_.size() && byMover_[last]->mover_ == mover; ++last) {
      const Collider& a = *byMover_[last];
      if (!takesPart(a)) continue;
      reach = any ? box_math::unite(reach, a.box_) : a.box_;
      any = true;
    }
    if (!any) continue;
    reach.min -= margin;
    reach.max += margin;
    const bool passive = !byMover_[first]->searchesMoving_;
    if (last - first == 1) {
      Collider* a = byMover_[first];
      queryNear(group, reach, passive, [this, a](Collider* b) { addCandidate(*a, *b); });
      continue;
    }
    // What cannot pair with any part is left out once rather than once a part: the thing's own
    // parts, what lies clear of the reach (by the margin again, so that rounding cannot leave
    // out a piece that one part's own test would take), and, for a thing none of whose parts
    // is a trigger or drives (a kinematic body's hit boxes), what is neither either.
    near_.clear();
    queryNear(group, reach, passive, [this, mover, passive, &reach](Collider* b) {
      if (b->mover_ != mover && takesPart(*b) && overlaps(reach, b->box_, kContactMargin) &&
          (!passive || b->isTrigger() || drives(*b)))
        near_.push_back(b);
    });
    for (std::size_t i = first; i < last; ++i) {
      Collider* a = byMover_[i];
      if (!takesPart(*a)) continue;
      for (Collider* b : near_) addCandidate(*a, *b);
    }
  }
  // By ids, so the bodies are pushed in the same order every run.
  std::sort(candidates_.begin(), candidates_.end(), [](const auto& p, const auto& q) {
    return p.first->id_ < q.first->id_ ||
           (p.first->id_ == q.first->id_ && p.second->id_ < q.second->id_);
  });
}

bool PhysicsWorld::drives(const Collider& c) {
  return c.driven_ || (c.body_ && !c.body_->isKinematic());
}

// Whether the pair can report or push at all: two solid colliders of which neither drives (a
// kinematic body's parts against the scenery) never do, and are no candidates.
bool PhysicsWorld::mayReport(const Collider& a, const Collider& b) {
  return a.isTrigger() || b.isTrigger() || drives(a) || drives(b);
}

void PhysicsWorld::addCandidate(Collider& a, Collider& b) {
  // Two moving colliders: found from the side that joined first only, when both look for
  // them. That, and most of what the broad phase finds lying clear of the box, turn away
  // nearly everything.
  if (b.mover_ && b.searchesMoving_ && b.id_ < a.id_) return;
  if (!overlaps(a.box_, b.box_, kContactMargin)) return;
  if (&a == &b || a.mover_ == b.mover_) return;  // parts of one moving thing
  if (!mayReport(a, b) || !takesPart(b)) return;
  if (a.id_ < b.id_) {
    candidates_.emplace_back(&a, &b);
  } else {
    candidates_.emplace_back(&b, &a);
  }
}

void PhysicsWorld::resolveBodies() {
  auto dynamicOf = [](const Collider& c) {
    return c.body_ && !c.body_->isKinematic() && !c.isTrigger() ? c.body_ : nullptr;
  };
  auto refreshBody = [this](Rigidbody& body) {
    for (Collider* c : body.colliders_) refreshShape(*c);
  };
  ShapeContact k;
  for (int pass = 0; pass < kResolvePasses; ++pass) {
    for (auto [a, b] : candidates_) {
      if (a->isTrigger() || b->isTrigger()) continue;
      Rigidbody* da = dynamicOf(*a);
      Rigidbody* db = dynamicOf(*b);
      if ((da == nullptr) == (db == nullptr)) continue;
      Collider& mine = da ? *a : *b;
      Collider& other = da ? *b : *a;
      if (!shapeContact(mine.shape_, other.shape_, 0, k) || k.separation >= 0) continue;
      Rigidbody& body = da ? *da : *db;
      body.pushOut(k.normal, -k.separation);
      refreshBody(body);
    }
    if (!groundEnabled_) continue;
    for (Rigidbody* body : bodies_) {
      if (body->isKinematic()) continue;
      float low = body->colliders_.empty() ? body->transform().position().y : kInfinity;
      for (Collider* c : body->colliders_) low = std::min(low, lowestPoint(c->shape_));
      if (low >= groundHeight_) continue;
      body->pushOut(Vec3::up(), groundHeight_ - low);
      refreshBody(*body);
    }
  }
  for (Rigidbody* body : bodies_)
    if (!body->isKinematic()) body->settle();
}

std::uint64_t PhysicsWorld::pairKey(const Collider& lower, const Collider& higher) {
  return (static_cast<std::uint64_t>(lower.id_) << 32) | higher.id_;
}

bool PhysicsWorld::pairOf(Collider& first, Collider& second, const Pair* before, Pair& out) const {
  Collider* a = first.id_ < second.id_ ? &first : &second;
  Collider* b = a == &first ? &second : &first;
  out.a = a;
  out.b = b;
  out.key = pairKey(*a, *b);
  out.trigger = a->isTrigger() || b->isTrigger();
  // Two shapes that stood still since the last step found them touching touch still, and what
  // the tests below would say of them is what they said then: the pair keeps its point.
  const bool stood = before && before->trigger == out.trigger && a->shapePass_ < contactPass_ &&
                     b->shapePass_ < contactPass_;
  // A pair that goes on reports nothing, so its contact point is not needed: a quick look that
  // finds the two still touching (overlapping, for a trigger) is enough, and the pair keeps the
  // point it first met at.
  if (out.trigger) {
    if (stood || (before && before->trigger && surelyTouching(a->shape_, b->shape_, 0))) {
      out.contact = before->contact;
      return true;
    }
    return shapeContact(a->shape_, b->shape_, 0, out.contact) && out.contact.separation <= 0;
  }
  if (!drives(*a) && !drives(*b)) return false;
  if (stood ||
      (before && !before->trigger && surelyTouching(a->shape_, b->shape_, kContactMargin))) {
    out.contact = before->contact;
    return true;
  }
  return shapeContact(a->shape_, b->shape_, kContactMargin, out.contact);
}

void PhysicsWorld::updateContacts() {
  nextContacts_.clear();
  Pair p;
  // The candidates come in the order of the contacts' keys: the last step's contact of each, if
  // any, is found by walking along beside them.
  std::size_t old = 0;
  for (auto [a, b] : candidates_) {
    const std::uint64_t key = pairKey(*a, *b);
    while (old < contacts_.size() && contacts_[old].key < key) ++old;
    const bool was = old < contacts_.size() && contacts_[old].key == key;
    if (pairOf(*a, *b, was ? &contacts_[old] : nullptr, p)) nextContacts_.push_back(p);
  }
  std::sort(nextContacts_.begin(), nextContacts_.end(),
            [](const Pair& x, const Pair& y) { return x.key < y.key; });

  auto velocityOf = [](const Collider& c) {
    if (c.body_) return c.body_->velocity();
    if (auto* m = dynamic_cast<const CharacterMover*>(&c)) return m->velocity();
    return Vec3{};
  };
  auto emit = [&](EventKind kind, const Pair& pair) {
    events_.push_back({kind, Ref<Collider>(pair.a), Ref<Collider>(pair.b), pair.a->leaves_,
                       pair.b->leaves_, pair.contact, velocityOf(*pair.a) - velocityOf(*pair.b)});
  };
  events_.clear();
  std::size_t i = 0, j = 0;
  while (i < contacts_.size() || j < nextContacts_.size()) {
    bool oldOnly = j == nextContacts_.size() ||
                   (i < contacts_.size() && contacts_[i].key < nextContacts_[j].key);
    bool newOnly = !oldOnly && (i == contacts_.size() || nextContacts_[j].key < contacts_[i].key);
    if (oldOnly) {
      if (contacts_[i].trigger) emit(EventKind::TriggerExit, contacts_[i]);
      ++i;
    } else if (newOnly) {
      const Pair& n = nextContacts_[j++];
      emit(n.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, n);
    } else {
      ++i;
      ++j;
    }
  }
  contacts_.swap(nextContacts_);
  ++contactPass_;
}

// Both sides are still in the world, and in the same stay there as when the event was made: a
// side switched off and on again by a callback (a respawn) is somewhere else by now.
bool PhysicsWorld::stillDue(const Event& e) const {
  const Collider* a = e.a.get();
  const Collider* b = e.b.get();
  return a && b && alive(*a) && alive(*b) && a->leaves_ == e.leavesA && b->leaves_ == e.leavesB;
}

void PhysicsWorld::deliverEvents() {
  // Callbacks may deactivate or destroy anything: every event is checked again before it goes
  // out, and the list itself is not touched by removals.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const Event& e = events_[i];
    if (!stillDue(e)) continue;
    deliverTo(*e.a.get(), *e.b.get(), e, false);
    if (!stillDue(e)) continue;
    deliverTo(*e.b.get(), *e.a.get(), e, true);
  }
  events_.clear();
}

void PhysicsWorld::deliverTo(Collider& self, Collider& other, const Event& e, bool flip) {
  Collision collision;
  collision.collider = &other;
  collision.gameObject = &other.gameObject();
  collision.rigidbody = other.body_;
  collision.point = e.contact.point;
  collision.normal = flip ? -e.contact.normal : e.contact.normal;
  collision.relativeVelocity = flip ? -e.relativeVelocity : e.relativeVelocity;

  GameObject* targets[2] = {&self.gameObject(), nullptr};
  if (self.body_ && &self.body_->gameObject() != targets[0]) targets[1] = &self.body_->gameObject();
  for (GameObject* o : targets) {
    if (!o) continue;
    // By index: a callback may add components.
    for (int i = 0; i < o->componentCount(); ++i) {
      if (!stillDue(e)) return;
      Component* c = o->component(i);
      if (!c || !c->isActiveAndEnabled()) continue;
      switch (e.kind) {
        case EventKind::TriggerEnter: ComponentHooks::triggerEnter(*c, other); break;
        case EventKind::TriggerExit: ComponentHooks::triggerExit(*c, other); break;
        case EventKind::CollisionEnter: ComponentHooks::collisionEnter(*c, collision); break;
      }
    }
  }
}

void PhysicsWorld::dropContactsOf(const Collider& c) {
  std::erase_if(contacts_, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
}

}  // namespace platform
