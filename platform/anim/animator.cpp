#include "platform/anim/animator.h"

namespace platform {

void Animator::setBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end()) bools_.emplace(std::string(name), value);
  else it->second = value;
}

bool Animator::getBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::setRuntimeAnimatorController(std::string name) {
  if (name == controller_) return;
  controller_ = std::move(name);
  state_.clear();
}

void Animator::play(std::string stateName) { state_ = std::move(stateName); }

}  // namespace platform
