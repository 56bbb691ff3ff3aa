// The transforms that changed since the physics world last looked at them, so that it
// re-derives the shapes of the colliders that moved and leaves the rest of the level alone.
//
// A transform joins the list on its first change after it was last taken, and leaves it when
// it is taken or its object is freed. Nothing is recorded while nobody listens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Transform;

class TransformChanges {
 public:
  static constexpr std::uint32_t kNotListed = 0xffffffffu;

  bool listening() const { return listening_; }
  // Stopping forgets every recorded change.
  void listen(bool on);

  // Called by Transform on its first change since it was last taken.
  void add(Transform& t);
  // Called when the transform's object is freed.
  void remove(Transform& t);
  // Keeps room for this many transforms listed at once. The engine calls it as it makes
  // objects, so that a frame that moves more of them than any frame before stays off the heap.
  void roomFor(std::size_t transforms);

  bool empty() const { return changed_.empty(); }
  // Calls fn(Transform&) for each changed transform in the order they changed and empties the
  // list; changes made by fn are recorded again for the next call.
  template <class F>
  void take(F&& fn) {
    taking_.swap(changed_);
    for (Transform* t : taking_)
      if (t) {
        unlist(*t);
        fn(*t);
      }
    taking_.clear();
  }

 private:
  static void unlist(Transform& t);

  bool listening_ = false;
  std::vector<Transform*> changed_;
  std::vector<Transform*> taking_;
};

}  // namespace platform
