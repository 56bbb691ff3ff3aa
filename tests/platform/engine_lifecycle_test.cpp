/*
 * Drives an Engine frame by frame and compares the hooks its components ran, in order, with the
 * lists expected. Recorder writes its hooks into a list shared by the test, and Meddler changes
 * the scene from inside an update. Objects are mostly made within engine.build, which holds the
 * waking hooks back until its block has run; engine.step then runs one frame and ends it with the
 * removals. Other tests check kept transform values against plain recomputation, copies of
 * templates, modules, and what the hooks report when the engine itself ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records every hook it sees as "<label>.<hook>".
class Recorder : public Component {
 public:
  // Holds a reference to the list, so the list must outlive the component, including the destroy
  // hook that runs as the engine ends.
  Recorder(std::vector<std::string>& out, std::string label)
      : out_(out), label_(std::move(label)) {}

 protected:
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onFixedStep() override { note("fixed"); }
  void onUpdate() override { note("update"); }
  void onLateUpdate() override { note("late"); }
  void onGui() override { note("gui"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  // Only Ping is handled, and the returned bool says so. The number sent becomes part of the
  // event, 7 giving "ping7"; a Ping without an int is noted as -1.
  bool onMessage(std::string_view name, const MessageArg& arg) override {
    if (name != "Ping") return false;
    const int* n = arg.get<int>();
    note("ping" + std::to_string(n ? *n : -1));
    return true;
  }

 private:
  void note(const std::string& hook) { out_.push_back(label_ + "." + hook); }
  std::vector<std::string>& out_;
  std::string label_;
};

// A recorder that, once, runs `once` from inside its own update: a hook that changes the pass
// it is part of.
struct Meddler : Recorder {
  std::function<void()> once;
  using Recorder::Recorder;
  void onUpdate() override {
    Recorder::onUpdate();
    // exchange empties `once` before the call, so the function runs in one update and not in those
    // after, and the local copy keeps it alive while it runs.
    if (auto fn = std::exchange(once, nullptr)) fn();
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // A fixed step as long as the frame gives one fixed pass per engine.step, which the exact event
  // lists rely on.
  LifecycleTest() { engine.time().fixedDeltaTime = kFrame; }
  // The start and update hooks recorded since the last call, which forgets every event.
  std::vector<std::string> startsAndUpdates() {
    std::vector<std::string> out;
    for (const std::string& e : events)
      if (e.ends_with(".update") || e.ends_with(".start")) out.push_back(e);
    events.clear();
    return out;
  }

  std::vector<std::string> events;  // outlives the engine, whose teardown still reports
  Engine engine;
};

TEST_F(LifecycleTest, OneFrameRunsTheHooksInTheDocumentedOrder) {
  engine.build([&] {
    GameObject& a = engine.createObject("A");
    a.addComponent<Recorder>(events, "a");
  });
  // Creating and enabling happen as the build block ends, with no frame run yet; start waits for
  // the first step and is missing from the second.
  EXPECT_THAT(events, ElementsAre("a.create", "a.enable"));
  events.clear();
  engine.step(kFrame);
  EXPECT_THAT(events, ElementsAre("a.start", "a.fixed", "a.update", "a.late", "a.gui"));
  events.clear();
  engine.step(kFrame);
  EXPECT_THAT(events, ElementsAre("a.fixed", "a.update", "a.late", "a.gui"));
}

// First is created before Later and looks for it by name in its create hook. That succeeds because
// build runs the block to its end before it calls the first hook.
TEST_F(LifecycleTest, BuiltObjectsAreAllFindableBeforeTheFirstCreateCall) {
  GameObject* seen = nullptr;
  struct Finder : Component {
    GameObject** out;
    explicit Finder(GameObject** o) : out(o) {}
    void onCreate() override { *out = engine().find("Later"); }
  };
  engine.build([&] {
    engine.createObject("First").addComponent<Finder>(&seen);
    engine.createObject("Later");
  });
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->name(), "Later");
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivationOnly) {
  GameObject* child = nullptr;
  engine.build([&] {
    GameObject& root = engine.createObject("Root");
    child = &engine.createObject("Child", &root.transform());
    child->addComponent<Recorder>(events, "c");
    child->setActive(false);
  });
  engine.step(kFrame);
  EXPECT_TRUE(events.empty());

  // Activation outside a frame runs the hooks at once. Create comes with the first activation
  // alone; switching off and on again gives disable and enable.
  child->setActive(true);
  EXPECT_THAT(events, ElementsAre("c.create", "c.enable"));
  events.clear();
  child->setActive(false);
  child->setActive(true);
  EXPECT_THAT(events, ElementsAre("c.disable", "c.enable"));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenFirstAndStopsTheirUpdates) {
  GameObject* root = nullptr;
  engine.build([&] {
    root = &engine.createObject("Root");
    root->addComponent<Recorder>(events, "p");
    engine.createObject("Kid", &root->transform()).addComponent<Recorder>(events, "k");
  });
  engine.step(kFrame);
  events.clear();
  // Kid's own flag is not touched: an inactive parent is enough to disable it and take it out of
  // the passes. Disabling goes from the child up, creation from the parent down.
  root->setActive(false);
  EXPECT_THAT(events, ElementsAre("k.disable", "p.disable"));
  events.clear();
  engine.step(kFrame);
  EXPECT_TRUE(events.empty());
}

TEST_F(LifecycleTest, ObjectActivatedMidFrameStartsOnTheNextFrame) {
  GameObject* late = nullptr;
  struct Activator : Component {
    GameObject** target;
    explicit Activator(GameObject** t) : target(t) {}
    // Repeated each frame, but on an object already active the call changes nothing, so the second
    // frame shows no new enable.
    void onUpdate() override { (*target)->setActive(true); }
  };
  engine.build([&] {
    late = &engine.createObject("Late");
    late->addComponent<Recorder>(events, "l");
    late->setActive(false);
    engine.createObject("Switch").addComponent<Activator>(&late);
  });
  engine.step(kFrame);
  EXPECT_THAT(events, ElementsAre("l.create", "l.enable"))
      << "alive in the frame it was activated; its passes wait for onStart next frame";
  events.clear();
  engine.step(kFrame);
  EXPECT_THAT(events, ElementsAre("l.start", "l.fixed", "l.update", "l.late", "l.gui"));
}

// Activating a tree walks the children it had when the walk began: a child taken away by a
// hook on the way is skipped, one brought in on the way wakes by its own move, and the walks
// those moves start (one of them over a wide tree) leave the outer walk where it was.
TEST_F(LifecycleTest, ChildrenMovedByAnEnableHookDuringActivationWakeOnce) {
  struct Mover : Component {
    std::function<void()> move;
    void onEnable() override { move(); }
  };
  GameObject *root = nullptr, *b = nullptr, *x = nullptr;
  engine.build([&] {
    root = &engine.createObject("Root");
    GameObject& a = engine.createObject("A", &root->transform());
    a.addComponent<Recorder>(events, "a");
    b = &engine.createObject("B", &root->transform());
    b->addComponent<Recorder>(events, "b");
    // The nested walk under B has far more children to visit than the outer one, so any list the
    // two shared would have to grow in mid-walk.
    for (int i = 0; i < 64; ++i) engine.createObject("Part", &b->transform());
    engine.createObject("C", &root->transform()).addComponent<Recorder>(events, "c");
    // X sleeps because its parent is off, not by its own flag, so moving it under the active root
    // is enough to wake it.
    GameObject& holder = engine.createObject("Holder");
    holder.setActive(false);
    x = &engine.createObject("X", &holder.transform());
    x->addComponent<Recorder>(events, "x");
    // Mover comes after A's Recorder, so a.enable is noted before the moves. B, now at the top,
    // wakes within its setParent, then X within its own, and after that the walk reaches C.
    a.addComponent<Mover>().move = [&] {
      b->transform().setParent(nullptr);
      x->transform().setParent(&root->transform());
    };
    root->setActive(false);
  });
  ASSERT_TRUE(events.empty());
  root->setActive(true);
  EXPECT_THAT(events, ElementsAre("a.create", "a.enable", "b.create", "b.enable", "x.create",
                                  "x.enable", "c.create", "c.enable"));
  events.clear();
  // X went in as the last child, so it is disabled after C although it woke before it.
  root->setActive(false);
  EXPECT_THAT(events, ElementsAre("a.disable", "c.disable", "x.disable"))
      << "B left, X joined: the walk down follows the children of now";
}

// One frame's update pass changed by a hook in its middle: what lies behind the pass waits for
// the next frame, what lies ahead of it runs now, and what was switched off or born does not.
TEST_F(LifecycleTest, APassChangedByItsOwnHooksVisitsWhatIsOnAtItsTurn) {
  // Without pass hooks of its own: still started, and never in the way of the others.
  struct StartOnly : Component {
    std::vector<std::string>* out;
    explicit StartOnly(std::vector<std::string>* o) : out(o) {}
    void onStart() override { out->push_back("q.start"); }
  };
  // Indices in r: 0 is a, 1 is b, 2 is d, 3 is e. The meddler c and the start-only q are kept out
  // of it.
  std::vector<Recorder*> r;
  Meddler* c = nullptr;
  engine.build([&] {
    for (const char* label : {"a", "b"})
      r.push_back(&engine.createObject(label).addComponent<Recorder>(events, label));
    engine.createObject("q").addComponent<StartOnly>(&events);
    c = &engine.createObject("c").addComponent<Meddler>(events, "c");
    for (const char* label : {"d", "e"})
      r.push_back(&engine.createObject(label).addComponent<Recorder>(events, label));
  });
  engine.step(kFrame);
  engine.step(kFrame);
  r[1]->setEnabled(false);
  r[3]->setEnabled(false);
  c->once = [&] {
    r[1]->setEnabled(true);   // behind the pass
    r[3]->setEnabled(true);   // ahead of it
    r[2]->setEnabled(false);  // ahead of it
    // Made outside a build, in the middle of a pass: f lives from now on, but its start comes at
    // the beginning of the next frame, and no update comes before it.
    engine.createObject("f").addComponent<Recorder>(events, "f");
  };
  events.clear();
  engine.step(kFrame);
  // b is on again but its turn is over, d was switched off before its turn, e was switched on in
  // time, and f has not started.
  EXPECT_THAT(startsAndUpdates(), ElementsAre("a.update", "c.update", "e.update"));
  engine.step(kFrame);
  // The start pass precedes the updates, so f.start leads; b is back in its old place and f, made
  // last, updates last.
  EXPECT_THAT(startsAndUpdates(),
              ElementsAre("f.start", "a.update", "b.update", "c.update", "e.update", "f.update"));
}

// Components that leave and come back, around removals that make the engine renumber its
// order, keep their places; a component switched off and on by a hook ahead of the pass is
// visited once, and one switched off and on behind it waits for the next frame.
TEST_F(LifecycleTest, PassOrderSurvivesLeavingReturningAndRenumbering) {
  // Indices in r: a to d are 0 to 3, e is 4 and f is 5; the meddler m stands between d and e.
  std::vector<Recorder*> r;
  Meddler* m = nullptr;
  engine.build([&] {
    for (const char* label : {"a", "b", "c", "d"})
      r.push_back(&engine.createObject(label).addComponent<Recorder>(events, label));
    m = &engine.createObject("m").addComponent<Meddler>(events, "m");
    for (const char* label : {"e", "f"})
      r.push_back(&engine.createObject(label).addComponent<Recorder>(events, label));
  });
  engine.step(kFrame);
  // c is switched off while b and d are removed, so its place must be carried through the
  // renumbering although it is in no pass at that time.
  r[2]->setEnabled(false);
  engine.destroy(r[1]->gameObject());
  engine.destroy(r[3]->gameObject());
  engine.step(kFrame);  // removes b and d, renumbering the rest
  r[2]->setEnabled(true);
  // a leaves and returns after c did, yet it must still update first: the order goes by creation,
  // not by the last time a component was enabled.
  r[0]->setEnabled(false);
  r[0]->setEnabled(true);
  engine.build([&] { engine.createObject("g").addComponent<Recorder>(events, "g"); });
  events.clear();
  engine.step(kFrame);
  EXPECT_THAT(startsAndUpdates(), ElementsAre("g.start", "a.update", "c.update", "m.update",
                                              "e.update", "f.update", "g.update"));
  // When m runs, a has had its update and e has not. Toggled, a must not be visited twice and e
  // must be neither lost nor visited twice, so the list is the same as in a quiet frame.
  m->once = [&] {
    r[0]->setEnabled(false);  // behind the pass
    r[0]->setEnabled(true);
    r[4]->setEnabled(false);  // ahead of it
    r[4]->setEnabled(true);
  };
  engine.step(kFrame);
  EXPECT_THAT(startsAndUpdates(),
              ElementsAre("a.update", "c.update", "m.update", "e.update", "f.update", "g.update"));
  engine.step(kFrame);
  EXPECT_THAT(startsAndUpdates(),
              ElementsAre("a.update", "c.update", "m.update", "e.update", "f.update", "g.update"));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrStarted) {
  Recorder* r = nullptr;
  engine.build([&] {
    r = &engine.createObject("A").addComponent<Recorder>(events, "a");
    // A component switched off on an active object still gets its create hook; enable comes when
    // it is switched on, start with the next frame, and create is not repeated.
    r->setEnabled(false);
  });
  engine.step(kFrame);
  EXPECT_THAT(events, ElementsAre("a.create"));
  events.clear();
  r->setEnabled(true);
  engine.step(kFrame);
  EXPECT_THAT(events, ElementsAre("a.enable", "a.start", "a.fixed", "a.update", "a.late", "a.gui"));
}

TEST_F(LifecycleTest, DestroyRunsAtTheEndOfTheFrameChildrenFirst) {
  GameObject* root = nullptr;
  engine.build([&] {
    root = &engine.createObject("Root");
    root->addComponent<Recorder>(events, "p");
    engine.createObject("Kid", &root->transform()).addComponent<Recorder>(events, "k");
  });
  engine.step(kFrame);
  Ref<GameObject> ref(root);
  engine.destroy(*root);
  EXPECT_EQ(engine.find("Root"), nullptr) << "a destroyed object is no longer found";
  events.clear();
  engine.step(kFrame);
  // The frame's passes come first, since destroy waits for the end of the frame, so the teardown
  // is the last four events.
  std::vector<std::string> teardown(events.end() - 4, events.end());
  EXPECT_THAT(teardown, ElementsAre("k.disable", "k.destroy", "p.disable", "p.destroy"));
  EXPECT_THAT(events.front(), "p.fixed") << "the destroyed object runs to the end of its frame";
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine.objectCount(), 0u);
}

// Gaps left by removals close up in order, round after round, so that each object keeps a slot
// that leads back to it and goes when destroyed in a later frame.
TEST_F(LifecycleTest, RemovalsKeepTheOthersInOrderAndFindableForLaterRemovals) {
  std::vector<GameObject*> o;
  engine.build([&] {
    for (int i = 0; i < 6; ++i) o.push_back(&engine.createObject("O" + std::to_string(i)));
  });
  auto names = [&] {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < engine.objectCount(); ++i) out.push_back(engine.objectAt(i).name());
    return out;
  };
  // Taken while the six are alive: once one is removed its pointer in o must not be followed,
  // while its Ref can still be asked.
  std::vector<Ref<GameObject>> refs(o.begin(), o.end());
  engine.destroy(*o[1]);
  engine.destroy(*o[4]);
  engine.step(kFrame);
  EXPECT_THAT(names(), ElementsAre("O0", "O2", "O3", "O5"));
  // The first removal moved O5 from place 5 to place 3, so its slot must have been brought up to
  // date for this to remove the right object.
  engine.destroy(*o[5]);
  engine.build([&] { engine.createObject("N"); });
  engine.step(kFrame);
  // The list is now O0, O2, O3, N. Destroying O3 before O0 asks for removals against the list's
  // order and must still leave O2 and N in place.
  engine.destroy(*o[3]);
  engine.destroy(*o[0]);
  engine.step(kFrame);
  EXPECT_THAT(names(), ElementsAre("O2", "N"));
  for (int i : {0, 1, 3, 4, 5}) EXPECT_FALSE(refs[i]) << "O" << i;
  EXPECT_TRUE(refs[2]);
}

TEST_F(LifecycleTest, DelayedDestroyFollowsScaledTime) {
  GameObject* obj = nullptr;
  engine.build([&] { obj = &engine.createObject("Bomb"); });
  Ref<GameObject> ref(obj);
  engine.destroy(*obj, 0.5);
  // Sixty frames are a second of real time, twice the delay, but none of it counts while the scale
  // is 0.
  engine.time().timeScale = 0;
  for (int i = 0; i < 60; ++i) engine.step(kFrame);
  EXPECT_TRUE(ref);
  engine.time().timeScale = 1;
  // 31 frames are about 0.517 s, one more than the 30 that make 0.5 s, so rounding in the summed
  // time cannot decide the result.
  for (int i = 0; i < 31; ++i) engine.step(kFrame);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, MessagesReachHandlersInComponentOrderAndSkipInactiveObjects) {
  GameObject* obj = nullptr;
  engine.build([&] {
    obj = &engine.createObject("Target");
    obj->addComponent<Recorder>(events, "one");
    obj->addComponent<Recorder>(events, "two");
  });
  events.clear();
  // Handling does not end the message: the first component returns true and the second still gets
  // it. A name that no component handles passes without an event.
  obj->sendMessage("Ping", MessageArg::of(7));
  obj->sendMessage("Unknown");
  EXPECT_THAT(events, ElementsAre("one.ping7", "two.ping7"));
  obj->setActive(false);
  events.clear();
  obj->sendMessage("Ping", MessageArg::of(1));
  EXPECT_THAT(events, ElementsAre());
}

TEST_F(LifecycleTest, MissingReferenceIsLoggedAndTheFrameGoesOn) {
  struct Careless : Component {
    // Nothing sets this Ref, so onUpdate follows an empty reference. The engine must log the type,
    // hook and object, then go on to the component after it.
    Ref<GameObject> target;
    void onUpdate() override { target->setActive(false); }
  };
  engine.log().startCapture();
  engine.build([&] {
    engine.createObject("Careless").addComponent<Careless>();
    engine.createObject("After").addComponent<Recorder>(events, "after");
  });
  engine.step(kFrame);
  EXPECT_THAT(events, ::testing::Contains("after.update"));
  ASSERT_FALSE(engine.log().captured().empty());
  EXPECT_THAT(engine.log().captured().front().text,
              ::testing::HasSubstr("Careless.onUpdate on 'Careless'"));
}

TEST_F(LifecycleTest, FindsByNamePathTagAndType) {
  engine.build([&] {
    GameObject& level = engine.createObject("Level");
    GameObject& enemy = engine.createObject("Enemy", &level.transform());
    enemy.setTag("Enemy");
    enemy.addComponent<Recorder>(events, "e");
    GameObject& hidden = engine.createObject("Hidden", &level.transform());
    hidden.setTag("Enemy");
    hidden.setActive(false);
  });
  EXPECT_NE(engine.find("Level/Enemy"), nullptr);
  // An inactive object is found neither by path nor by tag, so the count below is 1 although two
  // objects carry the tag.
  EXPECT_EQ(engine.find("Level/Hidden"), nullptr);
  EXPECT_EQ(engine.findObjectsWithTag("Enemy").size(), 1u);
  EXPECT_NE(engine.findObjectOfType<Recorder>(), nullptr);
  GameObject* level = engine.find("Level");
  // The child list does count inactive children, which makes child(1) a way to reach Hidden; an
  // index past the end gives null.
  EXPECT_EQ(level->transform().child(1)->gameObject().name(), "Hidden");
  EXPECT_EQ(level->transform().child(2), nullptr);
  EXPECT_NE(level->transform().child(0)->gameObject().getComponentInParent<Recorder>(), nullptr);
}

TEST(TransformTest, WorldAndLocalAgreeThroughParents) {
  Engine engine;
  GameObject& parent = engine.createObject("P");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setRotation(Quat::euler({0, 90, 0}));
  GameObject& child = engine.createObject("C", &parent.transform());
  child.transform().setLocalPosition({0, 0, 1});
  Vec3 p = child.transform().position();
  // The parent's quarter turn about y carries the local z axis onto world x, so 1 along z becomes
  // 10 + 1 = 11 along x.
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  child.transform().setParent(nullptr);
  EXPECT_NEAR(child.transform().position().x, 11, 1e-5) << "world position kept on unparent";
}

// The world pose composed from the root on every read, as a reference for the kept one.
struct Composed {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};
// Reads local values alone, from the top parent down, so working it out does not ask for the kept
// world values under test.
Composed composeFromRoot(const Transform& t) {
  if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  Composed up = composeFromRoot(*t.parent());
  // The parent's scale is applied to the local position before its rotation, and scales multiply
  // axis by axis. The test compares with == and sets no tolerance, so another order of the same
  // arithmetic could fail it.
  return {up.position + up.rotation * platform::scale(up.scale, t.localPosition()),
          up.rotation * t.localRotation(), platform::scale(up.scale, t.localScale())};
}

TEST(TransformTest, KeptWorldPoseFollowsEveryChangeAboveIt) {
  Engine engine;
  GameObject& root = engine.createObject("Root");
  GameObject& other = engine.createObject("Other");
  GameObject& arm = engine.createObject("Arm", &root.transform());
  GameObject& hand = engine.createObject("Hand", &arm.transform());
  other.transform().setPosition({-3, 2, 7});
  arm.transform().setLocalPosition({0, 1.5f, 0.25f});
  hand.transform().setLocalPosition({0.1f, 0, 0.6f});
  hand.transform().setLocalScale({1, 2, 1});
  // The changes build on one another and must run in this order. The table is gone through three
  // times, once per kind of read, so the last entry puts the arm back under the root for the next
  // round.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"root moved",
       [&] {
         root.transform().setPosition({4, 0, -2});
       }},
      {"root turned",
       [&] {
         root.transform().setLocalEulerAngles({10, 75, -5});
       }},
      {"root scaled",
       [&] {
         root.transform().setLocalScale({2, 2, 0.5f});
       }},
      {"arm turned",
       [&] {
         arm.transform().setLocalEulerAngles({-30, 0, 15});
       }},
      {"arm moved to another parent", [&] { arm.transform().setParent(&other.transform()); }},
      {"old parent moved after",
       [&] {
         // The arm has left this parent, so the hand must not follow.
         root.transform().setPosition({9, 9, 9});
       }},
      {"new parent moved",
       [&] {
         other.transform().setPosition({1, 0, 1});
       }},
      {"arm taken to the top", [&] { arm.transform().setParent(nullptr, false); }},
      {"arm moved",
       [&] {
         arm.transform().setLocalPosition({2, -1, 0.5f});
       }},
      {"hand turned",
       [&] {
         hand.transform().setLocalEulerAngles({0, -40, 20});
       }},
      {"hand scaled",
       [&] {
         hand.transform().setLocalScale({0.5f, 1, 3});
       }},
      {"arm scaled",
       [&] {
         arm.transform().setLocalScale({1, 0.25f, 2});
       }},
      {"arm put back", [&] { arm.transform().setParent(&root.transform()); }},
  };
  // The parts of the pose are kept apart: a read of one before the change leaves the others as
  // they were, up to date or not.
  const std::vector<std::pair<const char*, std::function<void()>>> reads = {
      {"position read before", [&] { (void)hand.transform().position(); }},
      {"rotation read before", [&] { (void)hand.transform().rotation(); }},
      {"scale read before", [&] { (void)hand.transform().lossyScale(); }},
  };
  for (const auto& [read, keep] : reads) {
    for (const auto& [what, change] : changes) {
      keep();
      change();
      Composed want = composeFromRoot(hand.transform());
      // These reads also bring position, rotation and scale up to date, so the next change meets
      // kept values that would go stale if it were not noticed.
      EXPECT_EQ(hand.transform().position(), want.position) << what << ", " << read;
      EXPECT_EQ(hand.transform().rotation(), want.rotation) << what << ", " << read;
      EXPECT_EQ(hand.transform().lossyScale(), want.scale) << what << ", " << read;
    }
  }
}

// Two twin branches, one turned by setRotation and one by its kept form, must end every step
// with the same bits and the same changes reported to the physics world.
TEST(TransformTest, KeptRotationLeavesWhatSetRotationLeaves) {
  Engine engine;
  struct Twin {
    Transform* parent;
    Transform* other;
    Transform* child;
  };
  auto make = [&engine](const char* name) {
    Transform& parent = engine.createObject(name).transform();
    Transform& other = engine.createObject(name).transform();
    Transform& child = engine.createObject(name, &parent).transform();
    // The two parents are turned differently, so moving the child between them changes which local
    // rotation gives the same world rotation.
    parent.setLocalEulerAngles({5, 20, 0});
    other.setLocalEulerAngles({0, -70, 10});
    return Twin{&parent, &other, &child};
  };
  Twin plain = make("Plain"), kept = make("Kept");
  KeptRotation memo;
  engine.transformChanges().listen(true);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Quat facing = Quat::euler({10, 40, 0});
  auto nothing = [](Twin&) {};
  struct Step {
    const char* what;
    std::function<void(Twin&)> before;
    Quat world;
  };
  // Repeated steps check the case where nothing changed in between; the steps around them change
  // the parent, the child's own rotation or the value asked for, after which an earlier answer in
  // the memo no longer fits.
  const std::vector<Step> steps = {
      {"first set", nothing, facing},
      {"the same again", nothing, facing},
      {"parent turned",
       [](Twin& t) {
         t.parent->setLocalEulerAngles({0, 30, 5});
       },
       facing},
      {"the same again", nothing, facing},
      {"turned by another script",
       [](Twin& t) {
         t.child->setLocalEulerAngles({1, 2, 3});
       },
       facing},
      {"under another parent", [](Twin& t) { t.child->setParent(t.other, false); }, facing},
      {"at the top", [](Twin& t) { t.child->setParent(nullptr, false); }, facing},
      {"the same again", nothing, facing},
      {"a negative zero", nothing, Quat{-0.0f, 0, 0, 1}},
      {"a positive zero", nothing, Quat{0, 0, 0, 1}},
      {"not normalized", nothing, Quat{0, 2, 0, 2}},
      {"a NaN", nothing, Quat{nan, 0, 0, 1}},
      {"the NaN again", nothing, Quat{nan, 0, 0, 1}},
      {"back under a parent", [](Twin& t) { t.child->setParent(t.parent, false); }, facing},
      {"the same again", nothing, facing},
  };
  for (const Step& step : steps) {
    step.before(plain);
    step.before(kept);
    // Throws away the changes made by `before`, so the next take reports what the two setRotation
    // calls did and nothing else.
    engine.transformChanges().take([](Transform&) {});
    plain.child->setRotation(step.world);
    kept.child->setRotation(step.world, memo);
    bool plainChanged = false, keptChanged = false;
    engine.transformChanges().take([&](Transform& t) {
      plainChanged |= &t == plain.child;
      keptChanged |= &t == kept.child;
    });
    // Bits are compared because == would call -0 and 0 equal, hiding a skipped write at the
    // positive zero step, and would find a NaN unlike itself.
    EXPECT_TRUE(sameBits(plain.child->localRotation(), kept.child->localRotation())) << step.what;
    EXPECT_EQ(plainChanged, keptChanged) << step.what;
  }
}

}  // namespace

namespace {

TEST_F(LifecycleTest, TemplateCopiesComeToLifeWholeAtTheirPlace) {
  Template enemy{"Enemy", [this](Engine& e) {
                   GameObject& root = e.createObject("Enemy");
                   GameObject& gun = e.createObject("Gun", &root.transform());
                   gun.transform().setLocalPosition({0, 1, 0});
                   root.addComponent<Recorder>(events, "root");
                   gun.addComponent<Recorder>(events, "gun");
                   return &root;
                 }};
  // No frame is run here: instantiate calls the copy's create and enable hooks before it returns,
  // so the events are there at once.
  GameObject* a = engine.instantiate(enemy, {5, 0, 0}, Quat::euler({0, 90, 0}));
  GameObject* b = engine.instantiate(enemy, {-5, 0, 0}, Quat::identity());
  ASSERT_TRUE(a && b);
  EXPECT_THAT(events, ElementsAre("root.create", "root.enable", "gun.create", "gun.enable",
                                  "root.create", "root.enable", "gun.create", "gun.enable"));
  EXPECT_NEAR(a->transform().child(0)->position().y, 1, 1e-5);
  EXPECT_NEAR(a->transform().position().x, 5, 1e-5);
  EXPECT_NE(&a->transform().child(0)->gameObject(), &b->transform().child(0)->gameObject());

  Template broken{"Broken", [](Engine& e) -> GameObject* {
                    // Made before the null return that counts as failure; instantiate must take it
                    // away again, log the template's name and return null.
                    e.createObject("Leftover");
                    return nullptr;
                  }};
  engine.log().startCapture();
  EXPECT_EQ(engine.instantiate(broken), nullptr);
  EXPECT_TRUE(engine.log().capturedContains("Could not copy the template 'Broken'"));
  for (std::size_t i = 0; i < engine.objectCount(); ++i)
    EXPECT_NE(engine.objectAt(i).name(), "Leftover");
}

}  // namespace

namespace {

// The program's engine leaves its objects' memory to the process's exit: the end of the scene
// runs the same hooks in the same order, and a Ref to an object already torn down reads as gone
// as it does when the object is freed. An object destroyed during play is still freed.
TEST(EngineEnd, EndingWithTheProcessTearsTheSceneDownAsAnyEngineDoes) {
  struct Watcher : Component {
    std::vector<std::string>* out = nullptr;
    Ref<GameObject> kid;
    Ref<Component> kidPart;
    // Runs after the kid has been torn down, children going first, so both Refs must read as gone
    // whether the kid's memory was freed or left.
    void onDestroy() override {
      out->push_back(std::string("kid ") + (kid ? "here" : "gone") + ", its part " +
                     (kidPart ? "here" : "gone"));
    }
  };
  struct Freed : Component {
    bool* freed = nullptr;
    // Set by the destructor, not by a hook, so the flag tells freed memory apart from a plain
    // teardown. `freed` must point somewhere before the component dies.
    ~Freed() override { *freed = true; }
  };
  // Plays the same scene with either option and returns what the engine's end alone reported. The
  // inner block ends the engine before the events are returned.
  auto run = [](bool endsWithProcess, bool& bulletFreed, bool& crateFreed) {
    std::vector<std::string> events;
    EngineOptions options;
    options.endsWithProcess = endsWithProcess;
    {
      Engine engine(options);
      engine.build([&] {
        GameObject& root = engine.createObject("Root");
        root.addComponent<Recorder>(events, "root");
        GameObject& kid = engine.createObject("Kid", &root.transform());
        Component& part = kid.addComponent<Recorder>(events, "kid");
        Watcher& w = root.addComponent<Watcher>();
        w.out = &events;
        w.kid = &kid;
        w.kidPart = &part;
        engine.createObject("Crate").addComponent<Freed>().freed = &crateFreed;
      });
      GameObject* bullet = nullptr;
      engine.build([&] {
        bullet = &engine.createObject("Bullet");
        bullet->addComponent<Freed>().freed = &bulletFreed;
      });
      engine.step(1.0 / 60.0);
      engine.destroy(*bullet);
      engine.step(1.0 / 60.0);
      // Forgets what play reported; what follows comes from the engine's destructor at the closing
      // brace.
      events.clear();
    }
    return events;
  };
  bool bulletFreed = false, crateFreed = false;
  const std::vector<std::string> freedEnd = run(false, bulletFreed, crateFreed);
  EXPECT_THAT(freedEnd, ElementsAre("kid.disable", "kid.destroy", "root.disable", "root.destroy",
                                    "kid gone, its part gone"));
  EXPECT_TRUE(crateFreed);
  bulletFreed = crateFreed = false;
  EXPECT_EQ(run(true, bulletFreed, crateFreed), freedEnd);
  EXPECT_TRUE(bulletFreed) << "what play destroys is freed as it goes";
  EXPECT_FALSE(crateFreed) << "what is left at the end stays for the exit";
}

// Most of a scene never wakes (inactive panels, the other environments): at the end such trees
// go without a walk of their own, and what the hooks around them see must not change: a parent
// that loses an inactive child, a Ref into a tree that went earlier or goes later, an inactive
// child reactivated by a hook of its parent.
TEST(EngineEnd, TreesThatNeverWokeGoAsTheRestOfTheSceneDoes) {
  struct Looker : Component {
    // Stays null on Deep and Button, which do not wake in this scene: a hook run on either would
    // write through a null pointer.
    std::vector<std::string>* out = nullptr;
    std::string label;
    std::vector<Ref<GameObject>> watched;
    Ref<GameObject> wake;  // set active in onDisable
    void say(const char* hook) {
      std::string line =
          label + "." + hook + " children " + std::to_string(gameObject().transform().childCount());
      for (const Ref<GameObject>& w : watched) line += w ? " here" : " gone";
      out->push_back(line);
    }
    void onDisable() override {
      say("disable");
      if (GameObject* o = wake.get()) o->setActive(true);
    }
    void onDestroy() override { say("destroy"); }
  };
  auto run = [](bool endsWithProcess) {
    std::vector<std::string> events;
    EngineOptions options;
    options.endsWithProcess = endsWithProcess;
    {
      Engine engine(options);
      engine.build([&] {
        // An inactive root tree first, so that its objects are gone before any hook runs.
        GameObject& asleep = engine.createObject("Asleep");
        asleep.setActive(false);
        GameObject& deep = engine.createObject(
            "Deep", &engine.createObject("Mid", &asleep.transform()).transform());
        deep.addComponent<Looker>();
        GameObject& root = engine.createObject("Root");
        Looker& rootLooker = root.addComponent<Looker>();
        GameObject& panel = engine.createObject("Panel", &root.transform());
        panel.setActive(false);
        GameObject& button = engine.createObject("Button", &panel.transform());
        button.addComponent<Looker>();
        // The guard goes before the hidden object and wakes it on its way out.
        GameObject& guard = engine.createObject("Guard", &root.transform());
        Looker& guardLooker = guard.addComponent<Looker>();
        guardLooker.out = &events;
        guardLooker.label = "guard";
        guardLooker.watched = {Ref<GameObject>(&deep), Ref<GameObject>(&button)};
        GameObject& hidden = engine.createObject("Hidden", &root.transform());
        hidden.setActive(false);
        Looker& hiddenLooker = hidden.addComponent<Looker>();
        hiddenLooker.out = &events;
        hiddenLooker.label = "hidden";
        // The counterpart of Asleep: an inactive tree made after Root, so that Root also looks at
        // one whose turn has not come.
        GameObject& later = engine.createObject("Later");
        later.setActive(false);
        engine.createObject("LaterChild", &later.transform());
        rootLooker.out = &events;
        rootLooker.label = "root";
        rootLooker.watched = {Ref<GameObject>(&panel), Ref<GameObject>(&later),
                              Ref<GameObject>(&hidden)};
        // Hidden's hooks run because of this alone: it is inactive up to the teardown, and without
        // the waking it would have nothing to report.
        guardLooker.wake = Ref<GameObject>(&hidden);
      });
      engine.step(1.0 / 60.0);
      events.clear();
    }
    return events;
  };
  const std::vector<std::string> freed = run(false);
  // Two empty lists would be equal too, so the reference must have content before the runs are
  // compared.
  ASSERT_FALSE(freed.empty());
  EXPECT_THAT(freed, ::testing::Contains("hidden.destroy children 0"))
      << "a tree woken by a teardown hook runs its own hooks";
  EXPECT_EQ(run(true), freed);
}

// Hooks that reshape the object being torn down must not trip the teardown itself.
TEST_F(LifecycleTest, TeardownHookThatAddsAComponentToItsOwnObject) {
  struct Leaver : Component {
    std::vector<std::string>* out;
    explicit Leaver(std::vector<std::string>* o) : out(o) {}
    // The object's component list grows while its teardown is under way, so the teardown must
    // stand the growth and reach the newcomer as well.
    void onDisable() override { gameObject().addComponent<Recorder>(*out, "left"); }
  };
  GameObject* obj = nullptr;
  engine.build([&] {
    obj = &engine.createObject("Crate");
    obj->addComponent<Leaver>(&events);
  });
  engine.step(kFrame);
  events.clear();
  engine.destroy(*obj);
  engine.step(kFrame);
  EXPECT_EQ(engine.objectCount(), 0u);
  EXPECT_THAT(events, ::testing::Contains("left.destroy")) << "the late component is torn down too";
}

TEST_F(LifecycleTest, ChildTakenOffADestroyedParentInTheSameFrameIsStillDestroyed) {
  GameObject* gun = nullptr;
  GameObject* enemy = nullptr;
  engine.build([&] {
    enemy = &engine.createObject("Enemy");
    gun = &engine.createObject("Gun", &enemy->transform());
    gun->addComponent<Recorder>(events, "gun");
  });
  engine.step(kFrame);
  Ref<GameObject> gunRef(gun);
  engine.destroy(*enemy);
  // The destroy call already took in the whole tree as it stood then; leaving the parent
  // afterwards does not save the gun.
  gun->transform().setParent(nullptr);
  engine.step(kFrame);
  EXPECT_FALSE(gunRef);
  EXPECT_THAT(events, ::testing::Contains("gun.destroy"));
  events.clear();
  engine.step(kFrame);
  EXPECT_THAT(events, ElementsAre()) << "nothing of the destroyed gun runs on";
}

TEST_F(LifecycleTest, AChildMadeByATeardownHookOutlivesItsParentAsARoot) {
  struct Spawner : Component {
    GameObject** late = nullptr;
    void onDestroy() override {
      *late = &engine().createObject("Late", &transform());
      (*late)->transform().setLocalPosition({1, 0, 0});
      (void)(*late)->transform().position();  // read under its parent: 11 along x
    }
  };
  GameObject* lateObject = nullptr;
  GameObject* base = nullptr;
  engine.build([&] {
    base = &engine.createObject("Base");
    base->transform().setPosition({10, 0, 0});
  });
  base->addComponent<Spawner>().late = &lateObject;
  engine.step(kFrame);
  engine.destroy(*base);
  engine.step(kFrame);
  ASSERT_NE(lateObject, nullptr);
  Transform& late = lateObject->transform();
  EXPECT_EQ(late.parent(), nullptr);
  // Losing its parent by teardown keeps the local position, so the 11 read earlier must not linger
  // as the kept world value.
  EXPECT_EQ(late.position(), (Vec3{1, 0, 0})) << "a root's world place is its own";
}

// Teardown hooks that destroy and move other objects while a tree is torn down: a child moved
// into a subtree torn down before its turn goes with that subtree, one destroyed again is torn
// down once, and an object outside the tree goes in the same removal.
TEST_F(LifecycleTest, TeardownHooksThatDestroyAndMoveOthersDuringTheWalk) {
  struct Wrecker : Component {
    std::function<void()> wreck;
    void onDestroy() override { wreck(); }
  };
  GameObject *root = nullptr, *b = nullptr, *c = nullptr, *outside = nullptr;
  engine.build([&] {
    root = &engine.createObject("Root");
    root->addComponent<Recorder>(events, "root");
    GameObject& a = engine.createObject("A", &root->transform());
    engine.createObject("A1", &a.transform()).addComponent<Recorder>(events, "a1");
    a.addComponent<Recorder>(events, "a");
    b = &engine.createObject("B", &root->transform());
    b->addComponent<Recorder>(events, "b");
    c = &engine.createObject("C", &root->transform());
    c->addComponent<Recorder>(events, "c");
    outside = &engine.createObject("Outside");
    outside->addComponent<Recorder>(events, "outside");
    // By now A1 and A are done. C moves under B and goes with it, child first, giving c then b;
    // destroying B again adds nothing, and Outside waits until Root's tree is finished.
    a.addComponent<Wrecker>().wreck = [&] {
      c->transform().setParent(&b->transform());
      engine.destroy(*b);
      engine.destroy(*outside);
    };
  });
  engine.step(kFrame);
  events.clear();
  engine.destroy(*root);
  engine.step(kFrame);
  std::vector<std::string> destroyed;
  for (const std::string& e : events)
    if (e.ends_with(".destroy")) destroyed.push_back(e);
  EXPECT_THAT(destroyed, ElementsAre("a1.destroy", "a.destroy", "c.destroy", "b.destroy",
                                     "root.destroy", "outside.destroy"));
  EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(LifecycleTest, ChildMovedToTheTopDuringABuildComesToLifeWithTheRest) {
  engine.build([&] {
    GameObject& holder = engine.createObject("Holder");
    GameObject& loose = engine.createObject("Loose", &holder.transform());
    loose.addComponent<Recorder>(events, "loose");
    // Loose was made as a child and is a root by the end of the build; it must be woken in its new
    // place, and once.
    loose.transform().setParent(nullptr);
  });
  EXPECT_THAT(events, ElementsAre("loose.create", "loose.enable"));
  EXPECT_NE(engine.find("Loose"), nullptr);
}

// Modules that note their frame hooks; the second makes the first while it is being made.
struct FirstModule : EngineModule {
  explicit FirstModule(Engine& e) : EngineModule(e) {}
  void frameBegin() override { seen.push_back("first"); }
  std::vector<std::string> seen;
};
struct SecondModule : EngineModule {
  // Asking for FirstModule here makes it while this one is still being built, so First is
  // complete, and hooked, before Second.
  explicit SecondModule(Engine& e) : EngineModule(e), first(e.module<FirstModule>()) {}
  // Writes in the first module's list, so one list shows the order of both.
  void frameBegin() override { first.seen.push_back("second"); }
  FirstModule& first;
};

TEST(EngineModules, EachEngineHasItsOwnMadeOnceAndHookedInTheOrderMade) {
  Engine a;
  // findModule looks without making, so it gives null until module<T>() has made one; asking again
  // returns the same object.
  EXPECT_EQ(a.findModule<SecondModule>(), nullptr);
  SecondModule& second = a.module<SecondModule>();
  EXPECT_EQ(&a.module<SecondModule>(), &second);
  EXPECT_EQ(a.findModule<FirstModule>(), &second.first);
  {
    Engine b;
    EXPECT_EQ(b.findModule<FirstModule>(), nullptr) << "a module of another engine";
    EXPECT_NE(&b.module<FirstModule>(), &second.first);
  }
  a.step(kFrame);
  EXPECT_THAT(second.first.seen, ElementsAre("first", "second"));
}

}  // namespace
