/*
 * Queues the end of the intro on start and moves the camera one dummy further on each SwitchDummy
 * call. EndIt hands over to the objective handler and the gameplay manager through their static
 * instances, so both must exist by then. The camera walk keeps its place in index, which only
 * grows.
 */
#include "core/level_intro.h"

#include "core/game_manager_qv38.h"
#include "core/smooth_follow.h"
#include "levels/objective_handler.h"
#include "platform/object/game_object.h"
#include "platform/render/camera.h"
#include "platform/scene/registry.h"

namespace sniper {

void LevelIntro::onStart() {
  invoke("EndIt", 0, [this] { EndIt(); });
}

void LevelIntro::EndIt() {
  // The objective is set up before play starts, and the intro switches its own object off last.
  ObjectiveHandler::instance->InitObjeiveMech();
  GameManager_QV38::instance->StartPlay();
  gameObject().setActive(false);
}

void LevelIntro::SwitchDummy() {
  // With two dummies, the third call finds index at 2 and returns.
  if (index >= static_cast<int>(CamDummies.size())) return;
  platform::GameObject& dummy = *CamDummies[static_cast<std::size_t>(index)].CamDummy;
  CamScript->target = &dummy;
  // The rotation jumps here; the position is left to CamScript, which eases toward the new target.
  if (DontRotate) Cam->transform().setRotation(dummy.transform().rotation());
  dummy.setActive(true);
  ++index;
}

void registerLevelIntroComponents(platform::Registry& reg) {
  reg.record<CamDummyEntry>("CamDummyEntry")
      .field("CamDummy", &CamDummyEntry::CamDummy)
      .field("delay", &CamDummyEntry::delay);
  reg.component<LevelIntro>("LevelIntro")
      .field("Cam", &LevelIntro::Cam)
      .field("CamScript", &LevelIntro::CamScript)
      .field("CamDummies", &LevelIntro::CamDummies)
      .field("DontRotate", &LevelIntro::DontRotate)
      .op("EndIt", &LevelIntro::EndIt)
      .op("SwitchDummy", &LevelIntro::SwitchDummy)
      .check([](const LevelIntro& l, platform::CheckReport& r) {
        // An empty list needs no CamScript, because SwitchDummy returns before using it.
        if (!l.CamDummies.empty() && !l.CamScript)
          r.problem("CamScript", "must be set: SwitchDummy retargets it");
        if (l.DontRotate && !l.Cam) r.problem("Cam", "must be set when DontRotate is on");
        for (std::size_t i = 0; i < l.CamDummies.size(); ++i)
          if (!l.CamDummies[i].CamDummy)
            r.problem("CamDummies", "entry " + std::to_string(i) + " has no CamDummy");
      });
}

}  // namespace sniper
