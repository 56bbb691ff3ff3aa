/*
 * Keeps bool parameters in a flat list searched by name, with a counter of real changes, and
 * records controller and state as names.
 */
#include "platform/anim/animator.h"

namespace platform {

Animator::Animator() { bools_.reserve(kParameterRoom); }

void Animator::setBool(std::string_view name, bool value) {
  for (auto& [key, v] : bools_) {
    if (key != name) continue;
    // Writing an equal value leaves the count alone, so readers can keep what they hold.
    if (v != value) ++changes_;
    v = value;
    return;
  }
  bools_.emplace_back(std::string(name), value);
  ++changes_;
}

bool Animator::getBool(std::string_view name) const {
  for (const auto& [key, v] : bools_)
    if (key == name) return v;
  return false;
}

void Animator::setRuntimeAnimatorController(std::string name) {
  if (name == controller_) return;
  controller_ = std::move(name);
  state_.clear();
}

void Animator::play(std::string stateName) { state_ = std::move(stateName); }

}  // namespace platform
