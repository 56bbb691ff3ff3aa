// The components one pass of the frame visits, in the order they were brought to life.
//
// A pass walks its list with a cursor that insertions and removals made by the hooks it calls
// keep in step with, so that a pass changed under its feet visits exactly what a walk over
// every component checking its flags at each step would: a component joining behind the cursor
// waits for the next pass, one joining ahead of it is reached in this one, and one leaving is
// not visited again.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

class Component;

class PassList {
 public:
  // Adds `c` at its place in the order (nothing when it is there already).
  void insert(Component& c);
  void erase(Component& c);
  bool contains(const Component& c) const;

  // Walking: begin(), then next() until it gives nullptr.
  void begin() { next_ = 0; }
  Component* next() { return next_ < items_.size() ? items_[next_++] : nullptr; }
  // Removes the component next() gave last.
  void eraseLast();

  // Drops the components for which `gone` is true, keeping the order of the rest.
  template <class F>
  void eraseIf(F gone) {
    std::erase_if(items_, gone);
    next_ = 0;
  }

  std::size_t size() const { return items_.size(); }

 private:
  std::size_t place(const Component& c) const;

  std::vector<Component*> items_;
  std::size_t next_ = 0;  // the next item the walk visits
};

}  // namespace platform
