#include "platform/anim/animator.h"

namespace platform {

AnimatorParameter& Animator::slot(std::string_view name, AnimatorParameterType type) {
  auto it = params_.find(name);
  if (it == params_.end()) it = params_.emplace(std::string(name), AnimatorParameter{}).first;
  it->second.type = type;
  return it->second;
}

const AnimatorParameter* Animator::lookup(std::string_view name) const {
  auto it = params_.find(name);
  return it == params_.end() ? nullptr : &it->second;
}

void Animator::setBool(std::string_view name, bool value) {
  slot(name, AnimatorParameterType::Bool).boolValue = value;
}
bool Animator::getBool(std::string_view name) const {
  const AnimatorParameter* p = lookup(name);
  return p && p->type == AnimatorParameterType::Bool && p->boolValue;
}
void Animator::setFloat(std::string_view name, float value) {
  slot(name, AnimatorParameterType::Float).floatValue = value;
}
float Animator::getFloat(std::string_view name) const {
  const AnimatorParameter* p = lookup(name);
  return p && p->type == AnimatorParameterType::Float ? p->floatValue : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
  slot(name, AnimatorParameterType::Int).intValue = value;
}
int Animator::getInteger(std::string_view name) const {
  const AnimatorParameter* p = lookup(name);
  return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}
void Animator::setTrigger(std::string_view name) {
  slot(name, AnimatorParameterType::Trigger).boolValue = true;
}
void Animator::resetTrigger(std::string_view name) {
  slot(name, AnimatorParameterType::Trigger).boolValue = false;
}
bool Animator::isTriggerSet(std::string_view name) const {
  const AnimatorParameter* p = lookup(name);
  return p && p->type == AnimatorParameterType::Trigger && p->boolValue;
}
bool Animator::consumeTrigger(std::string_view name) {
  auto it = params_.find(name);
  if (it == params_.end() || it->second.type != AnimatorParameterType::Trigger) return false;
  bool was = it->second.boolValue;
  it->second.boolValue = false;
  return was;
}
bool Animator::hasParameter(std::string_view name) const { return lookup(name) != nullptr; }

void Animator::setRuntimeAnimatorController(std::string name) {
  if (name == controller_) return;
  controller_ = std::move(name);
  state_.clear();
}

void Animator::play(std::string stateName) {
  state_ = std::move(stateName);
  ++plays_;
}

}  // namespace platform
