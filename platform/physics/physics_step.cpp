// The physics step: integration, resting contact, contact tracking and event delivery.
#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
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
  syncShapes();
  findCandidates();
  resolveBodies();
  updateContacts();
  deliverEvents();
}

void PhysicsWorld::integrateBodies(float dt) {
  for (Rigidbody* b : bodies_)
    if (!b->isKinematic()) b->integrate(dt, gravity_);
}

void PhysicsWorld::syncShapes() {
  for (Collider* c : colliders_) refreshShape(*c);
}

void PhysicsWorld::findCandidates() {
  sweep_.clear();
  candidates_.clear();
  // A NaN bound would end the scan below at itself and hide the pairs past it; such a collider
  // (a broken position) takes part in no contact.
  for (Collider* c : colliders_)
    if (!c->isGone() && !std::isnan(c->box_.min.x) && !std::isnan(c->box_.max.x))
      sweep_.push_back({c->box_.min.x, c->box_.max.x, c});
  // Sorted by id within equal bounds, so the candidates come out in the same order every run.
  std::sort(sweep_.begin(), sweep_.end(), [](const SweepEntry& p, const SweepEntry& q) {
    return p.minX < q.minX || (p.minX == q.minX && p.collider->id_ < q.collider->id_);
  });
  const std::size_t n = sweep_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Collider* a = sweep_[i].collider;
    const float reach = sweep_[i].maxX + kContactMargin;
    for (std::size_t j = i + 1; j < n && sweep_[j].minX <= reach; ++j) {
      Collider* b = sweep_[j].collider;
      if (a->mover_ == b->mover_) continue;  // both static, or parts of one moving thing
      if (!overlaps(a->box_, b->box_, kContactMargin)) continue;
      candidates_.emplace_back(a, b);
    }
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

bool PhysicsWorld::pairOf(Collider& first, Collider& second, Pair& out) const {
  Collider* a = first.id_ < second.id_ ? &first : &second;
  Collider* b = a == &first ? &second : &first;
  out.a = a;
  out.b = b;
  out.key = (static_cast<std::uint64_t>(a->id_) << 32) | b->id_;
  out.trigger = a->isTrigger() || b->isTrigger();
  if (out.trigger) return shapeContact(a->shape_, b->shape_, 0, out.contact) &&
                          out.contact.separation <= 0;
  auto drives = [](const Collider& c) {
    return c.driven_ || (c.body_ && !c.body_->isKinematic());
  };
  if (!drives(*a) && !drives(*b)) return false;
  return shapeContact(a->shape_, b->shape_, kContactMargin, out.contact);
}

void PhysicsWorld::updateContacts() {
  nextContacts_.clear();
  Pair p;
  for (auto [a, b] : candidates_)
    if (pairOf(*a, *b, p)) nextContacts_.push_back(p);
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
  if (self.body_ && &self.body_->gameObject() != targets[0])
    targets[1] = &self.body_->gameObject();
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
