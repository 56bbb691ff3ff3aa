/*
 * Steps a camera through a list of viewpoints on a repeating timer and ends the sequence when a
 * civilian enters the trigger. The timer and the camera meet only in pos_no: ChangePos advances
 * it, and onUpdate copies the pose of the viewpoint it points to. The trigger path is separate and
 * can end the sequence before the last viewpoint is reached.
 */
#include "combat/cut_scen_changing.h"

#include "core/game_manager_qv38.h"
#include "levels/entry_check.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/nav/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/registry.h"

namespace sniper {

platform::Ref<Cut_scen_changing> Cut_scen_changing::instance;

namespace {

constexpr double kChangeInterval = 5;

}  // namespace

void Cut_scen_changing::onStart() {
  instance = this;
  // Replaces a pos_no set in the scene, so the sequence begins at the first viewpoint.
  pos_no = 0;
  invokeRepeating(ChangePosCall, Delay, kChangeInterval, [this] { ChangePos(); });
}

void Cut_scen_changing::onUpdate() {
  if (!CutSceneCam || pos_no < 0 || static_cast<std::size_t>(pos_no) >= CameraPositons.size())
    return;
  const platform::Ref<platform::GameObject>& view =
      CameraPositons[static_cast<std::size_t>(pos_no)];
  // An empty slot leaves the camera at its previous pose until the next change.
  if (!view) return;
  CutSceneCam->transform().setPositionAndRotation(view->transform().position(),
                                                  view->transform().rotation());
}

void Cut_scen_changing::ChangePos() {
  // The cast to int makes an empty list compare against -1 instead of a huge unsigned number. With
  // four viewpoints and a Delay of 3, the changes come at 3, 8 and 13 s, and the call at 18 s
  // finds pos_no at 3 and cancels the timer.
  if (pos_no >= static_cast<int>(CameraPositons.size()) - 1) {
    cancelInvoke(ChangePosCall);
    return;
  }
  if (Empty_panel) Empty_panel->setActive(true);
  ++pos_no;
}

void Cut_scen_changing::onTriggerEnter(platform::Collider& other) {
  engine().log().debug("Colleded");
  platform::GameObject& civilian = other.gameObject();
  if (!civilian.compareTag("Civilian")) return;
  if (auto* walker = civilian.getComponentInParent<platform::PathFollower>()) walker->stop();
  if (auto* animator = civilian.getComponentInChildren<platform::Animator>(true))
    animator->setBool("Shoot", true);
  // The cut-scene object is switched off before StartGame, so the mission does not begin with it
  // still active.
  gameObject().setActive(false);
  if (GameManager_QV38::instance) GameManager_QV38::instance->StartGame();
  else reportProblem(*this, "there is no GameManager_QV38 to start the mission");
}

void registerCutScenChangingComponents(platform::Registry& reg) {
  reg.component<Cut_scen_changing>("Cut_scen_changing")
      .field("CutSceneCam", &Cut_scen_changing::CutSceneCam)
      .field("CameraPositons", &Cut_scen_changing::CameraPositons)
      .field("Empty_panel", &Cut_scen_changing::Empty_panel)
      .field("Delay", &Cut_scen_changing::Delay)
      .field("pos_no", &Cut_scen_changing::pos_no)
      .op("ChangePos", &Cut_scen_changing::ChangePos)
      .check([](const Cut_scen_changing& c, platform::CheckReport& r) {
        if (!(c.Delay >= 0)) r.problem("Delay", "must be 0 or more seconds");
      });
}

}  // namespace sniper
