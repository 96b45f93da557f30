#include "platform/core/pass_list.h"

#include <algorithm>

#include "platform/core/component.h"

namespace vh {

std::size_t PassList::LowerBound(const Component& c) const {
  auto it = std::lower_bound(items_.begin(), items_.end(), &c,
                             [](const Component* a, const Component* b) { return a->listIndex_ < b->listIndex_; });
  return static_cast<std::size_t>(it - items_.begin());
}

bool PassList::Contains(const Component& c) const {
  std::size_t i = LowerBound(c);
  return i < items_.size() && items_[i] == &c;
}

void PassList::Insert(Component& c) {
  std::size_t i = LowerBound(c);
  if (i < items_.size() && items_[i] == &c) return;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), &c);
  // Joined before the one being called: the cursor moves with it, so the joiner waits a pass.
  if (running_ && i <= cursor_) ++cursor_;
}

void PassList::Remove(Component& c) {
  std::size_t i = LowerBound(c);
  if (i >= items_.size() || items_[i] != &c) return;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  // Left at or before the one being called: the next one keeps its turn. Unsigned wrap is meant:
  // leaving at index 0 while calling it takes the cursor below 0, and the loop's step brings it back.
  if (running_ && i <= cursor_) --cursor_;
}

}  // namespace vh
