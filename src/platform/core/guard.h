#pragma once
// Every callback into game code runs guarded: an exception is logged and the frame goes on, as the
// engine did. Nothing is raised to the player. A missing reference is logged once per component,
// field and text, with the field's name (missing_reference.h); any other exception every time.
#include <exception>
#include <string_view>

#include "platform/core/log.h"

namespace vh {

class Component;

namespace detail {
// "<what> in <where>", or for a missing reference the once-only line. `where` is "<owner's
// type>.<member>" when `member` is given, else `what`.
void LogCaught(const std::exception& e, const Component* owner, std::string_view what, std::string_view member);
}  // namespace detail

// Code of no component ("a tween", "an event listener").
template <class F>
void Guarded(std::string_view what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    detail::LogCaught(e, nullptr, what, {});
  }
}

// A callback of a component: "... in <Type>.<member>", without building the name unless something
// goes wrong.
template <class F>
void Guarded(const Component& owner, std::string_view member, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    detail::LogCaught(e, &owner, {}, member);
  }
}

// Code run for a component and described by `what` ("a routine", "animation event Kiss"): "... in
// <what>"; a missing reference is looked for among owner's fields first.
template <class F>
void GuardedFor(const Component* owner, std::string_view what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    detail::LogCaught(e, owner, what, {});
  }
}

}  // namespace vh
