// Level triggers: the name keys of triggerscript, the delayed bridge release, animators found on
// a parent, the swim switch on a player whose collider sits below its animator, and the climb
// edge armed by anyone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"
#include "world/edge_climb_trigger_activate.h"
#include "world/swim_now.h"
#include "world/triggerscript.h"

namespace sniper {
namespace {

using platform::Animator;
using platform::ComponentHooks;
using platform::GameObject;
using ::testing::Contains;
using ::testing::HasSubstr;

// The bridge test counts frames of this length against a delay of 0.2 s.
constexpr double kFrame = 1.0 / 60.0;

// Sets up a tagged player and a tagged enemy, each with a collider. The tests pass these colliders
// straight to the trigger hooks, so nothing has to be moved into contact. The player has no
// animator, which the swim test depends on.
class WorldTriggersTest : public ::testing::Test {
 protected:
  WorldTriggersTest() : engine(testsupport::optionsFor(data.path())) {
    engine.log().startCapture();
    player = &engine.createObject("Player");
    player->setTag("Player");
    playerCollider = &player->addComponent<platform::BoxCollider>();
    GameObject& enemy = engine.createObject("Enemy");
    enemy.setTag("Enemy");
    enemyCollider = &enemy.addComponent<platform::BoxCollider>();
  }
  // An object holding a disabled animator, optionally one level below it.
  GameObject& animated(const char* name, bool onParent) {
    GameObject& top = engine.createObject(name);
    // Starts disabled, so an animator found enabled later was switched on by the trigger.
    top.addComponent<Animator>().setEnabled(false);
    if (!onParent) return top;
    // The child carries no animator itself, so a trigger given this object has to search its
    // parents.
    return engine.createObject(std::string(name) + " child", &top.transform());
  }
  // The search begins at the object itself, so this works for both forms animated() returns. It
  // needs an animator to be there: do not call it on a bare object.
  bool animatorOn(GameObject& o) { return o.getComponentInParent<Animator>()->enabled(); }
  // Builds a trigger with every target wired up and switched off, so a test can tell exactly which
  // reactions ran. Each call makes new objects, even under names used before, so read the results
  // through the returned trigger's own references.
  triggerscript& trigger(const std::string& name) {
    GameObject& o = engine.createObject(name);
    o.addComponent<platform::BoxCollider>().setTrigger(true);
    auto& t = o.addComponent<triggerscript>();
    // Two holders have their animator on a parent and one carries it directly, so both kinds of
    // lookup are covered.
    t.downPlank = &animated("Down", true);
    t.upPlank = &animated("Up", false);
    t.bridgeAnimator = &animated("Bridge", true);
    t.Hitparticle = &engine.createObject("Coin effect");
    t.Hitparticle->setActive(false);
    t.Hitparticle1 = &engine.createObject("Ring effect");
    t.Hitparticle1->setActive(false);
    // The empty second entry checks that the list is walked without tripping over it.
    t.fireOpeners = {&engine.createObject("Fire"), nullptr};
    t.fireOpeners[0]->setActive(false);
    return t;
  }

  // Declared before the engine, whose options need its path during construction.
  testsupport::TempFolder data{"sniper-world"};
  platform::Engine engine;
  GameObject* player = nullptr;
  platform::Collider* playerCollider = nullptr;
  platform::Collider* enemyCollider = nullptr;
};

// The flags after the name give the expected reactions. "Circle default" holds two keys and gets
// the reactions of both, so a match does not end the search; "goupplank DEFAULT" gets none, so
// case matters.
TEST_F(WorldTriggersTest, EachNameKeyDoesItsReactionsAsASubstring) {
  struct Case {
    const char* name;
    bool coin, ring, selfOff, down, up, bridge, fire;
  };
  for (Case c : {
           Case{"Coin default (12)", true, false, true, false, false, false, false},
           Case{"Circle.003", false, true, true, false, false, false, false},
           Case{"GoUpPlank", false, false, false, true, true, false, false},
           Case{"GoDownPlank", false, false, false, true, false, false, false},
           Case{"bridgeAnimator 2", false, false, false, false, false, true, false},
           Case{"OffsetTrue", false, false, true, false, false, false, false},
           Case{"OffsetFalse", false, false, true, false, false, false, false},
           Case{"fireopener", false, false, false, false, false, false, true},
           Case{"Circle default", true, true, true, false, false, false, false},
           Case{"goupplank DEFAULT", false, false, false, false, false, false, false},
       }) {
    SCOPED_TRACE(c.name);
    triggerscript& t = trigger(c.name);
    // The enemy goes first, while the trigger is still untouched; the player's entry may switch
    // the trigger off.
    ComponentHooks::triggerEnter(t, *enemyCollider);
    EXPECT_TRUE(t.gameObject().activeSelf()) << "only the player counts";
    ComponentHooks::triggerEnter(t, *playerCollider);
    EXPECT_EQ(t.Hitparticle->activeSelf(), c.coin);
    EXPECT_EQ(t.Hitparticle1->activeSelf(), c.ring);
    EXPECT_EQ(!t.gameObject().activeSelf(), c.selfOff);
    EXPECT_EQ(animatorOn(*t.downPlank), c.down);
    EXPECT_EQ(animatorOn(*t.upPlank), c.up);
    EXPECT_EQ(animatorOn(*t.bridgeAnimator), c.bridge);
    EXPECT_EQ(t.fireOpeners[0]->activeSelf(), c.fire);
  }
}

// The stick is a child of the object with the rigid body, and the release has to reach that body
// from below. No other field of the trigger is set, as this key needs none.
TEST_F(WorldTriggersTest, TheBridgeFallsAFifthOfASecondAfterTheStep) {
  GameObject& bridge = engine.createObject("Bridge part");
  auto& body = bridge.addComponent<platform::Rigidbody>();
  // Held still and without gravity at first, so both changes of the release can be seen.
  body.setKinematic(true);
  body.setUseGravity(false);
  GameObject& stick = engine.createObject("bridge_stick-triiger (1)", &bridge.transform());
  auto& t = stick.addComponent<triggerscript>();
  ComponentHooks::triggerEnter(t, *playerCollider);
  // Eleven frames are about 0.183 s, just short of the delay. Two more make about 0.217 s, which
  // clears 0.2 s without depending on how the twelfth frame rounds.
  for (int i = 0; i < 11; ++i) engine.step(kFrame);
  EXPECT_TRUE(body.isKinematic()) << "not before 0.2 s";
  for (int i = 0; i < 2; ++i) engine.step(kFrame);
  EXPECT_FALSE(body.isKinematic());
  EXPECT_TRUE(body.useGravity());
  EXPECT_TRUE(stick.activeSelf()) << "the trigger stays";
}

// The name drives both planks, so a missing animator on one must not keep the other from moving.
TEST_F(WorldTriggersTest, AHolderWithoutAnAnimatorIsReportedAndTheOtherReactionsStillRun) {
  triggerscript& t = trigger("GoUpPlank");
  t.downPlank = &engine.createObject("Bare plank");
  ComponentHooks::triggerEnter(t, *playerCollider);
  EXPECT_TRUE(animatorOn(*t.upPlank));
  std::vector<std::string> lines;
  for (const auto& l : engine.log().captured()) lines.push_back(l.text);
  EXPECT_THAT(lines, Contains(HasSubstr("downPlank has no animator")));

  // Twenty frames are about 0.33 s, so the delayed release comes due while the test is still
  // running.
  GameObject& stick = engine.createObject("bridge_stick-triiger");
  ComponentHooks::triggerEnter(stick.addComponent<triggerscript>(), *playerCollider);
  for (int i = 0; i < 20; ++i) engine.step(kFrame);  // no rigid body above: logged, no crash
}

// Follows one swim trigger through entry, exit and two entries it must skip.
TEST_F(WorldTriggersTest, WaterSwapsTheControllerOfAnAnimatorAboveTheCollider) {
  GameObject& model = engine.createObject("Soldier");
  auto& animator = model.addComponent<Animator>();
  animator.setRuntimeAnimatorController("Crouch");
  GameObject& body = engine.createObject("Body", &model.transform());
  // The tag sits on the child because the trigger checks the object that owns the collider, not
  // the model above it.
  body.setTag("Player");
  auto& bodyCollider = body.addComponent<platform::BoxCollider>();

  GameObject& holders = engine.createObject("Holders");
  auto& swimHolder = holders.addComponent<Animator>();
  swimHolder.setRuntimeAnimatorController("Swim");
  GameObject& runObject = engine.createObject("Run holder");
  auto& runHolder = runObject.addComponent<Animator>();
  runHolder.setRuntimeAnimatorController("Run");

  GameObject& water = engine.createObject("Water");
  auto& swim = water.addComponent<Swim_now>();
  swim.anim2_with_Swim = &swimHolder;
  swim.anim2_with_Run = &runHolder;

  ComponentHooks::triggerEnter(swim, bodyCollider);
  EXPECT_EQ(animator.runtimeAnimatorController(), "Swim");
  EXPECT_EQ(swim.anim.get(), &animator);
  // Changed between entry and exit to show that leaving gives the running controller whatever was
  // set in the meantime.
  animator.setRuntimeAnimatorController("Climb");
  ComponentHooks::triggerExit(swim, bodyCollider);
  EXPECT_EQ(animator.runtimeAnimatorController(), "Run");

  // The enemy is turned away by the tag check, before the log line. The bare player passes it and
  // is logged, but returns before anim is replaced.
  ComponentHooks::triggerEnter(swim, *enemyCollider);
  ComponentHooks::triggerEnter(swim, *playerCollider);  // a player with no animator anywhere
  EXPECT_EQ(swim.anim.get(), &animator) << "skipped, the last switched animator stays";
  int ins = 0;
  for (const auto& l : engine.log().captured()) ins += l.text == "In";
  // The body's entry, its exit and the bare player's entry each log one line; the enemy logs none.
  EXPECT_EQ(ins, 3);
}

// Uses the enemy's collider to show that no tag is asked for. The box starts disabled so that the
// change is visible.
TEST_F(WorldTriggersTest, AnyColliderArmsTheClimbEdge) {
  GameObject& edge = engine.createObject("Edge");
  auto& box = edge.addComponent<platform::BoxCollider>();
  box.setEnabled(false);
  auto& arm = engine.createObject("Arm").addComponent<EdgeClimbTriggerActivate>();
  arm.triggerToActivate = &box;
  ComponentHooks::triggerEnter(arm, *enemyCollider);
  EXPECT_TRUE(box.enabled());
}

}  // namespace
}  // namespace sniper
