#include "platform/core/object.h"

#include "platform/core/slots.h"

namespace vh {
namespace {

using Slot = detail::ObjectSlot;

// Process-wide table; slot 0 stays empty so that a zero handle is null.
struct ObjectTable {
  std::vector<Slot> slots{1};
  std::vector<std::uint32_t> free;

  Handle Add(Object* o) {
    std::uint32_t index = TakeSlot(slots, free);
    detail::g_objectSlots = slots.data();  // the table may have moved as it grew
    detail::g_objectSlotCount = static_cast<std::uint32_t>(slots.size());
    slots[index].object = o;
    return Handle{index, slots[index].generation};
  }
  void Remove(Handle h) {
    Slot& s = slots[h.index];
    s.object = nullptr;
    ++s.generation;
    free.push_back(h.index);
  }
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() : handle_(Table().Add(this)) {}
Object::~Object() { Table().Remove(handle_); }

void Object::ForEachLive(void (*visit)(Object&, void*), void* context) {
  auto& t = Table();
  for (std::size_t i = 1; i < t.slots.size(); ++i)  // visit may create objects: the table may grow
    if (Object* o = t.slots[i].object) visit(*o, context);
}

}  // namespace vh
