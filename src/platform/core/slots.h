#pragma once
// Slot reuse for the runtime's tables (objects, routines, tweens, physics entries): a freed index is
// taken again before the table grows, so handles stay small and steady state allocates nothing.
#include <cstdint>
#include <vector>

namespace vh {

template <class Table>
std::uint32_t TakeSlot(Table& items, std::vector<std::uint32_t>& freeSlots) {
  if (!freeSlots.empty()) {
    std::uint32_t index = freeSlots.back();
    freeSlots.pop_back();
    return index;
  }
  items.emplace_back();
  return static_cast<std::uint32_t>(items.size() - 1);
}

}  // namespace vh
