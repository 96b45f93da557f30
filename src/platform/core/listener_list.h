#pragma once
// The one removal rule of every multicast list (EventList, FloatEventList, Event<Args...>, the
// plugin's EventManager): a raise calls the listeners as they were when it began, so one added
// during the raise waits for the next one, and one removed during the raise is not called after its
// removal. Removal only marks a slot; the slots are compacted once no raise of the list is running.
// Slots live in a deque, so a listener added during a raise moves none of the others: each is
// called in place, without a copy, and a raise allocates nothing. A listener added by `Connect` is
// held by the Connection it returns and counts as removed once that connection lets go.
#include <cstddef>
#include <deque>
#include <memory>
#include <utility>

#include "platform/core/connection.h"

namespace vh {

template <class T>
class ListenerList {
 public:
  ListenerList() = default;
  // A list is one set of subscriptions: copying it would let the copy's end disconnect the
  // original's connections.
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;
  // The connections still held read as disconnected once their list is gone.
  ~ListenerList() {
    for (auto& s : slots_)
      if (s.held) s.held->connected = false;
  }

  void Add(T value) { slots_.push_back(Slot{std::move(value), true, nullptr}); }
  [[nodiscard]] Connection Connect(T value) {
    Compact();  // the slots of connections let go since the last raise
    auto state = std::make_shared<Connection::State>();
    slots_.push_back(Slot{std::move(value), true, state});
    return Connection(std::move(state));
  }

  // Marks the first (or, from the back, the last) live listener that `match` accepts as removed;
  // returns whether there was one.
  template <class Match>
  bool RemoveFirst(Match match) {
    for (auto& s : slots_)
      if (Live(s) && match(s.value)) return Kill(s);
    return false;
  }
  template <class Match>
  bool RemoveLast(Match match) {
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
      if (Live(*it) && match(it->value)) return Kill(*it);
    return false;
  }
  template <class Match>
  void RemoveAll(Match match) {
    for (auto& s : slots_)
      if (Live(s) && match(s.value)) Mark(s);
    Compact();
  }
  void Clear() {
    for (auto& s : slots_) Mark(s);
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
      if (Live(s) && !call(s.value)) Mark(s);
    }
  }

  // Visits the live listeners (for counts and look-ups).
  template <class Visit>
  void ForEachLive(Visit visit) const {
    for (const auto& s : slots_)
      if (Live(s)) visit(s.value);
  }
  // Drops the listeners `gone` accepts (disconnected receivers), once no raise is running.
  template <class Gone>
  void DropIf(Gone gone) {
    for (auto& s : slots_)
      if (Live(s) && gone(s.value)) Mark(s);
    Compact();
  }
  [[nodiscard]] std::size_t size() const {
    std::size_t n = 0;
    for (const auto& s : slots_) n += Live(s);
    return n;
  }
  [[nodiscard]] bool empty() const { return size() == 0; }
  [[nodiscard]] bool raising() const { return depth_ > 0; }

 private:
  struct Slot {
    T value;
    bool alive;
    std::shared_ptr<Connection::State> held;  // null: added without a connection
  };
  static bool Live(const Slot& s) { return s.alive && (!s.held || s.held->connected); }
  // A listener removed by the list: its connection, if any, reads as disconnected too.
  static void Mark(Slot& s) {
    s.alive = false;
    if (s.held) s.held->connected = false;
  }
  bool Kill(Slot& s) {
    Mark(s);
    Compact();
    return true;
  }
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(slots_, [](const Slot& s) { return !Live(s); });
  }
  std::deque<Slot> slots_;
  int depth_ = 0;
};

}  // namespace vh
