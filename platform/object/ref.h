// Checked references to scene objects and components.
//
// Objects and components are owned by the engine and removed at the end of the frame in which
// they are destroyed. Anything that keeps a reference across frames holds a Ref, which reads as
// empty once its target is gone instead of dangling.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace platform {

class Engine;

// Shared between an engine object and every Ref to it; `alive` drops when the object is freed.
struct LifeToken {
  bool alive = true;
};

// Thrown when code reaches through an empty or dead Ref. The engine catches it around every
// component callback, logs it with the component and object, and goes on with the frame.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void throwMissingReference(const char* typeName);

// A fresh token, from blocks kept for tokens alone: a scene makes thousands of objects and
// components at once, and each token would otherwise be an allocation of its own.
std::shared_ptr<LifeToken> makeLifeToken();

// Base of everything a Ref can point at.
class EngineObject {
 public:
  EngineObject() = default;
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject() { markGone(); }

  // Made on the first call: most components are never the target of a Ref, and an object
  // that no Ref has seen has no one to tell that it is gone.
  const std::shared_ptr<LifeToken>& lifeToken() const {
    if (!life_) life_ = makeLifeToken();
    return life_;
  }

 private:
  friend class Engine;
  // What freeing the object tells its Refs, for an object whose memory the process's exit
  // takes back instead (see EngineOptions::endsWithProcess).
  void markGone() {
    if (life_) life_->alive = false;
  }

  mutable std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = target->lifeToken();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { *this = Ref(); }

 private:
  T* checked() const {
    T* p = get();
    if (!p) throwMissingReference(typeid(T).name());
    return p;
  }

  std::shared_ptr<LifeToken> life_;
  T* ptr_ = nullptr;
};

}  // namespace platform
