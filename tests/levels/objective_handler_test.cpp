/*
 * Plays missions in a built gameplay scene and checks how the objective handler places and tunes
 * enemies, counts kills, fades from one objective to the next, runs scripted steps and reports a
 * win. A test edits AllObjectives in a callback handed to the scene builder, then usually runs one
 * short frame so the handler sets up the first objective. After that it calls EnemyKilled or
 * Progressed, or sets Progress by hand, and steps the engine, because fades and delayed steps need
 * frames. Results are read from the handler, the AI copies, the labels and the log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "combat/rocket_colision_checker.h"
#include "gameplay_scene.h"
#include "levels/check_point.h"
#include "levels/levels_registry.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"

namespace sniper::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Quarter-second frames make the fade's alpha steps exact.
constexpr double kQuarter = 0.25;

class ObjectiveTest : public GameplayFixture {
 protected:
  // The first frame: layout, intro, first objective.
  void startMission(int mission, const std::function<void(ObjectiveHandler&)>& fill = {}) {
    buildScene(mission, fill);
    engine.step(0.01);
  }
  // Looks up an entry of an objective in the current mission and returns the AI controller of its
  // live copy. The copy must exist when this is called: it is made when its objective starts, and
  // one with DisableOnNext set is gone once the next objective has been switched in.
  AIController& ai(int objectiveIndex, int entry) {
    auto& a = handler->AllObjectives[static_cast<std::size_t>(handler->currentLevel)]
                  .All[static_cast<std::size_t>(objectiveIndex)]
                  .AsociatedObjects[static_cast<std::size_t>(entry)];
    return *a.Instanced->getComponent<AIController>();
  }
  std::vector<std::string> fadeLines() {
    std::vector<std::string> out;
    // With a start of 0, rfind can match only at the beginning, which makes it a prefix test: a
    // line that merely contains the text further in is left out.
    for (const std::string& l : debugLines())
      if (l.rfind("in: ", 0) == 0 || l.rfind("out: ", 0) == 0) out.push_back(l);
    return out;
  }
};

struct BudgetCase {
  int mission;
  int enemies;
  float countdown;
};

class FirstObjective : public ObjectiveTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(FirstObjective, PutsItsEnemiesOnFreeSpotsAndGivesEachItsSeconds) {
  const BudgetCase& c = GetParam();
  startMission(c.mission, [&](ObjectiveHandler& h) {
    h.AllObjectives[static_cast<std::size_t>(c.mission)].All[0] =
        objective(ObjectiveTypes::Kill, c.enemies);
  });
  EXPECT_TRUE(handler->started());
  EXPECT_EQ(handler->Enemies, c.enemies);
  EXPECT_EQ(handler->TotalEnemies, c.enemies);
  // The whole amount is still there after the first frame, because the countdown does not run
  // until play is started.
  EXPECT_FLOAT_EQ(timer->time, c.countdown);
  EXPECT_EQ(handler->killedEnemies->text(), "0/" + std::to_string(c.enemies));

  // A set drops duplicates, so two enemies sent to the same spot would leave it smaller than the
  // enemy count.
  std::set<GameObject*> spots;
  for (const AssociatedObject& a :
       handler->AllObjectives[static_cast<std::size_t>(c.mission)].All[0].AsociatedObjects) {
    ASSERT_TRUE(a.Instanced);
    // AObject now refers to the spot the enemy was given; a shared parent with the layout's list
    // shows that the spot belongs to the environment in use.
    EXPECT_EQ(a.AObject->transform().parent(), layout->randomPostions()[0]->transform().parent());
    EXPECT_EQ(a.Instanced->transform().position(), a.AObject->transform().position());
    spots.insert(a.AObject.get());
  }
  EXPECT_EQ(spots.size(), static_cast<std::size_t>(c.enemies)) << "one enemy per spot";
  EXPECT_EQ(std::count(layout->isallocated.begin(), layout->isallocated.end(), 1), c.enemies);
  EXPECT_THAT(errors(), IsEmpty());
}

// Dividing gives the seconds for one enemy: 600 / 5 = 120 for mission 2, 500 / 5 = 100 for mission
// 7 and 400 / 5 = 80 for mission 12. The other rows pin the edges of these bands: mission 5 still
// gets 120, 6 and 10 get 100, and 11 already gets 80.
INSTANTIATE_TEST_SUITE_P(Budgets, FirstObjective,
                         ::testing::Values(BudgetCase{2, 5, 600}, BudgetCase{7, 5, 500},
                                           BudgetCase{12, 5, 400}, BudgetCase{5, 1, 120},
                                           BudgetCase{6, 2, 200}, BudgetCase{10, 2, 200},
                                           BudgetCase{11, 2, 160}));

TEST_F(ObjectiveTest, CopiesGetTheDefaultsAndTheMissionsTuning) {
  startMission(3, [&](ObjectiveHandler& h) {
    h.AllObjectives[3].All[0] = objective(ObjectiveTypes::Kill, 5);
  });
  EXPECT_FLOAT_EQ(ai(0, 0).FriendHurtDistance, 25);
  EXPECT_FLOAT_EQ(ai(0, 2).SightDistance, 10);
  EXPECT_FLOAT_EQ(ai(0, 2).FriendHurtDistance, 15);
  EXPECT_FLOAT_EQ(ai(0, 3).MaxStandDistance, 40);
  EXPECT_FLOAT_EQ(ai(0, 3).FriendHurtDistance, 20);
  const AIController& plain = ai(0, 4);  // not in the table: the defaults
  EXPECT_FLOAT_EQ(plain.SightDistance, 25);
  EXPECT_FLOAT_EQ(plain.NoticeDistance, 16);
  EXPECT_FLOAT_EQ(plain.FriendHurtDistance, 10);
  EXPECT_FLOAT_EQ(plain.MinStandDistance, 4);
  EXPECT_FLOAT_EQ(plain.MaxStandDistance, 20);
}

// Everything an enemy copy's AI controller ends up with, in world units.
struct Settings {
  // The order matters: the tables below fill these by position, as sight, notice, friend-hurt,
  // shortest and longest stand distance.
  float sight, notice, friendHurt, minStand, maxStand;
  bool operator==(const Settings&) const = default;
};

// Lets a failed comparison print the distances by name; it must stay in the namespace of Settings
// so that the test library finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Settings& s) {
  return os << "sight " << s.sight << ", notice " << s.notice << ", friend-hurt " << s.friendHurt
            << ", stand " << s.minStand << " to " << s.maxStand;
}

Settings settingsOf(const AIController& ai) {
  return {ai.SightDistance, ai.NoticeDistance, ai.FriendHurtDistance, ai.MinStandDistance,
          ai.MaxStandDistance};
}

struct TunedEnemy {
  int enemy;
  Settings settings;
};

struct TuningCase {
  int mission;
  std::vector<TunedEnemy> tuned;  // every other enemy keeps the first-objective defaults
};

class FirstObjectiveTuning : public ObjectiveTest,
                             public ::testing::WithParamInterface<TuningCase> {};

TEST_P(FirstObjectiveTuning, RetunesItsEnemiesAndLeavesTheOthersOnTheDefaults) {
  const TuningCase& c = GetParam();
  constexpr int kEnemies = 5;
  startMission(c.mission, [&](ObjectiveHandler& h) {
    h.AllObjectives[static_cast<std::size_t>(c.mission)].All[0] =
        objective(ObjectiveTypes::Kill, kEnemies);
  });
  const Settings defaults{25, 16, 10, 4, c.mission == 4 ? 7.0f : 20.0f};
  for (int k = 0; k < kEnemies; ++k) {
    // Starts from the defaults and is replaced whole if the table names this enemy. For mission 2,
    // enemies 0 and 1 take their rows and 2 to 4 stay at 25, 16, 10, 4, 20.
    Settings expected = defaults;
    for (const TunedEnemy& t : c.tuned)
      if (t.enemy == k) expected = t.settings;
    EXPECT_EQ(settingsOf(ai(0, k)), expected) << "mission " << c.mission << ", enemy " << k;
  }
  EXPECT_THAT(errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Missions, FirstObjectiveTuning,
    ::testing::Values(
        TuningCase{0, {{0, {12, 16, 30, 4, 7}}}},
        TuningCase{1,
                   {{0, {25, 16, 13, 4, 7}}, {1, {25, 16, 15, 4, 13}}, {2, {25, 16, 20, 4, 60}}}},
        TuningCase{2, {{0, {20, 16, 20, 4, 20}}, {1, {15, 16, 15, 4, 7}}}},
        TuningCase{3,
                   {{0, {25, 16, 25, 4, 20}},
                    {1, {25, 16, 15, 4, 20}},
                    {2, {10, 16, 15, 4, 20}},
                    {3, {25, 16, 20, 4, 40}}}},
        TuningCase{4, {{0, {25, 16, 10, 4, 40}}, {4, {25, 16, 10, 4, 40}}}}, TuningCase{5, {}},
        TuningCase{9, {}}, TuningCase{10, {{0, {3, 3, 3, 4, 3}}, {1, {7, 7, 10, 4, 5}}}},
        TuningCase{11, {{0, {3, 3, 3, 4, 3}}, {1, {7, 7, 10, 4, 5}}}}, TuningCase{12, {}}));

// Mission 4 retunes chosen enemies of its first two objectives as objectives 1 and 3 begin.
TEST_F(ObjectiveTest, MissionFourRetunesNamedEnemiesAsItsLaterObjectivesBegin) {
  startMission(4, [&](ObjectiveHandler& h) {
    // The thirteen enemies of the first objective each need a free spot, so the forest gets more
    // on top of the fixture's kSpots.
    for (int i = kSpots; i < 13; ++i) object("Spot", layout->ForestEnemy_PositionHolder.get());
    Objective first = objective(ObjectiveTypes::Kill, 13);
    Objective second = objective(ObjectiveTypes::Kill, 0);
    // Enemies of a later objective stand at their own place and take no spot. Seventeen entries
    // are needed because the highest index checked below is 16.
    for (int k = 0; k < 17; ++k) second.AsociatedObjects.push_back(enemy(&place("P", {1, 0, 1})));
    // Kept alive past their objective, so the settings can be read afterwards.
    for (Objective* o : {&first, &second})
      for (AssociatedObject& a : o->AsociatedObjects) a.DisableOnNext = false;
    h.AllObjectives[4].All = {first, second, objective(ObjectiveTypes::Secure, 0),
                              objective(ObjectiveTypes::Secure, 0)};
  });
  // Moves on and waits out the fade: five quarter-second frames up and five down. The assertion
  // inside leaves only the lambda, not the test, when it fails.
  auto nextObjective = [&] {
    handler->Progressed();
    for (int i = 0; i < 10; ++i) engine.step(kQuarter);  // the whole fade, in and out
    ASSERT_FALSE(handler->fadingNow());
  };
  // Defaults for mission 4's opening objective, followed by those for the copies of objective 1,
  // where notice drops from 16 to 10 and the longest stand distance is 10.
  const Settings first{25, 16, 10, 4, 7};
  const Settings later{25, 10, 10, 4, 10};
  // The parameter is a copy, so the comma expression changes that copy and returns it, while the
  // shared baseline keeps its values.
  auto withFriendHurt = [](Settings s, float v) { return s.friendHurt = v, s; };
  auto withMaxStand = [](Settings s, float v) { return s.maxStand = v, s; };

  nextObjective();
  EXPECT_EQ(settingsOf(ai(0, 0)), withMaxStand(first, 40)) << "untouched by the switch";
  EXPECT_EQ(settingsOf(ai(0, 1)), first);
  EXPECT_EQ(settingsOf(ai(0, 2)), withFriendHurt(first, 25));
  EXPECT_EQ(settingsOf(ai(0, 3)), withFriendHurt(first, 15));
  // Two tunings meet on this copy: the stand distance of 40 came with the first objective and must
  // survive when the friend-hurt distance of 20 is added.
  EXPECT_EQ(settingsOf(ai(0, 4)), withFriendHurt(withMaxStand(first, 40), 20));
  EXPECT_EQ(settingsOf(ai(0, 5)), withFriendHurt(first, 20));
  EXPECT_EQ(settingsOf(ai(0, 8)), withFriendHurt(first, 20));
  EXPECT_EQ(settingsOf(ai(0, 12)), withFriendHurt(first, 15));
  for (int k : {0, 6, 10, 15, 16}) EXPECT_EQ(settingsOf(ai(1, k)), later) << "enemy 1, " << k;
  for (int k : {7, 8, 9}) EXPECT_EQ(settingsOf(ai(1, k)), withMaxStand(later, 30)) << k;

  nextObjective();
  EXPECT_EQ(settingsOf(ai(1, 15)), later) << "objective 2 retunes nobody";
  nextObjective();
  EXPECT_EQ(settingsOf(ai(1, 14)), later);
  EXPECT_EQ(settingsOf(ai(1, 15)), withMaxStand(later, 30));
  EXPECT_EQ(settingsOf(ai(1, 16)), withMaxStand(later, 30));
  EXPECT_THAT(errors(), IsEmpty());
}

// Mission 4 tunes entries 0 and 4, but three enemies give indexes 0 to 2. Entry 4 must be logged
// with the list's real size, while entry 0 is still tuned and the mission goes on.
TEST_F(ObjectiveTest, ATuningEntryTheContentLacksIsAnErrorAndTheOthersStillApply) {
  startMission(4, [&](ObjectiveHandler& h) {
    h.AllObjectives[4].All[0] = objective(ObjectiveTypes::Kill, 3);
  });
  EXPECT_FLOAT_EQ(ai(0, 0).MaxStandDistance, 40);
  EXPECT_FLOAT_EQ(ai(0, 1).MaxStandDistance, 7) << "mission 4's own default";
  EXPECT_THAT(errors(), ElementsAre("ObjectiveHandler on 'Handler': AllObjectives[4].All[0]."
                                    "AsociatedObjects has no entry 4 (it has 3)"));
  EXPECT_EQ(handler->Enemies, 3);
}

TEST_F(ObjectiveTest, AnObjectiveBeyondTheMissionsListIsAnErrorNamingTheList) {
  startMission(0, [&](ObjectiveHandler& h) {
    h.AllObjectives[0].All[0] = objective(ObjectiveTypes::Kill, 1);
  });
  // Index 5 is past a list whose only valid index is 0. Setting Progress directly gets there
  // without playing, and Pauseenemies then has to look up the current objective.
  handler->Progress = 5;
  handler->Pauseenemies();
  EXPECT_THAT(errors(), ElementsAre("ObjectiveHandler on 'Handler': AllObjectives[0].All has no "
                                    "entry 5 (it has 1)"));
}

TEST_F(ObjectiveTest, KillsCountUpAndTheLastStartsTheBulletTimeShotOnce) {
  startMission(0, [&](ObjectiveHandler& h) {
    h.AllObjectives[0].All[0] = objective(ObjectiveTypes::Kill, 3);
  });
  // A slow bullet stays in flight during the checks, which holds the mission in the state between
  // the last kill and the next step.
  giveTheShotASlowBullet();
  handler->EnemyKilled();
  handler->EnemyKilled();
  EXPECT_EQ(handler->killedEnemies->text(), "2/3");
  EXPECT_FALSE(Slow_Motion_Eft::BulletActive);
  handler->EnemyKilled();
  EXPECT_EQ(handler->Enemies, 0);
  EXPECT_EQ(handler->KilledEnem, 3);
  EXPECT_EQ(handler->killedEnemies->text(), "3/3");
  EXPECT_TRUE(Slow_Motion_Eft::BulletActive);
  // A further death in the window before the bullet lands is still counted, without a shot.
  handler->EnemyKilled();
  // The counter is allowed to pass zero: 3 enemies less 4 deaths is -1, and the label follows with
  // 4/3.
  EXPECT_EQ(handler->Enemies, -1);
  EXPECT_EQ(handler->killedEnemies->text(), "4/3");
  std::vector<std::string> lines = debugLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Bullet Instantiated"), 1);
}

TEST_F(ObjectiveTest, ANextObjectiveIsSwitchedInUnderTheFade) {
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  startMission(0, [&](ObjectiveHandler& h) {
    Objective rescue = objective(ObjectiveTypes::Rescue, 0);
    a = &place("HostagePlace", {7, 0, 7});
    b = &place("GuardPlace", {8, 0, 8});
    rescue.AsociatedObjects = {enemy(a), enemy(b)};
    h.AllObjectives[0].All.push_back(rescue);
  });
  engine.log().clearCapture();
  handler->EnemyKilled();  // the shot lands at once: this scene has no bullet to fly
  EXPECT_TRUE(handler->toFade->gameObject().activeSelf());
  EXPECT_TRUE(handler->fadingNow());
  // Five quarter-second frames take the alpha through 0, 0.25, 0.5, 0.75 and 1. At full alpha the
  // new objective is in place and the old one's enemy is gone.
  for (int i = 0; i < 5; ++i) engine.step(kQuarter);
  EXPECT_EQ(handler->AllObjectives[0].All[1].AsociatedObjects[0].Instanced->transform().position(),
            platform::Vec3(7, 0, 7));
  EXPECT_EQ(enemies().size(), 2u) << "the first objective's enemy is gone";
  EXPECT_FALSE(handler->AllObjectives[0].All[0].AsociatedObjects[0].Instanced);
  EXPECT_FLOAT_EQ(ai(1, 0).NoticeDistance, 10);
  // Still 1 although two enemies now stand in the scene: the rescue does not replace the kill
  // total of the first objective.
  EXPECT_EQ(handler->TotalEnemies, 1);
  EXPECT_EQ(handler->Progress, 1);
  auto* motor = player->getComponent<CharacterMotor>();
  EXPECT_EQ(motor->CurrentWeapon, 0) << "carrying the rescued";
  EXPECT_TRUE(player->getComponent<platform::Animator>()->getBool("Carry"));

  for (int i = 0; i < 5; ++i) engine.step(kQuarter);
  EXPECT_FALSE(handler->toFade->gameObject().activeSelf());
  EXPECT_FALSE(handler->fadingNow());
  // Both ends of the ramp show up in each direction, so 1 is logged twice in a row; ten lines
  // match the ten frames stepped.
  EXPECT_THAT(fadeLines(), ElementsAre("in: 0", "in: 0.25", "in: 0.5", "in: 0.75", "in: 1",
                                       "out: 1", "out: 0.75", "out: 0.5", "out: 0.25", "out: 0"));

  handler->Progressed();  // the rescue was the last objective: the weapon comes back
  EXPECT_EQ(motor->CurrentWeapon, 3);
  EXPECT_FALSE(player->getComponent<platform::Animator>()->getBool("Carry"));
  EXPECT_THAT(errors(), IsEmpty());
}

// A second kill wave is fought with the weapon in hand; a rescue between two kill objectives
// takes it away and gives it back.
TEST_F(ObjectiveTest, OnlyARescueTakesTheWeaponAndLeavingItGivesItBack) {
  startMission(0, [&](ObjectiveHandler& h) {
    for (ObjectiveTypes type :
         {ObjectiveTypes::Kill, ObjectiveTypes::Rescue, ObjectiveTypes::Kill}) {
      Objective next = objective(type, 0);
      next.AsociatedObjects = {enemy(&place("Place", {7, 0, 7}))};
      h.AllObjectives[0].All.push_back(next);
    }
  });
  auto* motor = player->getComponent<CharacterMotor>();
  auto* animator = player->getComponent<platform::Animator>();
  // State after each switch, in order: kill to kill keeps weapon 3, kill to rescue puts it away as
  // weapon 0, and rescue to kill brings 3 back.
  const struct {
    int weapon;
    bool carry;
  } expected[] = {{3, false}, {0, true}, {3, false}};
  for (const auto& e : expected) {
    // A kill objective ends with its last kill (the shot lands at once: no bullet here).
    if (handler->AllObjectives[0].All[static_cast<std::size_t>(handler->Progress)].type ==
        ObjectiveTypes::Kill)
      handler->EnemyKilled();
    else handler->Progressed();
    for (int i = 0; i < 10; ++i) engine.step(kQuarter);
    EXPECT_EQ(motor->CurrentWeapon, e.weapon) << "objective " << handler->Progress;
    EXPECT_EQ(animator->getBool("Carry"), e.carry) << "objective " << handler->Progress;
  }
  EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(ObjectiveTest, TheLastObjectiveOfTheLastMissionReportsTheWinWithoutNext) {
  // Mission 14 is the last one, so the index is expected to go from 14 back to 13 and the button
  // for continuing is hidden.
  startMission(14);
  handler->Progressed();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 13) << "OnSuccessAfter(NoNext) steps back";
  EXPECT_FALSE(manager->ContinueBtn->activeSelf());
  EXPECT_FALSE(manager->MobileControls->enabled());
  run(5.1, 0.1);
  EXPECT_TRUE(dialogs->successPanel->activeSelf());
  EXPECT_EQ(manager->State, GameStates::Paused);
}

TEST_F(ObjectiveTest, TheLastObjectiveWithAMissionAfterItReportsThePlainWin) {
  startMission(0);
  handler->Progressed();
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
  EXPECT_TRUE(manager->ContinueBtn->activeSelf());
  EXPECT_TRUE(manager->MobileControls->enabled());
  engine.step(0.1);
  EXPECT_THAT(enemies(), IsEmpty()) << "the last objective's marked copies are destroyed";
  run(5, 0.1);
  EXPECT_TRUE(dialogs->successPanel->activeSelf());
}

TEST_F(ObjectiveTest, MissionOnesScriptedMessageShowsAfterThreeSecondsAndHidesAfterEight) {
  startMission(1, [&](ObjectiveHandler& h) {
    for (int i = 0; i < 4; ++i)
      h.AllObjectives[1].All.push_back(objective(ObjectiveTypes::Secure, 0));
  });
  // Starting from 2, the call raises Progress to 3, the step that sets the message. Setting the
  // field by hand skips the fades of the earlier objectives.
  handler->Progress = 2;
  handler->Progressed();
  EXPECT_EQ(handler->lastcheckpointtext->text(), " Now Shoot Barral to Destroy Tank ");
  // The checks sit a tenth of a second either side of the two limits: 2.9 and 3.1 s for showing,
  // 7.9 and 8.1 s for hiding.
  run(2.9, 0.1);
  EXPECT_FALSE(active("HighlightBox"));
  run(0.2, 0.1);
  EXPECT_TRUE(active("HighlightBox"));
  run(4.8, 0.1);
  EXPECT_TRUE(active("HighlightBox"));
  run(0.2, 0.1);
  EXPECT_FALSE(active("HighlightBox"));

  // The log still holds everything since the scene was built, so the absence of the line has to be
  // checked at 0 before the call at 1 writes it.
  handler->Progress = 0;
  handler->level_caseScenerio();
  EXPECT_THAT(debugLines(), ::testing::Not(::testing::Contains("Current Progress 1")));
  handler->Progress = 1;
  handler->level_caseScenerio();
  EXPECT_THAT(debugLines(), ::testing::Contains("Current Progress 1"));
}

TEST_F(ObjectiveTest, MissionTwoFreesThePrisonersAndMovesOnByItselfOnce) {
  // Five objectives added to the first make indexes 0 to 5, which leaves room for a second,
  // unwanted move to 5 to show up.
  startMission(2, [&](ObjectiveHandler& h) {
    for (int i = 0; i < 5; ++i)
      h.AllObjectives[2].All.push_back(objective(ObjectiveTypes::Secure, 0));
  });
  handler->Progress = 2;
  handler->Progressed();
  EXPECT_EQ(handler->lastcheckpointtext->text(), "Congratulations All prisoners are free Now");
  run(2.9, 0.1);
  EXPECT_EQ(handler->Progress, 3);
  run(0.2, 0.1);
  EXPECT_EQ(handler->Progress, 4);
  run(5, 0.1);
  EXPECT_EQ(handler->Progress, 4);
}

struct ScriptedCase {
  int mission;
  int progress;             // what Progressed raises it to
  const char* highlight;    // the message set at once, or nullptr when it is left alone
  std::vector<bool> shown;  // objective 0's plain objects 1 to 3 right after the step
  bool movesOnByItself;     // a further Progressed 3 s later
};

class ScriptedStep : public ObjectiveTest, public ::testing::WithParamInterface<ScriptedCase> {};

TEST_P(ScriptedStep, HidesTheNamedObjectsShowsItsMessageAndMovesOnWhenScripted) {
  const ScriptedCase& c = GetParam();
  SCOPED_TRACE("mission " + std::to_string(c.mission) + ", progress " + std::to_string(c.progress));
  std::vector<GameObject*> plain;
  startMission(c.mission, [&](ObjectiveHandler& h) {
    Objective& first = h.AllObjectives[static_cast<std::size_t>(c.mission)].All[0];
    for (int i = 1; i <= 3; ++i) {
      plain.push_back(&object("Plain " + std::to_string(i)));
      first.AsociatedObjects.push_back(AssociatedObject{false, nullptr, plain.back(), nullptr});
    }
    // Adding to All may move its elements, which would leave the reference to the first objective
    // dangling, so the plain objects go in before this loop.
    for (int i = 0; i < 5; ++i)
      h.AllObjectives[static_cast<std::size_t>(c.mission)].All.push_back(
          objective(ObjectiveTypes::Secure, 0));
  });
  // A marker text: rows without a message expect to find it unchanged.
  handler->lastcheckpointtext->setText("before");
  // One below the target, since Progressed does the last increment itself and the scripted step
  // reacts to the raised value.
  handler->Progress = c.progress - 1;
  handler->Progressed();
  EXPECT_EQ(handler->lastcheckpointtext->text(), c.highlight ? c.highlight : "before");
  for (std::size_t i = 0; i < plain.size(); ++i)
    EXPECT_EQ(plain[i]->activeSelf(), c.shown[i]) << "object " << i + 1;
  run(2.9, 0.1);
  EXPECT_EQ(handler->Progress, c.progress);
  run(0.2, 0.1);
  run(6, 0.1);
  EXPECT_EQ(handler->Progress, c.progress + (c.movesOnByItself ? 1 : 0)) << "once at most";
}

// Mission 12 has two rows because it acts at progress 2, hiding object 1 and moving on, but does
// neither at 3. Mission 13 hides objects 2 and 3, and mission 10 is a control in which nothing
// changes.
INSTANTIATE_TEST_SUITE_P(Missions, ScriptedStep,
                         ::testing::Values(
                             ScriptedCase{
                                 1, 4, " Go to the Final Check Point. ", {true, true, true}, false},
                             ScriptedCase{1, 2, nullptr, {true, true, true}, false},
                             ScriptedCase{11, 2, nullptr, {false, true, true}, true},
                             ScriptedCase{12, 2, nullptr, {false, true, true}, true},
                             ScriptedCase{12, 3, nullptr, {true, true, true}, false},
                             ScriptedCase{13, 2, nullptr, {true, false, false}, false},
                             ScriptedCase{14, 2, nullptr, {false, true, true}, false},
                             ScriptedCase{10, 2, nullptr, {true, true, true}, false}));

TEST_F(ObjectiveTest, OnlyThePlayerRunningIntoACheckpointMovesTheMissionOn) {
  startMission(0, [&](ObjectiveHandler& h) {
    h.AllObjectives[0].All.push_back(objective(ObjectiveTypes::Secure, 0));
  });
  GameObject& marker = object("CheckPoint");
  CheckPoint& checkpoint = marker.addComponent<CheckPoint>();
  GameObject& civilian = object("Civilian");
  platform::Collision hit;
  // The civilian goes first, because a hit by the player switches the marker off.
  hit.gameObject = &civilian;
  platform::ComponentHooks::collisionEnter(checkpoint, hit);
  EXPECT_EQ(handler->Progress, 0);
  EXPECT_TRUE(marker.activeSelf());

  hit.gameObject = player;
  platform::ComponentHooks::collisionEnter(checkpoint, hit);
  EXPECT_EQ(handler->Progress, 1);
  EXPECT_FALSE(marker.activeSelf());
  EXPECT_THAT(debugLines(), ::testing::Contains("checkpoint"));
}

TEST_F(ObjectiveTest, TheSecondCharacterIsChosenBySelectionAndMovedWithoutTurning) {
  // Has to be stored before the mission starts, as the choice of character is made from it there.
  engine.prefs().setInt("Selection", 1);
  startMission(0, [&](ObjectiveHandler& h) {
    Objective next = objective(ObjectiveTypes::Secure, 0);
    next.SwitchPlayer = true;
    h.AllObjectives[0].All.push_back(next);
  });
  EXPECT_EQ(missions->Player.get(), handler->players1.get());
  EXPECT_TRUE(handler->players1->activeSelf());
  EXPECT_FALSE(player->activeSelf());
  GameObject& second = *handler->players1;
  // A clear quarter turn makes a lost rotation visible; with no turn, a reset to the default would
  // pass unnoticed.
  second.transform().setEulerAngles({0, 90, 0});
  platform::Quat turned = second.transform().rotation();
  handler->SwitchPlayerPosition(nullptr);
  bool onAPoint = false;
  for (const auto& p : layout->PlayerPostions)
    onAPoint = onAPoint || p->transform().position() == second.transform().position();
  EXPECT_TRUE(onAPoint);
  EXPECT_EQ(second.transform().rotation(), turned);
}

TEST_F(ObjectiveTest, PauseAndResumeHideAndShowTheMarkedObjectsOfAKillObjective) {
  GameObject* guard = nullptr;
  GameObject* crate = nullptr;
  startMission(0, [&](ObjectiveHandler& h) {
    guard = &object("Guard");
    crate = &object("Crate");
    AssociatedObject marked{true, nullptr, guard, nullptr};
    AssociatedObject unmarked{false, nullptr, crate, nullptr};
    h.AllObjectives[0].All[0].AsociatedObjects = {enemy(), marked, unmarked};
  });
  handler->Pauseenemies();
  EXPECT_FALSE(guard->activeSelf());
  EXPECT_TRUE(crate->activeSelf());
  handler->Resumeenemies();
  EXPECT_TRUE(guard->activeSelf());
}

// Content every fixed step can address: each enemy has an editor place, mission 4 has the
// long lists its later tuning names and the forest has the spots for them.
TEST_F(ObjectiveTest, TheSceneCheckNamesContentTheMissionsCannotPlay) {
  platform::Registry reg;
  registerLevelsComponents(reg);
  // Builds a kill objective of n enemies, each with its own editor place. The flag has to be false
  // where a later objective still tunes the copies.
  auto placed = [&](int n, bool disableOnNext = true) {
    Objective o;
    o.type = ObjectiveTypes::Kill;
    for (int i = 0; i < n; ++i)
      o.AsociatedObjects.push_back(enemy(&object("EditorPlace"), disableOnNext));
    return o;
  };
  // A checkpoint on every vantage point of the fixture, where the moved player lands.
  auto checkpoints = [&](ObjectiveTypes type) {
    Objective o;
    o.type = type;
    o.SwitchPlayer = true;
    for (int i = 0; i < kSpots; ++i) {
      GameObject& c = place("CheckPoint", {10.0f * i, 0, 0});
      c.addComponent<CheckPoint>();
      o.AsociatedObjects.push_back(AssociatedObject{true, nullptr, &c, nullptr});
    }
    return o;
  };
  auto missionObject = [&] {
    GameObject& drum = object("Drum");
    drum.setTag("MissionObj");
    drum.addComponent<CharacterHealth>();
    // The blast control blows up mission 1's tank with its drum.
    auto& blast = object("Blast Control").addComponent<RocketColisionChecker>();
    blast.Mission_OBJ = {nullptr, &object("Tank")};
    Objective o;
    o.type = ObjectiveTypes::Kill;
    o.AsociatedObjects.push_back(AssociatedObject{false, nullptr, &drum, nullptr});
    return o;
  };
  buildScene(0, [&](ObjectiveHandler& h) {
    for (Level& level : h.AllObjectives) level.All[0] = placed(5);
    // The sizes 13 and 17 follow from the highest tuned indexes, 12 and 16, and the copies stay
    // alive past their own objective because later ones retune them.
    h.AllObjectives[4].All = {placed(13, false), placed(17, false), placed(1), placed(1)};
    // The objectives the scripted steps of missions 1, 2, 11 and 12 speak of.
    h.AllObjectives[1].All = {placed(5), placed(1), placed(1), missionObject(),
                              checkpoints(ObjectiveTypes::Secure)};
    h.AllObjectives[2].All = {placed(5), placed(1), checkpoints(ObjectiveTypes::Rescue),
                              Objective{}};
    for (int m : {11, 12}) h.AllObjectives[m].All = {placed(5), placed(1), Objective{}};
    for (int i = 0; i < 13 - kSpots; ++i) object("Spot", layout->ForestEnemy_PositionHolder.get());
  });
  EXPECT_THAT(checkProblems(reg, *handler), IsEmpty());

  handler->AllObjectives[4].All.resize(2);
  handler->AllObjectives[4].All[0].AsociatedObjects[2].DisableOnNext = true;
  // Seven entries end at index 6, so 7 is the first of the tuned entries 7, 8, 9, 15 and 16 to be
  // missing.
  handler->AllObjectives[4].All[1].AsociatedObjects.resize(7);
  handler->AllObjectives[11].All[0].AsociatedObjects[1].AObject = nullptr;
  handler->AllObjectives[1].All[0].type = ObjectiveTypes::Rescue;
  handler->AllObjectives[2].All[0].AsociatedObjects = {AssociatedObject{}};
  handler->AllObjectives[3].All[0] = placed(kSpots + 1);
  handler->AllObjectives[5].All.clear();
  // A superset match, because one edit can raise further messages; the shortened list of mission
  // 4, for one, also lacks entries 8 and 9.
  EXPECT_THAT(
      checkProblems(reg, *handler),
      ::testing::IsSupersetOf(
          {"AllObjectives: mission 1: the first objective must be a Kill objective (its enemies "
           "set the countdown)",
           "AllObjectives: mission 2: the first objective needs at least one enemy with a Prefab",
           "AllObjectives: mission 3: the first objective places 7 enemies but its environment has "
           "6 enemy spots",
           "AllObjectives: mission 5: has no objective",
           "AllObjectives: mission 4, objective 1, entry 7 is named by the mission's fixed steps "
           "but does not exist",
           "AllObjectives: mission 4, objective 0, entry 2 is retuned as objective 1 starts but "
           "DisableOnNext removes its copy before that",
           "AllObjectives: mission 11, objective 0, entry 1 is hidden by a scripted step but has "
           "no AObject"}));

  // Nine levels reach mission 8, one short of the ten that missions 0 to 9 need. Just this message
  // is looked for, as others may come with it.
  handler->AllObjectives.resize(9);
  EXPECT_THAT(
      checkProblems(reg, *handler),
      ::testing::Contains("AllObjectives: needs a Level for each of missions 0 to 9, has 9"));
}

}  // namespace
}  // namespace sniper::testing
