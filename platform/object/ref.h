// Checked references to scene objects and components.
//
// Objects and components are owned by the engine and removed at the end of the frame in which
// they are destroyed. Anything that keeps a reference across frames holds a Ref, which reads as
// empty once its target is gone instead of dangling.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/object/block_pool.h"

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

// A fresh token, from the engine's pool of small blocks (block_pool.h).
std::shared_ptr<LifeToken> makeLifeToken();

// Base of everything a Ref can point at.
class EngineObject {
 public:
  EngineObject() = default;
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject() { markGone(); }

  // Objects and components live in the engine's pool of small blocks (block_pool.h). The size
  // given back is that of the whole object, whatever its type, since the destructor is virtual.
  static void* operator new(std::size_t size) { return takeBlock(size); }
  static void operator delete(void* p, std::size_t size) { giveBlock(p, size); }
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  // The heap's unsized forms: not every compiler declares the sized ones by default.
  static void operator delete(void* p, std::size_t size, std::align_val_t align) {
    (void)size;
    ::operator delete(p, align);
  }

  // Made on the first call: most components are never the target of a Ref, and an object
  // that no Ref has seen has no one to tell that it is gone. That first call writes the object,
  // so Refs to engine objects are made on the engine's thread only, as everything that touches
  // the scene is.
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
