#include "character/character_pose.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

namespace {

void bend(platform::Transform* limb, float x, float z = 0) {
  if (limb) limb->setLocalEulerAngles({x, 0, z});
}

}  // namespace

void CharacterPose::onStart() {
  animator_ = gameObject().getComponent<platform::Animator>();
  figure_ = transform().find("Figure");
  if (!figure_) return;
  armL_ = figure_->find("Arm L");
  armR_ = figure_->find("Arm R");
  legL_ = figure_->find("Leg L");
  legR_ = figure_->find("Leg R");
}

void CharacterPose::onLateUpdate() {
  if (!animator_ || !animator_->isActiveAndEnabled() || !figure_) return;
  auto dt = static_cast<float>(engine().time().deltaTime);
  const platform::Animator& a = *animator_;
  bool dead = a.getBool("Dead") || a.getBool("Died");
  fall_ = std::clamp(fall_ + (dead ? dt : -dt) / std::max(FallSeconds, 0.01f), 0.0f, 1.0f);
  float crouch = a.getBool("Crouch") ? 0.35f : 0;
  // Lying down: the figure tips backwards about its feet.
  figure_->setLocalEulerAngles({-90 * fall_, 0, 0});
  figure_->setLocalPosition({0, -crouch * (1 - fall_), 0});
  if (fall_ > 0) {
    bend(armL_, -160 * fall_, -20);
    bend(armR_, -160 * fall_, 20);
    bend(legL_, 0);
    bend(legR_, 0);
    return;
  }
  float swing = 0;
  if (a.getBool("Walk")) {
    phase_ += dt * StepRate * 6.2832f;
    swing = std::sin(phase_) * 30;
  }
  bend(legL_, swing - crouch * 120);
  bend(legR_, -swing - crouch * 120);
  if (a.getBool("Carry")) {
    bend(armL_, -170);
    bend(armR_, -170);
  } else if (a.getBool("Aim")) {
    float kick = a.getBool("Shoot") ? 12 : 0;
    bend(armL_, -80 + kick, 25);
    bend(armR_, -85 + kick, -10);
  } else {
    bend(armL_, -swing, -4);
    bend(armR_, swing, 4);
  }
}

void registerCharacterPoseComponents(platform::Registry& reg) {
  reg.component<CharacterPose>("CharacterPose")
      .field("StepRate", &CharacterPose::StepRate)
      .field("FallSeconds", &CharacterPose::FallSeconds);
}

}  // namespace sniper
