#pragma once
// The one removal rule of every multicast list (EventList, FloatEventList, Event<Args...>, the
// plugin's EventManager): a raise calls the listeners as they were when it began, so one added
// during the raise waits for the next one, and one removed during the raise is not called after its
// removal. Removal only marks a slot; the slots are compacted once no raise of the list is running.
// Slots live in a deque, so a listener added during a raise moves none of the others: each is
// called in place, without a copy, and a raise allocates nothing.
#include <cstddef>
#include <deque>
#include <utility>

namespace vh {

template <class T>
class ListenerList {
 public:
  void Add(T value) { slots_.push_back(Slot{std::move(value), true}); }

  // Marks the first (or, from the back, the last) live listener that `match` accepts as removed;
  // returns whether there was one.
  template <class Match>
  bool RemoveFirst(Match match) {
    for (auto& s : slots_)
      if (s.alive && match(s.value)) return Kill(s);
    return false;
  }
  template <class Match>
  bool RemoveLast(Match match) {
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
      if (it->alive && match(it->value)) return Kill(*it);
    return false;
  }
  template <class Match>
  void RemoveAll(Match match) {
    for (auto& s : slots_)
      if (s.alive && match(s.value)) s.alive = false;
    Compact();
  }
  void Clear() {
    for (auto& s : slots_) s.alive = false;
    Compact();
  }

  // The raise: `call(value)` for each listener live now, in order. A call that returns false
  // removes its listener (a receiver that is gone). A throw ends the raise and reaches the caller.
  template <class Call>
  void Raise(Call&& call) {
    const std::size_t n = slots_.size();
    ++depth_;
    struct Leave {
      ListenerList* list;
      ~Leave() {
        --list->depth_;
        list->Compact();
      }
    } leave{this};
    for (std::size_t i = 0; i < n && i < slots_.size(); ++i) {
      Slot& s = slots_[i];
      if (s.alive && !call(s.value)) s.alive = false;
    }
  }

  // Visits the live listeners (for counts and look-ups).
  template <class Visit>
  void ForEachLive(Visit visit) const {
    for (const auto& s : slots_)
      if (s.alive) visit(s.value);
  }
  // Drops the listeners `gone` accepts (disconnected receivers), once no raise is running.
  template <class Gone>
  void DropIf(Gone gone) {
    for (auto& s : slots_)
      if (s.alive && gone(s.value)) s.alive = false;
    Compact();
  }
  [[nodiscard]] std::size_t size() const {
    std::size_t n = 0;
    for (const auto& s : slots_) n += s.alive;
    return n;
  }
  [[nodiscard]] bool empty() const { return size() == 0; }
  [[nodiscard]] bool raising() const { return depth_ > 0; }

 private:
  struct Slot {
    T value;
    bool alive;
  };
  bool Kill(Slot& s) {
    s.alive = false;
    Compact();
    return true;
  }
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(slots_, [](const Slot& s) { return !s.alive; });
  }
  std::deque<Slot> slots_;
  int depth_ = 0;
};

}  // namespace vh
