#include "platform/engine/pass_list.h"

#include <algorithm>

#include "platform/log/assert.h"
#include "platform/object/component.h"

namespace platform {

std::size_t PassList::place(const Component& c) const {
  auto it = std::lower_bound(
      items_.begin(), items_.end(), c.liveIndex_,
      [](const Component* item, std::size_t index) { return item->liveIndex_ < index; });
  return static_cast<std::size_t>(it - items_.begin());
}

void PassList::insert(Component& c) {
  const std::size_t at = place(c);
  if (at < items_.size() && items_[at] == &c) return;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), &c);
  if (at < next_) ++next_;
}

void PassList::erase(Component& c) {
  const std::size_t at = place(c);
  if (at >= items_.size() || items_[at] != &c) return;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
  if (at < next_) --next_;
}

bool PassList::contains(const Component& c) const {
  const std::size_t at = place(c);
  return at < items_.size() && items_[at] == &c;
}

void PassList::eraseLast() {
  SNIPER_ASSERT(next_ > 0, "a walk has visited a component before it removes it");
  --next_;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(next_));
}

}  // namespace platform
