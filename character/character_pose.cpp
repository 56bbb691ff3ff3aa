/*
 * Turns the animator's bools into limb angles in the late frame step. onLateUpdate refreshes the
 * cues, moves the fall fraction, then sends angles to the limbs through bend; while the figure is
 * at all fallen, the walk, carry and aim poses are skipped. It needs an animator on the same
 * object, found in onStart.
 */
#include "character/character_pose.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

void CharacterPose::bend(Limb& limb, platform::Vec3 degrees) {
  if (!limb.transform) return;
  if (limb.posed && degrees == limb.degrees && limb.transform->localRotation() == limb.rotation)
    return;
  limb.transform->setLocalEulerAngles(degrees);
  limb.degrees = degrees;
  // Read back after setting, so the exact comparison above notices when something else has turned
  // the limb.
  limb.rotation = limb.transform->localRotation();
  limb.posed = true;
}

void CharacterPose::onStart() {
  animator_ = gameObject().getComponent<platform::Animator>();
  figure_.transform = transform().find("Figure");
  if (!figure_.transform) return;
  armL_.transform = figure_.transform->find("Arm L");
  armR_.transform = figure_.transform->find("Arm R");
  legL_.transform = figure_.transform->find("Leg L");
  legR_.transform = figure_.transform->find("Leg R");
}

void CharacterPose::readCues() {
  if (animator_->changeCount() == cuesSeen_) return;
  const platform::Animator& a = *animator_;
  cues_.dead = a.getBool("Dead") || a.getBool("Died");
  cues_.crouch = a.getBool("Crouch");
  cues_.walk = a.getBool("Walk");
  cues_.carry = a.getBool("Carry");
  cues_.aim = a.getBool("Aim");
  cues_.shoot = a.getBool("Shoot");
  cuesSeen_ = a.changeCount();
}

void CharacterPose::onLateUpdate() {
  if (!animator_ || !animator_->isActiveAndEnabled() || !figure_.transform) return;
  auto dt = static_cast<float>(engine().time().deltaTime);
  readCues();
  // Runs from 0 upright to 1 flat: at FallSeconds 0.6, a frame of 0.06 adds 0.1. Clearing the dead
  // cue raises the figure at the same rate, and the 0.01 floor prevents division by zero.
  fall_ = std::clamp(fall_ + (cues_.dead ? dt : -dt) / std::max(FallSeconds, 0.01f), 0.0f, 1.0f);
  float crouch = cues_.crouch ? 0.35f : 0;
  // Lying down: the figure tips backwards about its feet.
  bend(figure_, {-90 * fall_, 0, 0});
  figure_.transform->setLocalPosition({0, -crouch * (1 - fall_), 0});
  if (fall_ > 0) {
    bend(armL_, {-160 * fall_, 0, -20});
    bend(armR_, {-160 * fall_, 0, 20});
    bend(legL_, {0, 0, 0});
    bend(legR_, {0, 0, 0});
    return;
  }
  float swing = 0;
  if (cues_.walk) {
    phase_ += dt * StepRate * 6.2832f;
    swing = std::sin(phase_) * 30;
  }
  // Crouching shifts both legs by -42 degrees (0.35 * 120), while walking swings them up to 30 in
  // opposite directions.
  bend(legL_, {swing - crouch * 120, 0, 0});
  bend(legR_, {-swing - crouch * 120, 0, 0});
  if (cues_.carry) {
    bend(armL_, {-170, 0, 0});
    bend(armR_, {-170, 0, 0});
  } else if (cues_.aim) {
    float kick = cues_.shoot ? 12 : 0;
    bend(armL_, {-80 + kick, 0, 25});
    bend(armR_, {-85 + kick, 0, -10});
  } else {
    bend(armL_, {-swing, 0, -4});
    bend(armR_, {swing, 0, 4});
  }
}

void registerCharacterPoseComponents(platform::Registry& reg) {
  reg.component<CharacterPose>("CharacterPose")
      .field("StepRate", &CharacterPose::StepRate)
      .field("FallSeconds", &CharacterPose::FallSeconds);
}

}  // namespace sniper
