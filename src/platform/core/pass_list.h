#pragma once
// The components one frame pass calls (FixedUpdate, Update or LateUpdate): those started, active
// and enabled whose type has the callback, in creation order, kept as components start, enable,
// disable and die, so that a pass walks only them instead of every component of the scene.
//
// A pass sees changes made during it as walking the whole list would: a component that joins later
// in creation order than the one being called is called in this pass, one that joins earlier waits
// for the next; one that leaves before its turn is not called.
#include <cstddef>
#include <vector>

namespace vh {

class Component;

class PassList {
 public:
  // Joins in creation order (by the component's place in the runtime's list); nothing if it is in.
  void Insert(Component& c);
  // Leaves; nothing if it is not in.
  void Remove(Component& c);
  [[nodiscard]] bool Contains(const Component& c) const;
  [[nodiscard]] std::size_t size() const { return items_.size(); }

  // Calls f(component) for each member in order, following joins and leaves made meanwhile.
  template <class F>
  void ForEach(F&& f) {
    running_ = true;
    for (cursor_ = 0; cursor_ < items_.size(); ++cursor_) f(*items_[cursor_]);
    running_ = false;
  }

 private:
  [[nodiscard]] std::size_t LowerBound(const Component& c) const;

  std::vector<Component*> items_;
  std::size_t cursor_ = 0;  // the member being called while running_ (may wrap below 0 on a leave)
  bool running_ = false;
};

}  // namespace vh
