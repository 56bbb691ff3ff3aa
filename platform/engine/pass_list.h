// The components one pass of the frame visits, in the order they were brought to life.
//
// A pass walks its list with a cursor that insertions and removals made by the hooks it calls
// keep in step with, so that a pass changed under its feet visits exactly what a walk over
// every component checking its flags at each step would: a component joining behind the cursor
// waits for the next pass, one joining ahead of it is reached in this one, and one leaving is
// not visited again.
//
// A removal leaves a hole that keeps its place in the order and is swept out at the start of
// the next walk, so that tearing down a whole scene costs one search per component rather than
// moving every later entry each time.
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
  void begin();
  Component* next() {
    while (next_ < items_.size()) {
      Component* c = items_[next_++].item;
      if (c) return c;
    }
    return nullptr;
  }
  // Removes the component next() gave last.
  void eraseLast();

  // Drops the components for which `gone` is true, keeping the order of the rest.
  template <class F>
  void eraseIf(F gone) {
    for (Entry& e : items_)
      if (e.item && gone(static_cast<const Component*>(e.item))) {
        e.item = nullptr;
        ++holes_;
      }
    sweep();
  }

  // The engine renumbered the order (without changing it): take the new numbers.
  void renumber();

  std::size_t size() const { return items_.size() - holes_; }

 private:
  struct Entry {
    std::size_t order;  // the component's place in the engine's order when it was last numbered
    Component* item;    // nullptr once removed
  };

  std::size_t place(const Component& c) const;
  void sweep();

  std::vector<Entry> items_;
  std::size_t holes_ = 0;
  std::size_t next_ = 0;  // the next item the walk visits
};

}  // namespace platform
