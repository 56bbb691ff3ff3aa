#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "physics_test_scene.h"
#include "platform/physics/character_mover.h"

using namespace platform;
using platform::testing::PhysicsScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Writes "<own object>.<event>:<other object>" for every contact callback.
class Listener : public Component {
 public:
  Listener(std::vector<std::string>& log) : log_(log) {}
  std::function<void(Collider&)> onEnter;
  Collision lastCollision;

 protected:
  void onTriggerEnter(Collider& other) override {
    note("enter", other);
    if (onEnter) onEnter(other);
  }
  void onTriggerExit(Collider& other) override { note("exit", other); }
  void onCollisionEnter(const Collision& c) override {
    lastCollision = c;
    note("hit", *c.collider);
  }

 private:
  void note(const char* what, Collider& other) {
    log_.push_back(gameObject().name() + "." + what + ":" + other.gameObject().name());
  }
  std::vector<std::string>& log_;
};

class ContactTest : public PhysicsScene {
 protected:
  ContactTest() { world.setGround(false); }

  // A kinematic ball that tests move by hand.
  GameObject& ball(const std::string& name, Vec3 at) {
    SphereCollider& s = sphere(name, at);
    s.gameObject().addComponent<Rigidbody>().setKinematic(true);
    s.gameObject().addComponent<Listener>(log);
    return s.gameObject();
  }
  GameObject& zone(const std::string& name, Vec3 at) {
    BoxCollider& b = box(name, at, {2, 2, 2}, true);
    b.gameObject().addComponent<Listener>(log);
    return b.gameObject();
  }
  // Moves `o` along x from `from` to `to` in steps of 0.25, one physics step each.
  void sweep(GameObject& o, float from, float to) {
    float dir = to > from ? 0.25f : -0.25f;
    for (float x = from; (dir > 0) ? x <= to : x >= to; x += dir) {
      o.transform().setPosition({x, 0, 0});
      frames(1);
    }
  }

  std::vector<std::string> log;
};

TEST_F(ContactTest, TriggerEnterAndLeaveOncePerCrossingOnBothSides) {
  GameObject& z = zone("Zone", {0, 0, 0});
  GameObject& b = ball("Ball", {-5, 0, 0});
  sweep(b, -5, 5);
  EXPECT_THAT(
      log, ElementsAre("Zone.enter:Ball", "Ball.enter:Zone", "Zone.exit:Ball", "Ball.exit:Zone"));
  log.clear();
  sweep(b, 5, -5);
  EXPECT_THAT(
      log, ElementsAre("Zone.enter:Ball", "Ball.enter:Zone", "Zone.exit:Ball", "Ball.exit:Zone"));
  (void)z;
}

TEST_F(ContactTest, ATriggerStayedInLeavesAtTheFirstStepClearOfIt) {
  // The zone's face is at x = 1 and the ball's radius 0.5: a centimetre in, then a centimetre
  // out, then in again, while deep inside and lingering at the edge say nothing more.
  zone("Zone", {0, 0, 0});
  GameObject& b = ball("Ball", {0, 0, 0});
  const std::vector<std::pair<float, std::vector<std::string>>> steps = {
      {0.0f, {"Zone.enter:Ball", "Ball.enter:Zone"}},
      {1.49f, {}},
      {1.49f, {}},
      {1.51f, {"Zone.exit:Ball", "Ball.exit:Zone"}},
      {1.51f, {}},
      {1.49f, {"Zone.enter:Ball", "Ball.enter:Zone"}},
  };
  for (const auto& [x, heard] : steps) {
    SCOPED_TRACE(x);
    log.clear();
    b.transform().setPosition({x, 0, 0});
    frames(1);
    EXPECT_EQ(log, heard);
  }
}

TEST_F(ContactTest, ATriggerCarriedByAKinematicBodyMeetsWhatStandsStill) {
  // Neither side drives the pair, but one is a trigger: a sensor carried into a static wall and
  // into a kinematic ball that is not moving.
  GameObject& sensor = ball("Sensor", {-5, 0, 0});
  sensor.getComponent<SphereCollider>()->setTrigger(true);
  box("Wall", {0, 0, 0}).gameObject().addComponent<Listener>(log);
  ball("Ball", {0, 0, 4});
  for (const auto& [at, heard] : std::vector<std::pair<Vec3, std::vector<std::string>>>{
           {{0, 0, 0}, {"Sensor.enter:Wall", "Wall.enter:Sensor"}},
           {{0, 0, 4},
            {"Sensor.exit:Wall", "Wall.exit:Sensor", "Sensor.enter:Ball", "Ball.enter:Sensor"}}}) {
    log.clear();
    sensor.transform().setPosition(at);
    frames(1);
    EXPECT_EQ(log, heard);
  }
}

TEST_F(ContactTest, AFallingBodyLandsOnAKinematicBodyOfSeveralParts) {
  // The cart joined first, and none of its parts drives: the rock, which does, finds the pair.
  GameObject& cart = ball("Cart", {0, 0, 0});
  object("Bed", {0, 0.6f, 0}, &cart.transform()).addComponent<BoxCollider>().setSize({2, 0.2f, 2});
  SphereCollider& rock = sphere("Rock", {0, 3, 0});
  rock.gameObject().addComponent<Rigidbody>();
  rock.gameObject().addComponent<Listener>(log);
  frames(60);
  EXPECT_THAT(log, ElementsAre("Cart.hit:Rock", "Rock.hit:Bed"));
  EXPECT_GT(rock.transform().position().y, 1.1f);
}

TEST_F(ContactTest, AMovingTriggerMeetsAKinematicBodyWhicheverJoinedFirst) {
  // The body's hit box neither drives nor is a trigger: the pair is the sensor's to find,
  // whether its id comes before the body's or after.
  for (const bool targetFirst : {true, false}) {
    SCOPED_TRACE(targetFirst ? "target first" : "sensor first");
    log.clear();
    GameObject* target = targetFirst ? &ball("Target", {0, 0, 0}) : nullptr;
    GameObject& sensor = ball("Sensor", {-5, 0, 0});
    sensor.getComponent<SphereCollider>()->setTrigger(true);
    if (!targetFirst) target = &ball("Target", {0, 0, 0});
    sweep(sensor, -5, 5);
    const std::vector<std::string> first = {"Target.enter:Sensor", "Sensor.enter:Target",
                                            "Target.exit:Sensor", "Sensor.exit:Target"};
    const std::vector<std::string> second = {"Sensor.enter:Target", "Target.enter:Sensor",
                                             "Sensor.exit:Target", "Target.exit:Sensor"};
    EXPECT_EQ(log, targetFirst ? first : second);
    engine.destroy(sensor);
    engine.destroy(*target);
    frames(1);
  }
}

TEST_F(ContactTest, StaticCollidersNeverReport) {
  zone("Zone", {0, 0, 0});
  sphere("Rock", {0, 0, 0}).gameObject().addComponent<Listener>(log);
  frames(3);
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(ContactTest, PartsOfOneMovingThingDoNotPair) {
  GameObject& b = ball("Ball", {0, 0, 0});
  GameObject& head = object("Head", {0, 0.2f, 0}, &b.transform());
  head.addComponent<SphereCollider>().setTrigger(true);
  frames(3);
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(ContactTest, EventsAlsoReachTheRigidBodysObject) {
  zone("Zone", {0, 0, 0});
  GameObject& b = ball("Ball", {-5, 0, 0});
  GameObject& hand = object("Hand", {-5, 0, 0}, &b.transform());
  hand.addComponent<BoxCollider>().setSize({0.1f, 0.1f, 0.1f});
  hand.addComponent<Listener>(log);
  b.transform().setPosition({0, 0, 0});
  frames(1);
  EXPECT_THAT(
      log, ::testing::UnorderedElementsAre("Zone.enter:Ball", "Ball.enter:Zone", "Zone.enter:Hand",
                                           "Hand.enter:Zone", "Ball.enter:Zone"));
}

TEST_F(ContactTest, CharacterMoversMeetTriggers) {
  zone("Zone", {0, 0, 0});
  GameObject& walker = object("Walker", {-5, -1, 0});
  walker.addComponent<CharacterMover>();
  walker.addComponent<Listener>(log);
  frames(1);
  walker.getComponent<CharacterMover>()->move({5, 0, 0});
  frames(1);
  EXPECT_THAT(log, ElementsAre("Zone.enter:Walker", "Walker.enter:Zone"));
}

TEST_F(ContactTest, DeactivatingTheOtherObjectInACallbackIsSafe) {
  GameObject& z = zone("Coin", {0, 0, 0});
  GameObject& b = ball("Player", {-5, 0, 0});
  z.getComponent<Listener>()->onEnter = [&](Collider& other) {
    other.gameObject().setActive(false);
  };
  b.transform().setPosition({0, 0, 0});
  frames(1);
  EXPECT_THAT(log, ElementsAre("Coin.enter:Player")) << "the deactivated side hears nothing";
  frames(2);
  EXPECT_THAT(log, ElementsAre("Coin.enter:Player")) << "and no leave follows";
  z.getComponent<Listener>()->onEnter = nullptr;
  b.setActive(true);
  frames(1);
  EXPECT_THAT(log, ElementsAre("Coin.enter:Player", "Coin.enter:Player", "Player.enter:Coin"))
      << "back while inside: a new enter";
}

TEST_F(ContactTest, DestroyingEitherSideInACallbackIsSafe) {
  GameObject& z = zone("Coin", {0, 0, 0});
  GameObject& b = ball("Player", {-5, 0, 0});
  z.getComponent<Listener>()->onEnter = [&](Collider&) { engine.destroy(z); };
  b.transform().setPosition({0, 0, 0});
  frames(1);
  EXPECT_THAT(log, ElementsAre("Coin.enter:Player"));
  EXPECT_EQ(world.contactCount(), 0u);
  frames(1);
  EXPECT_EQ(engine.find("Coin"), nullptr);
}

TEST_F(ContactTest, AnObjectRespawnedInACallbackHearsNothingMoreFromThatStep) {
  // A mine sends the player back to the start by switching it off and on again: the step's
  // other events were about where it stood before, and an enter from them would never be
  // followed by a leave.
  GameObject& mine = zone("Mine", {0, 0, 0});
  zone("Alarm", {0, 0, 0});
  GameObject& b = ball("Player", {-5, 0, 0});
  mine.getComponent<Listener>()->onEnter = [&](Collider& other) {
    GameObject& player = other.gameObject();
    player.setActive(false);
    player.transform().setPosition({-20, 0, 0});
    player.setActive(true);
  };
  frames(1);
  b.transform().setPosition({0, 0, 0});
  frames(3);
  EXPECT_THAT(log, ElementsAre("Mine.enter:Player"));
  EXPECT_EQ(world.contactCount(), 0u);
  mine.getComponent<Listener>()->onEnter = nullptr;
  b.transform().setPosition({0, 0, 0});
  frames(1);
  EXPECT_THAT(log, ElementsAre("Mine.enter:Player", "Mine.enter:Player", "Player.enter:Mine",
                               "Alarm.enter:Player", "Player.enter:Alarm"))
      << "coming back is a new enter on both";
}

TEST_F(ContactTest, AColliderWithANaNPositionDoesNotHideOtherContacts) {
  // A script bug that leaves one object at NaN must cost that object its contacts only, not
  // the triggers of everything that happens to sort next to it.
  zone("Zone", {0, 0, 0});
  box("Broken", {std::numeric_limits<float>::quiet_NaN(), 0, 0});
  ball("Ball", {0.5f, 0, 0});
  frames(1);
  EXPECT_THAT(log, ElementsAre("Zone.enter:Ball", "Ball.enter:Zone"));
}

TEST_F(ContactTest, DisablingAColliderInsideEndsTheContactWithoutALeave) {
  zone("Zone", {0, 0, 0});
  GameObject& b = ball("Ball", {0, 0, 0});
  frames(1);
  log.clear();
  b.getComponent<SphereCollider>()->setEnabled(false);
  frames(1);
  b.transform().setPosition({5, 0, 0});
  frames(1);
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(ContactTest, CollisionEnterBetweenSolidsOnceWithTheContact) {
  box("Floor", {0, -0.5f, 0}, {10, 1, 10}).gameObject().addComponent<Listener>(log);
  GameObject& crate = object("Crate", {0, 2, 0});
  crate.addComponent<BoxCollider>();
  crate.addComponent<Rigidbody>();
  Listener& heard = crate.addComponent<Listener>(log);
  frames(100);
  EXPECT_THAT(log, ElementsAre("Floor.hit:Crate", "Crate.hit:Floor"));
  EXPECT_EQ(heard.lastCollision.gameObject->name(), "Floor");
  EXPECT_NEAR(heard.lastCollision.normal.y, 1, 1e-3f);
  EXPECT_NEAR(heard.lastCollision.point.y, 0, 0.05f);
  EXPECT_LT(heard.lastCollision.relativeVelocity.y, -1) << "it was falling";
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, AKinematicBodyOnAStaticColliderSaysNothing) {
  box("Pillar", {0, -0.5f, 0}, {1, 1, 1}).gameObject().addComponent<Listener>(log);
  GameObject& deck = object("Deck", {0, 0.5f, 0});
  deck.addComponent<BoxCollider>();
  deck.addComponent<Rigidbody>().setKinematic(true);
  frames(3);
  EXPECT_THAT(log, IsEmpty());
}

}  // namespace

// How many steps the scenery is left alone between its changes: long enough to settle into its
// grid, or so short that its tree answers throughout.
class SceneryChanges : public ContactTest, public ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(SettledOrNot, SceneryChanges, ::testing::Values(40, 2));

TEST_P(SceneryChanges, ContactsWithNearbySceneryFollowEveryChangeOfIt) {
  // A thing that stands still or creeps along does not look for scenery every step: what it
  // finds must still follow pieces that come, go and move while it waits.
  const int quiet = GetParam();
  GameObject& b = ball("Ball", {-3, 0, 0});
  GameObject& z = zone("Zone", {0, 0, 0});
  box("Wall", {-3, 0, 3}, {8, 3, 0.2f});
  frames(40);  // the scenery settles into its grid
  float enteredAt = 0;
  for (float x = -3; x < 0 && log.empty(); x += 0.07f) {
    b.transform().setPosition({x, 0, 0});
    frames(1);
    enteredAt = x;
  }
  EXPECT_GT(enteredAt, -1.5f);  // the ball's radius and the zone's half width
  EXPECT_LT(enteredAt, -1.5f + 0.07f);
  log.clear();
  z.transform().setPosition({10, 0, 0});
  frames(1);
  EXPECT_THAT(log, ElementsAre("Ball.exit:Zone", "Zone.exit:Ball"));
  frames(quiet);
  z.transform().setPosition({0, 0, 0});
  frames(1);
  EXPECT_THAT(
      log, ElementsAre("Ball.exit:Zone", "Zone.exit:Ball", "Ball.enter:Zone", "Zone.enter:Ball"));
  frames(quiet);
  log.clear();
  engine.destroy(z);
  frames(2);
  zone("Other", {0, 0, 0});
  frames(1);
  EXPECT_THAT(log, ElementsAre("Ball.enter:Other", "Other.enter:Ball"));
}

TEST_P(SceneryChanges, AFastThingMeetsEveryZoneOnItsWayAsACreepingOneDoes) {
  // A fast thing asks the scenery for more room round it than a slow one: a row of 2 m zones
  // 4 m apart (2 m gaps) is entered and left zone by zone at speed, and again when it creeps
  // back.
  std::vector<std::string> want;
  for (int i = 0; i < 8; ++i) zone("Z" + std::to_string(i), {4.0f * static_cast<float>(i), 0, 0});
  GameObject& b = ball("Ball", {-4, 0, 0});
  frames(GetParam());
  for (int i = 0; i < 8; ++i) {
    const std::string z = "Z" + std::to_string(i);
    for (const char* what : {".enter:", ".exit:"}) {
      want.push_back(z + what + "Ball");
      want.push_back(std::string("Ball") + what + z);
    }
  }
  for (float x = -4; x < 33; x += 0.9f) {
    b.transform().setPosition({x, 0, 0});
    frames(1);
  }
  EXPECT_EQ(log, want);
  log.clear();
  want.clear();
  for (int i = 7; i >= 0; --i) {
    const std::string z = "Z" + std::to_string(i);
    for (const char* what : {".enter:", ".exit:"}) {
      want.push_back(z + what + "Ball");
      want.push_back(std::string("Ball") + what + z);
    }
  }
  for (float x = 33; x > -4; x -= 0.05f) {
    b.transform().setPosition({x, 0, 0});
    frames(1);
  }
  EXPECT_EQ(log, want);
}
