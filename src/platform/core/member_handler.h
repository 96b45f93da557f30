#pragma once
// A handler made of a receiver and one of its member functions, the identity both code-level event
// mechanisms use (Event<Args...> here and the plugin's EventManager): two handlers built separately
// from the same receiver and method are the same handler, so removing one built anew works.
//
// A receiver that is a scene object (a component) is also held by its generation-checked handle: once
// it is destroyed the handler reads as disconnected and is never called, even if the subscriber
// forgot to remove it, and a new object that happens to reuse the address is a different receiver.
#include <array>
#include <cstring>
#include <type_traits>

#include "platform/core/object.h"

namespace vh {

template <class... Args>
class MemberHandler {
 public:
  MemberHandler() = default;

  // The method's parameters may be more derived than Args (a handler of `const RewardedEvent&` called
  // with a `const GameEvent&`); the caller guarantees the argument's real type.
  template <class R, class... P>
  static MemberHandler Make(R* receiver, void (R::*method)(P...)) {
    static_assert(sizeof...(P) == sizeof...(Args), "the handler takes the event's arguments");
    static_assert(sizeof(method) <= kMethodSize, "member pointer too large");
    MemberHandler h;
    h.receiver_ = receiver;
    if constexpr (std::is_base_of_v<Object, R>) h.object_ = static_cast<const Object*>(receiver)->handle();
    std::memcpy(h.method_.data(), &method, sizeof(method));
    h.call_ = [](const MemberHandler& self, Args... a) {
      void (R::*m)(P...);
      std::memcpy(&m, self.method_.data(), sizeof(m));
      (static_cast<R*>(self.receiver_)->*m)(static_cast<P>(a)...);
    };
    return h;
  }

  // Same receiver (the same object, not only the same address) and same method.
  [[nodiscard]] bool SameHandler(const MemberHandler& o) const {
    return receiver_ == o.receiver_ && object_ == o.object_ && method_ == o.method_;
  }
  // False once the receiver, a scene object, has been destroyed.
  [[nodiscard]] bool Connected() const { return call_ && (object_.IsNull() || Object::Resolve(object_)); }
  // Calls the handler if it is still connected; returns whether it did.
  bool operator()(Args... a) const {
    if (!Connected()) return false;
    call_(*this, a...);
    return true;
  }

 private:
  static constexpr std::size_t kMethodSize = 2 * sizeof(void*);
  void* receiver_ = nullptr;
  Handle object_;
  std::array<unsigned char, kMethodSize> method_{};
  void (*call_)(const MemberHandler&, Args...) = nullptr;
};

}  // namespace vh
