/*
 * Entries stay sorted by the number each component had when last numbered, so finding one is a
 * binary search. Removal only empties an entry, which keeps the indexes and the walk's cursor
 * valid until a later sweep closes the gaps.
 */
#include "platform/engine/pass_list.h"

#include <algorithm>

#include "platform/log/assert.h"
#include "platform/object/component.h"

namespace platform {

std::size_t PassList::place(const Component& c) const {
  auto it = std::lower_bound(items_.begin(), items_.end(), c.liveIndex_,
                             [](const Entry& e, std::size_t index) { return e.order < index; });
  return static_cast<std::size_t>(it - items_.begin());
}

void PassList::insert(Component& c) {
  const std::size_t at = place(c);
  if (at < items_.size() && items_[at].order == c.liveIndex_) {
    // Its own hole, or itself: the place in the walk is the same either way.
    if (!items_[at].item) {
      items_[at].item = &c;
      --holes_;
    }
    return;
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Entry{c.liveIndex_, &c});
  // An entry placed before the cursor pushes the later ones up by one, so the cursor follows: with
  // next_ at 3, an insert at 1 makes it 4, and no component is visited twice.
  if (at < next_) ++next_;
}

void PassList::erase(Component& c) {
  const std::size_t at = place(c);
  if (at >= items_.size() || items_[at].item != &c) return;
  items_[at].item = nullptr;
  ++holes_;
}

bool PassList::contains(const Component& c) const {
  const std::size_t at = place(c);
  return at < items_.size() && items_[at].item == &c;
}

void PassList::begin() {
  sweep();
  next_ = 0;
}

void PassList::eraseLast() {
  PLATFORM_ASSERT(next_ > 0 && items_[next_ - 1].item,
                  "a walk has visited a component before it removes it");
  items_[next_ - 1].item = nullptr;
  ++holes_;
}

void PassList::renumber() {
  // Holes must go first, since the loop reads the component behind each entry.
  sweep();
  for (Entry& e : items_) e.order = e.item->liveIndex_;
}

void PassList::sweep() {
  if (holes_ == 0) return;
  std::erase_if(items_, [](const Entry& e) { return e.item == nullptr; });
  holes_ = 0;
  next_ = 0;
}

}  // namespace platform
