// A component of one object, looked up once and kept for scripts that ask for it every frame.
#pragma once

#include "platform/object/game_object.h"
#include "platform/object/ref.h"

namespace platform {

// Gives what owner.getComponent<T>() gives, without the search while the answer holds: an
// object's components keep their order and new ones go last, so the first match stays the
// first until it is destroyed. Then, when the owner asked for changes, and while there is no
// match, get() searches again.
template <class T>
class ComponentCache {
 public:
  T* get(const GameObject& owner) {
    T* kept = kept_.get();
    if (kept && owner_ == &owner && !kept->isDestroyed()) return kept;
    owner_ = &owner;
    kept = owner.getComponent<T>();
    kept_ = kept;
    return kept;
  }

 private:
  Ref<T> kept_;
  const GameObject* owner_ = nullptr;
};

}  // namespace platform
