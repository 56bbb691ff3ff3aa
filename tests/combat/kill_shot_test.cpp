// The bullet-time shot of a kill objective's last kill: the freeze, the bullet's flight and its
// arrival on the victim alone, the next wave faded in or the one paid success dialog, the kill
// cameras' slow motion around the dialogs, and the skip and the setting that turns it off.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "character/third_person_camera.h"
#include "combat/as_rotation.h"
#include "combat/rotate_cam.h"
#include "core/pref_keys.h"
#include "levels/gameplay_scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/image_effects.h"
#include "platform/ui/canvas.h"

namespace sniper::testing {
namespace {

using ::testing::Contains;
using ::testing::Not;

class KillShotTest : public GameplayFixture {
 protected:
  KillShotTest() {
    RotateCam::resetForScene();
    ThirdPersonCamera::tempPosition = {};
    enemyTemplate = std::make_shared<platform::Template>(
        platform::Template{"Enemy", [this](platform::Engine& e) {
                             GameObject& o = e.createObject("Enemy");
                             o.setTag("Enemy");
                             o.addComponent<CharacterHealth>();
                             o.addComponent<AIController>();
                             o.addComponent<CharacterMotor>();
                             o.addComponent<platform::Animator>();
                             auto& capsule = o.addComponent<platform::CapsuleCollider>();
                             capsule.setCenter({0, 0.9f, 0});
                             if (withKillCamera) {
                               GameObject& body = e.createObject("Body", &o.transform());
                               body.setTag("Body");
                               body.transform().setLocalPosition({0, 0.95f, 0});
                               GameObject& cam = e.createObject("RotateCam", &o.transform());
                               cam.transform().setLocalPosition({0, 1.6f, -4});
                               cam.addComponent<platform::Camera>().setDepth(4);
                               cam.addComponent<platform::VignetteEffect>().setEnabled(false);
                               cam.addComponent<RotateCam>();
                               cam.setActive(false);
                             }
                             return &o;
                           }});
  }

  // A bullet of the given speed, with the trigger, body and camera the shot expects.
  platform::TemplateRef bulletTemplate(float speed) {
    return std::make_shared<platform::Template>(platform::Template{
        "Bullet", [speed](platform::Engine& e) {
          GameObject& b = e.createObject("Bullet");
          b.setTag("Bullet");
          b.addComponent<AS_rotation>().Movingspeed = speed;
          b.addComponent<platform::MeshRenderer>();
          b.addComponent<platform::SphereCollider>().setTrigger(true);
          b.addComponent<platform::Rigidbody>().setKinematic(true);
          e.createObject("Trail", &b.transform());
          e.createObject("Bullet Camera", &b.transform()).addComponent<platform::Camera>();
          e.createObject("Glow", &b.transform());
          return &b;
        }});
  }

  // Mission 3 with the given kill objectives, the later ones placed 30 m out; play started.
  void play(std::vector<int> waves) {
    buildScene(3, [&](ObjectiveHandler& h) {
      auto& all = h.AllObjectives[3].All;
      all.clear();
      for (std::size_t i = 0; i < waves.size(); ++i) {
        Objective o = objective(ObjectiveTypes::Kill, waves[i]);
        if (i > 0)
          for (auto& a : o.AsociatedObjects) a.AObject = &place("Place", {0, 0, 30});
        all.push_back(o);
      }
    });
    shot = engine.findObjectOfType<Slow_Motion_Eft>(true);
    shot->Bullet = bulletTemplate(20);
    shot->spawnposition = &place("Spawn", {0, 2, 0});
    GameObject& panel = object("MobilePanel");
    panel.addComponent<platform::Canvas>();
    shot->MobilePanel = &panel;
    mainCamera = &dialogs->gameObject().addComponent<platform::Camera>();
    engine.step(0.25);
    manager->StartTheGamePlay();
    engine.log().clearCapture();
  }

  // Kills every living enemy, the way the damage rules do: health to 0, then "OnDead".
  void killAll() {
    for (GameObject* e : enemies()) {
      auto* motor = e->getComponent<CharacterMotor>();
      if (!motor || !motor->IsAlive) continue;
      ThirdPersonCamera::tempPosition = e->transform().position() + platform::Vec3{0, 1, -0.3f};
      e->getComponent<CharacterHealth>()->Health = 0;
      e->sendMessage("OnDead");
    }
  }
  void flyUntilArrival() {
    for (int i = 0; i < 200 && shot->shot() == Slow_Motion_Eft::Shot::Flying; ++i)
      engine.step(0.02);
    ASSERT_NE(shot->shot(), Slow_Motion_Eft::Shot::Flying) << "the bullet arrives";
  }
  int cash() { return engine.prefs().getInt(prefkeys::Cash, 0); }
  long count(const std::string& line) {
    auto lines = debugLines();
    return std::count(lines.begin(), lines.end(), line);
  }

  bool withKillCamera = false;
  Slow_Motion_Eft* shot = nullptr;
  platform::Camera* mainCamera = nullptr;
};

TEST_F(KillShotTest, TheFirstShotFadesInTheSecondWaveAndOnlyTheLastOpensOnePaidDialog) {
  play({2, 1});
  killAll();
  ASSERT_TRUE(Slow_Motion_Eft::BulletActive);
  EXPECT_EQ(handler->Enemies, 0);
  GameObject* victim = shot->victim();
  ASSERT_NE(victim, nullptr);
  EXPECT_FALSE(mainCamera->enabled()) << "the view is the bullet's";
  EXPECT_FALSE(shot->MobilePanel->getComponent<platform::Canvas>()->enabled());
  EXPECT_FALSE(GlobalScripts::GameStarted) << "the countdown waits for the shot";
  engine.step(0.05);
  EXPECT_TRUE(player->getComponent<CharacterMotor>()->updatecalledonce) << "the scene froze";

  flyUntilArrival();
  EXPECT_FALSE(victim->getComponent<CharacterMotor>()->IsAlive);
  EXPECT_EQ(handler->Progress, 1) << "one arrival, one step";
  engine.step(0.05);
  EXPECT_TRUE(handler->fadingNow());
  EXPECT_FALSE(Slow_Motion_Eft::BulletActive) << "play is given back";
  EXPECT_TRUE(mainCamera->enabled());
  EXPECT_TRUE(GlobalScripts::GameStarted);
  EXPECT_TRUE(shot->MobilePanel->getComponent<platform::Canvas>()->enabled());
  EXPECT_FALSE(player->getComponent<CharacterMotor>()->updatecalledonce);
  run(7, 0.25);
  EXPECT_EQ(handler->Enemies, 1) << "the second wave came in under the overlay";
  EXPECT_FALSE(dialogs->successPanel->activeSelf()) << "not paid after the first wave";
  EXPECT_EQ(cash(), 0);

  killAll();
  flyUntilArrival();
  EXPECT_EQ(handler->Progress, 2);
  EXPECT_TRUE(shot->won());
  run(12, 0.25);
  EXPECT_TRUE(dialogs->successPanel->activeSelf());
  EXPECT_EQ(count("success3"), 1) << "one dialog";
  EXPECT_GE(cash(), 50);
  EXPECT_LE(cash(), 199) << "paid once";
}

// The readouts and the pause button step aside for the bullet and come back as they were: at
// once after a skip that leaves objectives, the readouts under the success dialog after the
// win; a panel hidden before stays so.
TEST_F(KillShotTest, TheHudStepsAsideForTheShotAndComesBackAsItWas) {
  play({1, 1});
  GameObject* hud = manager->Panels[0].get();
  ASSERT_TRUE(hud->activeSelf());
  GameObject& hint = object("Hint");
  hint.setActive(false);
  manager->Panels.push_back(&hint);

  GameObject* pause = dialogs->PauseBtn.get();
  ASSERT_TRUE(pause->activeSelf());

  killAll();
  EXPECT_FALSE(hud->activeSelf()) << "the bullet's flight shows no HUD";
  EXPECT_FALSE(pause->activeSelf());
  engine.step(0.05);
  shot->SkipShot();
  EXPECT_EQ(handler->Progress, 1);
  EXPECT_TRUE(hud->activeSelf()) << "the skip gives play back with the HUD";
  EXPECT_TRUE(pause->activeSelf());
  EXPECT_FALSE(hint.activeSelf());

  run(7, 0.25);
  ASSERT_EQ(handler->Enemies, 1);
  killAll();
  EXPECT_FALSE(hud->activeSelf());
  flyUntilArrival();
  ASSERT_TRUE(shot->won());
  run(4.5, 0.25);
  EXPECT_FALSE(hud->activeSelf()) << "the kill, not the readouts";
  run(1, 0.25);
  ASSERT_TRUE(dialogs->successPanel->activeSelf());
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_FALSE(hint.activeSelf());
  EXPECT_FALSE(pause->activeSelf()) << "no pause over the success dialog";
}

TEST_F(KillShotTest, TheBulletActsOnceForTheVictimAndPassesEveryoneElse) {
  play({2});
  GameObject* comrade = enemies()[0];
  comrade->getComponent<CharacterHealth>()->Health = 0;
  comrade->sendMessage("OnDead");
  EXPECT_FALSE(comrade->getComponent<CharacterMotor>()->IsAlive);
  killAll();
  GameObject* victim = shot->victim();
  ASSERT_NE(victim, nullptr);
  EXPECT_NE(victim, comrade);
  // The player at the spawn point and the comrade's body on the way are passed through.
  shot->Strike(player);
  shot->Strike(comrade);
  EXPECT_EQ(shot->shot(), Slow_Motion_Eft::Shot::Flying);
  EXPECT_EQ(handler->Progress, 0);
  shot->Strike(victim);
  shot->Strike(victim);
  EXPECT_EQ(handler->Progress, 1) << "once";
  EXPECT_TRUE(shot->won());
  EXPECT_FALSE(victim->getComponent<CharacterMotor>()->IsAlive);
  EXPECT_FALSE(shot->bullet()->getComponent<platform::MeshRenderer>()->enabled());
}

TEST_F(KillShotTest, ABulletWithNoAimOnTheVictimFliesToTheVictim) {
  play({1});
  GameObject* target = enemies()[0];
  target->getComponent<CharacterHealth>()->Health = 0;
  ThirdPersonCamera::tempPosition = {500, 0, 500};
  target->sendMessage("OnDead");
  auto* flight = shot->bullet()->getComponent<AS_rotation>();
  EXPECT_LT(platform::distance(flight->aimPoint(), target->transform().position()), 2);
  flyUntilArrival();
  EXPECT_FALSE(target->getComponent<CharacterMotor>()->IsAlive);
  EXPECT_TRUE(shot->won());
}

class KillShotSkipTest : public KillShotTest, public ::testing::WithParamInterface<bool> {};

// Skipped with a key, or turned off in the settings: the arrival's counts at once, and the
// success dialog 5 s later as after any arrival.
TEST_P(KillShotSkipTest, TheShotResolvesAtOnceWithTheSameDelays) {
  const bool off = GetParam();
  engine.prefs().setInt(prefkeys::KillCameraOff, off ? 1 : 0);
  play({1});
  killAll();
  if (off) {
    EXPECT_EQ(shot->bullet(), nullptr);
  } else {
    EXPECT_EQ(shot->shot(), Slow_Motion_Eft::Shot::Flying) << "the killing click is no skip";
    engine.step(0.05);
    EXPECT_EQ(shot->shot(), Slow_Motion_Eft::Shot::Flying);
    engine.input().setKey(platform::Key::Space, true);
    engine.step(0.05);
    engine.input().setKey(platform::Key::Space, false);
  }
  EXPECT_EQ(shot->shot(), Slow_Motion_Eft::Shot::Arrived);
  EXPECT_EQ(handler->Progress, 1);
  run(4.75, 0.25);
  EXPECT_FALSE(dialogs->successPanel->activeSelf());
  run(0.5, 0.25);
  EXPECT_TRUE(dialogs->successPanel->activeSelf());
}
INSTANTIATE_TEST_SUITE_P(SkippedOrOff, KillShotSkipTest, ::testing::Bool());

// The orbit keeps the victim's body in the middle of the picture, standing or fallen, rather than
// the feet it stood on.
TEST_F(KillShotTest, TheKillCameraKeepsTheBodyInTheMiddleAsItFalls) {
  withKillCamera = true;
  play({2});
  GameObject* victim = enemies()[0];
  victim->getComponent<CharacterHealth>()->Health = 0;
  victim->sendMessage("OnDead");
  platform::Transform& body = *victim->transform().find("Body");
  platform::Transform& cam = *victim->transform().find("RotateCam");
  auto onBody = [&] {
    return platform::dot(cam.forward(), platform::normalized(body.position() - cam.position()));
  };
  run(0.5, 0.05);
  EXPECT_GT(onBody(), 0.999f);
  body.setLocalPosition({1, 0.2f, 0.5f});  // lying on the ground
  run(0.5, 0.05);
  EXPECT_GT(onBody(), 0.999f);
}

TEST_F(KillShotTest, KillCamerasSlowTheGameButNeverUnderADialogAndGiveBackWhatTheyFound) {
  withKillCamera = true;
  play({3});
  GameObject* first = enemies()[0];
  first->getComponent<CharacterHealth>()->Health = 0;
  first->sendMessage("OnDead");
  engine.step(0.05);
  EXPECT_DOUBLE_EQ(engine.time().timeScale, 0.35);
  EXPECT_TRUE(RotateCam::rot_cam_on);
  EXPECT_FALSE(GlobalScripts::GameStarted);
  auto* cam = first->transform().find("RotateCam")->gameObject().getComponent<RotateCam>();
  EXPECT_FALSE(cam->gameObject().getComponent<platform::VignetteEffect>()->enabled())
      << "not the last kill";
  run(1.9 / 0.35 + 0.1, 0.05);
  EXPECT_FALSE(RotateCam::rot_cam_on) << "circling: the player can be hurt again";
  run(0.5, 0.05);
  EXPECT_DOUBLE_EQ(engine.time().timeScale, 1);
  EXPECT_TRUE(GlobalScripts::GameStarted);
  EXPECT_TRUE(mainCamera->enabled());

  // The second kill's camera ends behind the pause dialog: the scale stays the dialog's and the
  // countdown waits for the resume.
  GameObject* second = enemies()[1];
  second->getComponent<CharacterHealth>()->Health = 0;
  second->sendMessage("OnDead");
  engine.step(0.05);
  manager->OnTapPause();
  run(250, 0.25);  // 2.5 s of game time at the pause's 0.01
  EXPECT_DOUBLE_EQ(engine.time().timeScale, 0.01);
  EXPECT_FALSE(GlobalScripts::GameStarted);
  manager->OnTapResume();
  engine.step(0.05);
  EXPECT_TRUE(GlobalScripts::GameStarted);

  // The last kill: the bullet's arrival plays the kill camera with the vignette.
  killAll();
  GameObject* last = shot->victim();
  flyUntilArrival();
  ASSERT_NE(last, nullptr);
  auto* lastCam = last->transform().find("RotateCam");
  EXPECT_TRUE(lastCam->gameObject().activeSelf());
  EXPECT_TRUE(lastCam->gameObject().getComponent<platform::VignetteEffect>()->enabled());
}

}  // namespace
}  // namespace sniper::testing
