// A small gameplay scene built in code: the gameplay manager and its dialogs, the mission
// controller, the layout generator with the objective handler on one object, the countdown,
// the level intro, the bullet-time controller and a player. Each mission's objectives are
// filled in by the test; every mission index from 0 to `levels` - 1 has an entry.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "character/ai_controller.h"
#include "character/character_health.h"
#include "character/character_motor.h"
#include "character/player_controller.h"
#include "combat/as_rotation.h"
#include "combat/slow_motion_eft.h"
#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/level_intro.h"
#include "levels/levels_contoller.h"
#include "levels/mission_controller.h"
#include "levels/objective_handler.h"
#include "levels/timer.h"
#include "levels_fixture.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/nav/path_follower.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace sniper::testing {

// Test base that builds the whole scene through buildScene() and keeps pointers to the parts tests
// look at. The build helpers depend on each other's results through those pointers, so they are
// meant to be run by buildScene() in its order and not one at a time.
class GameplayFixture : public LevelsFixture {
 protected:
  using GameObject = platform::GameObject;

  // Every holder has this many children: enemy spots, vantage points and paths alike.
  static constexpr int kSpots = 6;

  // These pointers stay null until buildScene() has run. They refer to objects and components
  // created in the engine, and the fixture does not delete them.
  GameManager_QV38* manager = nullptr;
  GameDialogs_QV38* dialogs = nullptr;
  MissionController* missions = nullptr;
  ObjectiveHandler* handler = nullptr;
  LevelsContoller* layout = nullptr;
  Timer* timer = nullptr;
  GameObject* player = nullptr;
  // One template is shared by every entry that enemy() makes; its function creates a new object
  // each time it is called. The tag set here is the one enemies() searches for.
  platform::TemplateRef enemyTemplate = std::make_shared<platform::Template>(
      platform::Template{"Enemy", [](platform::Engine& e) {
                           GameObject& o = e.createObject("Enemy");
                           o.setTag("Enemy");
                           // Settings only: these
                           // enemies do not think.
                           o.addComponent<AIController>().setEnabled(false);
                           o.addComponent<CharacterMotor>();
                           return &o;
                         }});

  // An enemy copied from the template at `place` (or, in the first objective, a free spot).
  AssociatedObject enemy(GameObject* place = nullptr, bool disableOnNext = true) {
    // With the default arguments the place is null and DisableOnNext is true, which is what
    // objective() uses for each of its enemies.
    AssociatedObject a;
    a.Prefab = enemyTemplate;
    a.AObject = place;
    a.DisableOnNext = disableOnNext;
    return a;
  }
  // Makes an objective whose enemies have no place of their own. For a later objective, where
  // places matter, add entries made by enemy() with an object from place(). A count of 0 leaves
  // the list empty.
  Objective objective(ObjectiveTypes type, int enemies) {
    Objective o;
    o.type = type;
    for (int i = 0; i < enemies; ++i) o.AsociatedObjects.push_back(enemy());
    return o;
  }
  // A scene object standing at `position`, for places of later objectives.
  GameObject& place(const std::string& name, platform::Vec3 position) {
    GameObject& o = object(name);
    o.transform().setPosition(position);
    return o;
  }

  // Builds the scene for `mission`; `fill` sets the objectives (every level starts with one
  // kill objective of one enemy). The scene comes to life when this returns; the first frame
  // has not run yet.
  void buildScene(int mission, const std::function<void(ObjectiveHandler&)>& fill = {},
                  int levels = 15) {
    // Set before the build so that code reading the index while the scene is made or wakes sees
    // this mission. It is a static and keeps the value after the test's scene is gone. The mission
    // should be below levels: with the default 15 the lists have entries 0 to 14.
    GlobalScripts::CurrLevelIndex = mission;
    engine.build([&] {
      // The manager comes first because buildDialogs() copies two of its objects and
      // buildMissions() writes its Missionhandler field.
      buildManager();
      buildDialogs();
      buildMissions(levels);
      buildHandler(levels);
      // Runs after buildHandler(), so the default objectives already exist and can be replaced or
      // added to, and still inside the build, before the scene comes to life.
      if (fill) fill(*handler);
      GameObject& t = object("Timer");
      timer = &t.addComponent<Timer>();
      timer->timerText = &label("TimerText", &t);
      timer->BestTime = &label("BestTime", &t);
      object("SlowMotion").addComponent<Slow_Motion_Eft>();
      object("LevelIntro").addComponent<LevelIntro>();
    });
  }

  void buildManager() {
    GameObject& ui = object("GameManager");
    ui.setTag("UI");
    manager = &ui.addComponent<GameManager_QV38>();
    manager->Panels = {&object("HUD")};
    GameObject& cuts = object("AllCutScenes");
    // The ten cutscenes are children of one holder, in index order, and start inactive.
    for (int i = 0; i < 10; ++i) object("CutScene " + std::to_string(i), &cuts).setActive(false);
    manager->AllCutScenes = &cuts;
    manager->PlayButton = &object("PlayButton");
    manager->Dummy_Cam = &object("Dummy_Cam");
    manager->Dummy_player = &object("Dummy_player");
    manager->playerpanel = &object("playerpanel");
    // The soldier's children are added in the order Mesh, Rig, Weapon. Mesh stays an active object
    // with its renderer off, while Weapon is inactive as a whole, so a test can tell the two kinds
    // of hiding apart.
    GameObject& soldier = object("Player_Soldier");
    object("Mesh", &soldier).addComponent<platform::SkinnedMeshRenderer>().setEnabled(false);
    object("Rig", &soldier);
    object("Weapon", &soldier).setActive(false);
    manager->Player_Soldier = &soldier;
    manager->Main_Camera = &object("Main_Camera");
    for (int i = 0; i < 3; ++i) {
      manager->sounds.push_back(&object("Music " + std::to_string(i)));
      manager->sounds.back()->setActive(false);
    }
    GameObject& controls = object("MobileControls");
    manager->MobileControls = &controls.addComponent<platform::Canvas>();
    manager->GameControls = &object("GameControls");
    manager->CAdd = &object("CAdd");
    manager->OnSuccesTxt = &label("OnSuccesTxt");
    manager->ContinueBtn = &object("ContinueBtn");
    manager->LoadingPanel = &object("LoadingPanel");
    manager->LoadingPanel->setActive(false);
    manager->Tutorial = &object("Tutorial");
  }

  void buildDialogs() {
    GameObject& camera = object("MainCamera");
    camera.setTag("MainCamera");
    camera.addComponent<platform::AudioSource>().setPlayOnAwake(false);
    dialogs = &camera.addComponent<GameDialogs_QV38>();
    // Each entry pairs the address of a dialogs field with an object name, so assigning through
    // field fills the member itself. Only the first entry spells out std::pair; that fixes the
    // list's element type, and the other braces convert to it.
    for (auto [field, name] : {std::pair{&dialogs->successPanel, "successPanel"},
                               {&dialogs->failedPanel, "failedPanel"},
                               {&dialogs->pausedPanel, "pausedPanel"},
                               {&dialogs->RateUsPanel, "RateUsPanel"},
                               {&dialogs->timefailedtext, "timefailedtext"},
                               {&dialogs->Civiliankilledtext, "Civiliankilledtext"},
                               {&dialogs->Animalkilledtext, "Animalkilledtext"}}) {
      *field = &object(name);
      (*field)->setActive(false);
    }
    dialogs->PauseBtn = &object("PauseBtn");
    // The manager and the dialogs share the same two control objects, so a change made through one
    // is seen through the other.
    dialogs->GameControls = manager->GameControls;
    dialogs->mobileControls = manager->MobileControls;
  }

  void buildMissions(int levels) {
    GameObject& m = object("Missionhandler");
    missions = &m.addComponent<MissionController>();
    // Both lists grow together, so index i gives the intro and the enemy group of the same
    // mission. All of them start inactive, which lets a test see which ones were switched on.
    for (int i = 0; i < levels; ++i) {
      missions->IntroLevels.push_back(&object("Intro " + std::to_string(i)));
      missions->IntroLevels.back()->setActive(false);
      missions->EnemyinLevels.push_back(&object("EnemyGroup " + std::to_string(i)));
      missions->EnemyinLevels.back()->setActive(false);
    }
    missions->missionstatement = &label("MissionStatement");
    // The manager is given the object, not the MissionController on it.
    manager->Missionhandler = &m;
  }

  void buildHandler(int levels) {
    GameObject& h = object("Handler");
    layout = &h.addComponent<LevelsContoller>();
    handler = &h.addComponent<ObjectiveHandler>();
    // Uses the layout pointer set above, so the component must be added before this call.
    buildLayout();
    player = &object("Player");
    player->setTag("Player");
    player->setActive(false);
    player->addComponent<CharacterHealth>();
    player->addComponent<PlayerController>();
    player->addComponent<CharacterMotor>().CurrentWeapon = 3;
    player->addComponent<platform::Animator>();
    handler->players = player;
    handler->players1 = &object("Player2");
    handler->players1->setActive(false);
    GameObject& overlay = object("Overlay");
    handler->toFade = &overlay.addComponent<platform::Image>();
    // The overlay starts as fully transparent black on an inactive object, so any later opacity or
    // activation comes from the code under test.
    handler->toFade->setColor({0, 0, 0, 0});
    overlay.setActive(false);
    GameObject& box = object("HighlightBox");
    box.setActive(false);
    handler->lastcheckpointtext = &label("HighlightText", &box);
    handler->killedEnemies = &label("KilledEnemies");
    // Every level gets a Level with one kill objective at All[0]. A fill that wants other
    // objectives has to replace that entry or clear the list; pushing onto it makes a second
    // objective.
    for (int i = 0; i < levels; ++i) {
      Level level;
      level.All.push_back(objective(ObjectiveTypes::Kill, 1));
      handler->AllObjectives.push_back(level);
    }
  }

  void buildLayout() {
    LevelsContoller& l = *layout;
    l.ArabicEnemy_PositionHolder = &holder("ArabicEnemies", kSpots);
    l.IndoorEnemy_PositionHolder = &holder("IndoorEnemies", kSpots);
    l.ForestEnemy_PositionHolder = &holder("ForestEnemies", kSpots);
    l.ArabicPlayer_PositionHolder = &holder("ArabicPoints", kSpots);
    l.IndoorPlayer_PositionHolder = &holder("IndoorPoints", kSpots);
    l.ForestPlayer_PositionHolder = &holder("ForestPoints", kSpots);
    // The loop runs over the addresses of the three fields, and each gets its own Paths holder.
    // With six carriers in each, that makes 18 separate paths.
    for (auto* field : {&l.ArabicdummyPlayer_PositionHolder, &l.IndoordummyPlayer_PositionHolder,
                        &l.ForestdummyPlayer_PositionHolder}) {
      GameObject& paths = holder("Paths", kSpots);
      // The new Waypoint goes under the carrier and not under the holder, so the list of children
      // being walked does not change. Each path thus has a single waypoint.
      for (platform::Transform* carrier : paths.transform().children()) {
        carrier->gameObject().addComponent<platform::WaypointPath>();
        object("Waypoint", &carrier->gameObject());
      }
      *field = &paths;
    }
    // A city template and its marker are added in the same pass, which keeps the two lists the
    // same length, with matching indexes 0 to 2.
    for (int env = 0; env < 3; ++env) {
      l.City.push_back(std::make_shared<platform::Template>(
          platform::Template{"City", [](platform::Engine& e) { return &e.createObject("City"); }}));
      l.CityPosition.push_back(&object("CityMarker"));
    }
    // The materials are named sky0 to sky4, so a test can tell by name which one was chosen.
    for (int i = 0; i < 5; ++i)
      l.skyboxes.push_back(std::make_shared<platform::Material>("sky" + std::to_string(i)));
    GameObject& dummy = object("DummyPlayer");
    // The follower starts disabled, so if it is later found enabled, the code under test did it.
    dummy.addComponent<platform::PathFollower>().setEnabled(false);
    l.DummyPlayer = &dummy;
  }

  // The bullet-time shot flies a bullet too slow to land before its 8 s are up, so that the
  // window between the last kill and the arrival stays open.
  void giveTheShotASlowBullet() {
    // Call this after buildScene(), which creates the SlowMotion object; the result is used
    // without a null check.
    auto* shot = engine.findObjectOfType<Slow_Motion_Eft>(true);
    shot->Bullet = std::make_shared<platform::Template>(
        platform::Template{"Bullet", [](platform::Engine& e) {
                             GameObject& b = e.createObject("Bullet");
                             b.addComponent<AS_rotation>().Movingspeed = 0.001f;
                             return &b;
                           }});
    // The start point is a new object 500 units along z, created when this is called and not as
    // part of the build.
    shot->spawnposition = &place("Far", {0, 0, 500});
  }

  // The answer is just whether find() returns an object by that name; no separate test of its
  // state is made here.
  bool active(const std::string& name) { return engine.find(name) != nullptr; }
  std::vector<GameObject*> enemies() { return engine.findObjectsWithTag("Enemy"); }
};

}  // namespace sniper::testing
