#pragma once
// A held subscription. `Connect` on a multicast list (Event<Args...>, the plugin's EventManager)
// returns one; the subscriber keeps it as a member, and the listener is off the list once the
// connection is disconnected, reassigned or destroyed, so each (event, handler) pair is written once.
// Moving a connection moves the one subscription (the moved-from object holds none). The list may
// go first (an SDK torn down before its subscribers): the state is shared, so a connection that
// outlives its list disconnects nothing and touches nothing freed.
#include <memory>
#include <utility>
#include <vector>

namespace vh {

class Connection {
 public:
  // Shared by the list's slot and the connection; the slot reads `connected` at every raise.
  struct State {
    bool connected = true;
  };

  Connection() = default;
  explicit Connection(std::shared_ptr<State> state) : state_(std::move(state)) {}
  Connection(Connection&& o) noexcept : state_(std::move(o.state_)) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      state_ = std::move(o.state_);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  // Takes the listener off its list (a raise under way does not call it after this).
  void Disconnect() {
    if (state_) state_->connected = false;
    state_.reset();
  }
  [[nodiscard]] bool connected() const { return state_ && state_->connected; }
  explicit operator bool() const { return connected(); }

 private:
  std::shared_ptr<State> state_;
};

// Several connections held together (a group of handlers subscribed and dropped as one).
class Connections {
 public:
  template <class... C>
  void Hold(C&&... c) {
    (list_.push_back(std::forward<C>(c)), ...);
  }
  void Clear() { list_.clear(); }
  [[nodiscard]] bool empty() const { return list_.empty(); }
  // Holds connections and every one is still connected.
  [[nodiscard]] bool connected() const {
    if (list_.empty()) return false;
    for (const Connection& c : list_)
      if (!c.connected()) return false;
    return true;
  }

 private:
  std::vector<Connection> list_;
};

}  // namespace vh
