// Enemy awareness and engagement: notice distance and crouching, the view cone and the line of
// sight, the reaction time, the shot that alerts comrades, the distance band and the pause.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "character/ai_controller.h"
#include "character/character_motor.h"
#include "character/hit_record.h"
#include "character/player_controller.h"
#include "levels/gameplay_scene.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"

namespace sniper::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Sets one player against the enemies a test places and reads back what the AI concludes. A test
// moves the player or makes it crouch, steps the engine by hand, then checks _isGettingAware,
// _isAware, canSee or the enemy's movement along z. Sight takes two frames to become engagement,
// while a hit message does so within the call, so the number of steps between setup and check
// matters. Enemies look along +z until a test turns them.
class AwarenessTest : public GameplayFixture {
 protected:
  AwarenessTest() {
    GameObject& p = object("Player");
    p.setTag("Player");
    playerMotor = &p.addComponent<CharacterMotor>();
    p.addComponent<platform::CapsuleCollider>().setCenter({0, 0.9f, 0});
    p.addComponent<PlayerController>();
    me = &p;
  }
  // An enemy at `position` looking along +z.
  AIController& enemy(platform::Vec3 position, const std::string& name = "Enemy") {
    GameObject& e = object(name);
    e.setTag("Enemy");
    e.transform().setPosition(position);
    e.addComponent<CharacterMotor>();
    e.addComponent<platform::CharacterMover>().setCenter({0, 0.9f, 0});
    auto& ai = e.addComponent<AIController>();
    ai.Fire = false;
    return ai;
  }
  // Centred on `at`, 6 m wide and high but only 0.5 m thick along z, so it reaches 3 m to either
  // side in x.
  void wall(platform::Vec3 at) {
    GameObject& w = object("Wall");
    w.transform().setPosition(at);
    w.addComponent<platform::BoxCollider>().setSize({6, 6, 0.5f});
  }
  void hit(GameObject& o) {
    HitRecord h;
    h.Damage = 10;
    o.sendMessage(kOnHit, platform::MessageArg::of(h));
  }
  CharacterMotor* playerMotor = nullptr;
  GameObject* me = nullptr;
};

TEST_F(AwarenessTest, AStandingPlayerIsNoticedInsideTheNoticeDistanceACrouchingOneOnlyWhenSeen) {
  struct Case {
    float behind;  // metres behind the enemy, out of its view cone
    bool crouched;
    bool noticed;
  };
  // The enemy faces +z and the player stands at negative z, so distance and stance alone decide:
  // the limit for a standing player lies between 5 and 7 m.
  for (Case c : {Case{5, false, true}, Case{7, false, false}, Case{5, true, false}}) {
    SCOPED_TRACE(std::to_string(c.behind) + (c.crouched ? " crouched" : " standing"));
    AIController& ai = enemy({0, 0, 0});
    me->transform().setPosition({0, 0, -c.behind});
    playerMotor->SetCrouch(c.crouched);
    run(0.1, 0.05);
    EXPECT_EQ(ai._isAware || ai._isGettingAware, c.noticed);
    engine.destroy(ai.gameObject());
    engine.step(0.01);
  }
}

TEST_F(AwarenessTest, SightNeedsTheViewConeTheRangeAndAClearLine) {
  // Crouching rules out notice by mere distance, which leaves sight as the way to be found.
  playerMotor->SetCrouch(true);
  me->transform().setPosition({0, 0, 15});
  AIController& seeing = enemy({0, 0, 0}, "Seeing");
  AIController& far = enemy({30, 0, -10}, "Far");      // 25 m and beyond sight
  AIController& blind = enemy({-10, 0, 15}, "Blind");  // beside, the wall between
  wall({-5, 0, 15});
  // Turned to +x it faces the player 10 m away, so what hides the player is the wall, which covers
  // x from -8 to -2 on that line.
  blind.transform().setRotation(platform::Quat::euler({0, 90, 0}));
  engine.step(0.05);
  EXPECT_TRUE(seeing._isGettingAware) << "the reaction time starts";
  EXPECT_FALSE(seeing._isAware);
  engine.step(0.05);
  EXPECT_TRUE(seeing._isAware) << "still in sight on the next frame: engaged";
  run(0.5, 0.05);
  EXPECT_FALSE(far._isAware || far._isGettingAware);
  EXPECT_FALSE(blind._isAware || blind._isGettingAware);
  EXPECT_FALSE(blind.canSee(*me));

  // A shot makes even the far one aware, at once.
  hit(far.gameObject());
  EXPECT_TRUE(far._isAware);
}

// The line from head to head: the player's last hit against the first obstacle, the enemy's own
// body, triggers and other objects' colliders. The player stands 10 m ahead, both heads at
// 1.6 m; the player's capsule meets the line at 9.5 m and the line ends at 10.5 m.
TEST_F(AwarenessTest, TheLineOfSightCountsThePlayersLastHitAgainstTheFirstObstacle) {
  me->transform().setPosition({0, 0, 10});
  // `at` is local to the parent: a box under the enemy or the player belongs to that body, one
  // with nullptr stands by itself in world coordinates.
  auto box = [&](GameObject* parent, platform::Vec3 at, platform::Vec3 size) {
    GameObject& o = object("Box", parent);
    o.transform().setLocalPosition(at);
    auto& c = o.addComponent<platform::BoxCollider>();
    c.setSize(size);
    return &c;
  };
  struct Case {
    const char* what;
    bool seen;
  };
  for (Case c : {Case{"nothing between", true}, Case{"a wall", false}, Case{"a trigger", true},
                 Case{"its own hit box", true}, Case{"a comrade's hit box", false},
                 Case{"a wall in the player's back", true},
                 Case{"a wall before the player's last collider", false}}) {
    SCOPED_TRACE(c.what);
    AIController& ai = enemy({0, 0, 0});
    const std::string what = c.what;
    std::vector<GameObject*> made;
    if (what == "a wall" || what == "a trigger") {
      auto* wall = box(nullptr, {0, 1.6f, 5}, {3, 3, 0.2f});
      wall->setTrigger(what == "a trigger");
      made.push_back(&wall->gameObject());
    }
    if (what == "its own hit box") box(&ai.gameObject(), {0, 1.6f, 0.8f}, {0.4f, 0.4f, 0.2f});
    // Same place and size as the enemy's own box but without a parent, so ownership alone decides
    // that this one blocks.
    if (what == "a comrade's hit box")
      made.push_back(&box(nullptr, {0, 1.6f, 0.8f}, {0.4f, 0.4f, 0.2f})->gameObject());
    // Spans z 10.275 to 10.325: behind the capsule's front at 9.5 m and still before the end of
    // the line at 10.5 m.
    if (what.rfind("a wall in", 0) == 0 || what.rfind("a wall before", 0) == 0)
      made.push_back(&box(nullptr, {0, 1.6f, 10.3f}, {2, 3, 0.05f})->gameObject());
    // Sits at 10 + 0.45 = 10.45 m, past the wall at 10.3 m, so the player's last hit is now
    // farther than the obstacle and the view counts as blocked.
    if (what == "a wall before the player's last collider")
      made.push_back(&box(me, {0, 1.6f, 0.45f}, {0.3f, 0.3f, 0.05f})->gameObject());
    engine.step(0.01);
    EXPECT_EQ(ai.canSee(*me), c.seen);
    engine.destroy(ai.gameObject());
    for (GameObject* o : made) engine.destroy(*o);
    engine.step(0.01);
  }
}

TEST_F(AwarenessTest, AShotEnemyAlertsComradesInsideTheirFriendHurtDistance) {
  me->transform().setPosition({0, 0, -100});
  AIController& shot = enemy({0, 0, 0}, "Shot");
  AIController& near = enemy({10, 0, 0}, "Near");
  AIController& away = enemy({14, 0, 0}, "Away");
  engine.step(0.05);
  hit(shot.gameObject());
  EXPECT_TRUE(shot._isAware);
  EXPECT_TRUE(near._isAware);
  EXPECT_FALSE(away._isAware) << "14 m is beyond the default 12";
  // 14 m would now be inside the distance, so what keeps this comrade unaware is that the shot
  // enemy has been hit before.
  away.FriendHurtDistance = 15;
  hit(shot.gameObject());
  EXPECT_FALSE(away._isAware) << "only the first hit alerts";
}

// The player stays at z 9 and the enemy's own z gives the gap: at z 0 it is 9 m and the stand
// distance becomes 13; at z -3.5 it is 12.5 m, more than 13 - 1, and the stand distance drops to
// 7. Backing off lowers z, closing in raises it.
TEST_F(AwarenessTest, TheDistanceBandWidensRetreatsNarrowsAndClosesIn) {
  me->transform().setPosition({0, 0, 9});
  AIController& ai = enemy({0, 0, 0});
  ai._isAware = true;  // engaged from the first frame
  engine.step(0.05);
  EXPECT_FLOAT_EQ(ai.MinStandDistance, 13);
  EXPECT_THAT(debugLines(), ElementsAre("enternow", "Condition1"))
      << "9 < 0.7 x 13: backs off at full speed";
  float before = ai.transform().position().z;
  run(0.5, 0.05);
  EXPECT_LT(ai.transform().position().z, before);

  ai.transform().setPosition({0, 0, -3.5f});  // 12.5 m: past the widened edge less 1
  engine.log().clearCapture();
  engine.step(0.05);
  EXPECT_THAT(debugLines(), Contains("exitnow"));
  EXPECT_FLOAT_EQ(ai.MinStandDistance, 7);
  before = ai.transform().position().z;
  run(0.5, 0.05);
  EXPECT_GT(ai.transform().position().z, before) << "beyond 10 m it walks back in";
}

TEST_F(AwarenessTest, WhilePausedEnemiesNeitherThinkNorMove) {
  buildScene(0);
  // Far away for the first frame, so the enemy enters the pause unaware; the player then stands 3
  // m ahead of it for 20 frames.
  me->transform().setPosition({0, 0, 300});
  AIController& ai = enemy({0, 0, 0});
  engine.step(0.05);
  manager->OnTapPause();
  me->transform().setPosition({0, 0, 3});
  run(1, 0.05);
  EXPECT_FALSE(ai._isAware || ai._isGettingAware);
  EXPECT_EQ(ai.transform().position().z, 0);
  EXPECT_EQ(ai.transform().position().x, 0);
}

}  // namespace
}  // namespace sniper::testing
