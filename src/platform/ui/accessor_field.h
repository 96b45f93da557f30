#pragma once
// A reflected field that goes through its owner's getter and setter instead of binding to storage,
// so that values from content and from the runner's set-field are clamped (and announced) exactly as
// when game code sets them:
//
//   .Field("fillAmount", [](Image& i) { return Accessor(i, &Image::fillAmount, &Image::SetFillAmount); })
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/codec.h"

namespace vh {

template <class C, class V>
struct AccessorField {
  C& owner;
  V (C::*get)() const;
  void (C::*set)(V);
};

template <class C, class V>
AccessorField<C, V> Accessor(C& owner, V (C::*get)() const, void (C::*set)(V)) {
  return AccessorField<C, V>{owner, get, set};
}

// Taken by value: the accessor is a temporary made for each access.
template <class C, class V>
struct Codec<AccessorField<C, V>> {
  using A = AccessorField<C, V>;
  static std::string TypeName() { return Codec<V>::TypeName(); }
  static void Load(A a, const nlohmann::json& j, LoadContext& ctx) {
    V v = (a.owner.*a.get)();
    Codec<V>::Load(v, j, ctx);
    (a.owner.*a.set)(v);
  }
  static std::string Text(A a) { return Codec<V>::Text((a.owner.*a.get)()); }
  static void Parse(A a, std::string_view s) {
    V v = (a.owner.*a.get)();
    Codec<V>::Parse(v, s);
    (a.owner.*a.set)(v);
  }
};

}  // namespace vh
