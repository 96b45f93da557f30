#pragma once
// The type registry: every component type registers its name (the game's class name), its fields
// (typed access from content and as text) and its handlers (callable by name). The content loader,
// the scenario runner, the debug overlay, delayed calls and button / animation-event bindings all go
// through it.
//
//   TypeRegistry::Get().Register<KissController>("KissController")
//       .Field("changeRateUp", &KissController::changeRateUp)
//       .Handler("OnTap", &KissController::OnTap);
//
// Where a registration lives: each source file that defines component classes ends with one free
// function, `void Register<Name>()`, declared in its header after the classes, that registers the
// classes of that file (a class with no source file of its own gets one for this). The area's
// `*_types.cpp` only calls these in order: the order matters, since a Ref field names the type it
// points at by the name that type has when the field is registered. A registration needs no
// <nlohmann/json.hpp>: the codecs reach JSON out of line (codec.h), so it compiles to a few calls.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/codec.h"
#include "platform/core/game_object.h"

namespace vh {

// The argument a bound handler may carry (a button bound to SelectGirl with 2).
using HandlerArg = std::variant<std::monostate, bool, int, float, std::string>;

// A registered call: a plain function with the bytes it was bound to (a member pointer), or, for a
// lambda that captures, a std::function. A member registered by pointer so costs no std::function
// of its own: its type's few calls are shared by every field or handler of that type, which keeps
// the registration files cheap to compile.
using CallBytes = std::array<unsigned char, 16>;  // a member pointer of any class

template <class Sig>
class BoundCall;
template <class R, class... A>
class BoundCall<R(A...)> {
 public:
  using Bytes = CallBytes;
  using Fn = R (*)(const Bytes&, A...);

  BoundCall() = default;
  BoundCall(Fn fn, const Bytes& bytes) : fn_(fn), bytes_(bytes) {}
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, BoundCall>>>
  BoundCall(F f) : slow_(std::move(f)) {}  // implicit, as a std::function is

  R operator()(A... a) const { return fn_ ? fn_(bytes_, std::forward<A>(a)...) : slow_(std::forward<A>(a)...); }
  explicit operator bool() const { return fn_ != nullptr || static_cast<bool>(slow_); }
  // The bytes a plain function was bound to; null for a std::function.
  [[nodiscard]] const Bytes* bytes() const { return fn_ ? &bytes_ : nullptr; }

  template <class M>
  static Bytes Pack(M m) {
    static_assert(sizeof(M) <= sizeof(Bytes) && std::is_trivially_copyable_v<M>);
    Bytes b{};
    std::memcpy(b.data(), &m, sizeof m);
    return b;
  }
  template <class M>
  static M Unpack(const Bytes& b) {
    M m;
    std::memcpy(&m, b.data(), sizeof m);
    return m;
  }

 private:
  Fn fn_ = nullptr;
  Bytes bytes_{};
  std::function<R(A...)> slow_;
};

struct HandlerInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  BoundCall<void(Component&, const HandlerArg&)> call;
  bool ownMethod = false;  // call is the type's own method without argument, its pointer in call's bytes
};

struct FieldInfo {
  std::string name;
  std::string typeName;  // "float", "int", "GameObject", "Image[]", ...
  BoundCall<void(Component&, const nlohmann::json&, LoadContext&)> load;  // throws ContentError
  BoundCall<std::string(Component&)> text;
  BoundCall<void(Component&, std::string_view)> parse;  // throws ValueError
  // Where the field's references lie in a component (a reference or a list of them); null for other
  // fields. It only takes addresses: a missing reference is named by its field through it.
  BoundCall<RefPlace(Component&)> refs;
};

// A field as plain functions over the bytes they were bound to: what a registration builds inline
// (a few pointers), turned into its FieldInfo out of line. No load and parse: a read-only value.
struct FieldCalls {
  std::string (*typeName)();
  decltype(FieldInfo::load)::Fn load;
  decltype(FieldInfo::text)::Fn text;
  decltype(FieldInfo::parse)::Fn parse;
  CallBytes bytes;
  decltype(FieldInfo::refs)::Fn refs;  // null for a field that holds no reference
};

class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // null for types content cannot create
  // The frame callbacks the C++ type has (kPassFixedUpdate | ...): the runtime's passes skip the
  // others. Every one, for a type whose class is not known here.
  std::uint8_t passes = 0x7;

  [[nodiscard]] const FieldInfo* FindField(std::string_view field) const;
  [[nodiscard]] const HandlerInfo* FindHandler(std::string_view handler) const;
  // The handler registered for a method by its pointer's bytes (Component::Invoke(&T::Method, ...)).
  [[nodiscard]] const HandlerInfo* FindHandler(const CallBytes& method) const;
  [[nodiscard]] bool IsA(const TypeInfo& other) const;
  // Every field, base types first.
  void ForEachField(const std::function<void(const FieldInfo&)>& f) const;
  // Adds a field or handler, or replaces the one of the same name where it stands.
  void PutField(FieldInfo f);
  void PutHandler(HandlerInfo h);
  // The same from plain functions, out of line: a registration line compiles to a call.
  void PutField(std::string_view name, const FieldCalls& calls);
  void PutHandler(std::string_view name, ArgKind arg, decltype(HandlerInfo::call)::Fn call, const CallBytes& bytes,
                  bool ownMethod = false);

  std::vector<FieldInfo> fields;
  std::vector<HandlerInfo> handlers;
};

template <class T>
class TypeBuilder;

inline constexpr std::uint8_t kPassFixedUpdate = 1, kPassUpdate = 2, kPassLateUpdate = 4;

// Which frame callbacks T declares itself or inherits from a class below Component: a callback
// named through T has Component's member type only when nothing on the way overrides it.
template <class T>
constexpr std::uint8_t FramePassesOf() {
  std::uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kPassFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kPassUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kPassLateUpdate;
  return m;
}

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  template <class T>
  TypeBuilder<T> Register(std::string name);
  [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
  [[nodiscard]] const TypeInfo* Find(std::type_index type) const;
  // The type of T, registering an anonymous entry for a type nobody registered (code-only helpers).
  template <class T>
  const TypeInfo& Of();
  [[nodiscard]] std::vector<const TypeInfo*> All() const;

 private:

  TypeInfo& Add(std::string name, std::type_index type);
  // "<mangled name>", built out of line (inlined into every AddComponent, GCC 12 misreads the string
  // concatenation as an out-of-bounds copy).
  TypeInfo& AddAnonymous(std::type_index type);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& t) : t_(t) {}

  template <class B>
  TypeBuilder& Inherits() {
    t_.base = &TypeRegistry::Get().Of<B>();
    return *this;
  }

  // A field given by member pointer: the field type's codec, reached through the pointer's bytes.
  template <class V>
  TypeBuilder& Field(std::string_view name, V T::*member) {
    t_.PutField(name, FieldCalls{&Codec<V>::TypeName, &LoadMember<V>, &TextMember<V>, &ParseMember<V>,
                                 Packer::Pack(member), RefsFnOf<V>()});
    return *this;
  }
  // A field a base class declares (&CarLevel::timer on a CarShaker): the same codec, the pointer
  // converted to one into T.
  template <class V, class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>)
  TypeBuilder& Field(std::string_view name, V B::*member) {
    return Field(name, static_cast<V T::*>(member));
  }
  // A field reached through an accessor (for classes composed of shared pieces). An accessor that
  // captures nothing is rebuilt where it is called, so it needs no std::function either.
  template <class F>
  TypeBuilder& Field(std::string_view name, F access) {
    using V = std::remove_reference_t<decltype(access(std::declval<T&>()))>;
    if constexpr (std::is_empty_v<F> && std::is_default_constructible_v<F>) {
      t_.PutField(name, FieldCalls{&Codec<V>::TypeName, &LoadVia<F, V>, &TextVia<F, V>, &ParseVia<F, V>, {},
                                   RefsFnOf<V, F>()});
    } else {
      t_.PutField(AccessorField(std::string(name), access));
    }
    return *this;
  }
  // A field of a shared piece the class holds, reached through `part` (a function T& -> Part&) and
  // the piece's member pointer. A part function that captures nothing costs no std::function.
  template <class P, class S, class V>
  TypeBuilder& FieldOf(std::string_view name, P part, V S::*member) {
    if constexpr (std::is_empty_v<P> && std::is_default_constructible_v<P>) {
      t_.PutField(name, FieldCalls{&Codec<V>::TypeName, &LoadPart<P, S, V>, &TextPart<P, S, V>, &ParsePart<P, S, V>,
                                   Packer::Pack(member), RefsPartFnOf<P, S, V>()});
      return *this;
    } else {
      return Field(name, [part, member](T& c) -> V& { return part(c).*member; });
    }
  }
  // A handler of a shared piece the class holds, reached as FieldOf reaches a field.
  template <class P, class S>
  TypeBuilder& HandlerOf(std::string_view name, P part, void (S::*method)()) {
    if constexpr (std::is_empty_v<P> && std::is_default_constructible_v<P>) {
      t_.PutHandler(name, ArgKind::None, &CallPart<P, S>, Packer::Pack(method));
      return *this;
    } else {
      return HandlerFn(std::string(name), [part, method](T& c) { (part(c).*method)(); });
    }
  }
  // A field whose value, as loaded or parsed, must pass `check` (which returns the reason it does
  // not, or an empty string); content is refused with the field's place, a script's set-field too.
  template <class V>
  TypeBuilder& Field(std::string name, V T::*member, std::string (*check)(const V&)) {
    auto access = [member](T& c) -> V& { return c.*member; };
    FieldInfo f = AccessorField(std::move(name), access);
    f.load = [access, check](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      V& v = access(static_cast<T&>(c));
      Codec<V>::Load(v, j, ctx);
      if (std::string why = check(v); !why.empty()) throw ContentError(why);
    };
    f.parse = [access, check](Component& c, std::string_view s) {
      V& v = access(static_cast<T&>(c));
      V before = v;
      Codec<V>::Parse(v, s);
      if (std::string why = check(v); !why.empty()) {
        v = std::move(before);
        throw ValueError(why);
      }
    };
    t_.PutField(std::move(f));
    return *this;
  }
  // A number field with a declared range: content and scripts giving a value outside it are
  // refused with the field's place (a huge rate or ray count would otherwise overflow or make
  // each frame's work unbounded).
  template <class V>
  TypeBuilder& Field(std::string name, V T::*member, double min, double max) {
    return Field(std::move(name), [member](T& c) -> V& { return c.*member; }, min, max);
  }
  template <class F>
  TypeBuilder& Field(std::string name, F access, double min, double max) {
    using V = std::remove_reference_t<decltype(access(std::declval<T&>()))>;
    static_assert(std::is_arithmetic_v<V>, "a range is for number fields");
    FieldInfo f = AccessorField(std::move(name), access);
    auto range = [min, max] { return fmt::format("{}..{}", FormatFloat(min), FormatFloat(max)); };
    f.load = [access, min, max, range](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      V& v = access(static_cast<T&>(c));
      Codec<V>::Load(v, j, ctx);
      const auto d = static_cast<double>(v);
      if (!(d >= min && d <= max)) throw ContentError(fmt::format("{} is outside {}", JsonExcerpt(j), range()));
    };
    f.parse = [access, min, max, range](Component& c, std::string_view s) {
      V& v = access(static_cast<T&>(c));
      const V before = v;
      Codec<V>::Parse(v, s);
      const auto d = static_cast<double>(v);
      if (!(d >= min && d <= max)) {
        v = before;
        throw ValueError(fmt::format("'{}' is outside {}", s.substr(0, 80), range()));
      }
    };
    t_.PutField(std::move(f));
    return *this;
  }
  // A read-only value (shown by the runner and the debug overlay, not settable).
  template <class F>
  TypeBuilder& Property(std::string_view name, F get) {
    using V = std::decay_t<decltype(get(std::declval<T&>()))>;
    if constexpr (std::is_empty_v<F> && std::is_default_constructible_v<F>) {
      t_.PutField(name, FieldCalls{&Codec<V>::TypeName, nullptr, &TextVia<F, V>, nullptr, {}, nullptr});
    } else {
      FieldInfo f;
      f.name = name;
      f.typeName = Codec<V>::TypeName();
      f.load = [n = f.name](Component&, const nlohmann::json&, LoadContext&) {
        throw ContentError("'" + n + "' is read-only");
      };
      f.text = [get](Component& c) { return Codec<V>::Text(get(static_cast<T&>(c))); };
      f.parse = [n = f.name](Component&, std::string_view) { throw ValueError("'" + n + "' is read-only"); };
      t_.PutField(std::move(f));
    }
    return *this;
  }

  // (A method a base class declares converts to T's: Handler("GetCar", &CarLevel::GetCar).)
  TypeBuilder& Handler(std::string_view name, void (T::*method)()) {
    t_.PutHandler(name, ArgKind::None, &CallMethod, Packer::Pack(method), true);
    return *this;
  }
  template <class A>
  TypeBuilder& Handler(std::string_view name, void (T::*method)(A)) {
    t_.PutHandler(name, ArgKindOf<std::decay_t<A>>(), &CallMethodWith<A>, Packer::Pack(method));
    return *this;
  }
  // A handler given as a function of the component (for composed classes).
  TypeBuilder& HandlerFn(std::string name, std::function<void(T&)> fn) {
    t_.PutHandler(HandlerInfo{std::move(name), ArgKind::None,
                                      [fn = std::move(fn)](Component& c, const HandlerArg&) { fn(static_cast<T&>(c)); }});
    return *this;
  }

  // The same with one argument (a binding's "arg").
  template <class A>
  TypeBuilder& HandlerFn(std::string name, std::function<void(T&, A)> fn) {
    using V = std::decay_t<A>;
    t_.handlers.push_back(HandlerInfo{std::move(name), ArgKindOf<V>(),
                                      [fn = std::move(fn)](Component& c, const HandlerArg& a) {
                                        fn(static_cast<T&>(c), ArgAs<V>(a));
                                      }});
    return *this;
  }

  // For types that only code may add (a transform comes with its object).
  TypeBuilder& NotCreatable() {
    t_.create = nullptr;
    return *this;
  }

  const TypeInfo& info() const { return t_; }

 private:
  using Bytes = CallBytes;
  using Packer = BoundCall<void()>;  // Pack and Unpack
  // A field through an accessor that may capture (a capturing accessor, the checked and ranged
  // fields), its calls through std::function.
  template <class F>
  static FieldInfo AccessorField(std::string name, F access) {
    using V = std::remove_reference_t<decltype(access(std::declval<T&>()))>;
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = Codec<V>::TypeName();
    f.load = [access](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      Codec<V>::Load(access(static_cast<T&>(c)), j, ctx);
    };
    f.text = [access](Component& c) { return Codec<V>::Text(access(static_cast<T&>(c))); };
    f.parse = [access](Component& c, std::string_view s) { Codec<V>::Parse(access(static_cast<T&>(c)), s); };
    if constexpr (RefPlaces<V>::kAny)
      f.refs = [access](Component& c) { return RefPlaces<V>::Of(access(static_cast<T&>(c))); };
    return f;
  }

  // The calls a field or handler registered by pointer goes through: one set per type of field
  // (or argument) of T, shared by all of T's members of that type.
  template <class V>
  static V& Member(const Bytes& b, Component& c) {
    return static_cast<T&>(c).*Packer::Unpack<V T::*>(b);
  }
  template <class V>
  static void LoadMember(const Bytes& b, Component& c, const nlohmann::json& j, LoadContext& ctx) {
    Codec<V>::Load(Member<V>(b, c), j, ctx);
  }
  template <class V>
  static std::string TextMember(const Bytes& b, Component& c) {
    return Codec<V>::Text(Member<V>(b, c));
  }
  template <class V>
  static void ParseMember(const Bytes& b, Component& c, std::string_view s) {
    Codec<V>::Parse(Member<V>(b, c), s);
  }
  // The refs call of a field of type V (through member bytes, or the accessor F): null, and nothing
  // instantiated, for a field that holds no reference.
  using RefsFn = decltype(FieldInfo::refs)::Fn;
  template <class V, class F = void>
  static constexpr RefsFn RefsFnOf() {
    if constexpr (!RefPlaces<V>::kAny) return nullptr;
    else if constexpr (std::is_void_v<F>) return &RefsMember<V>;
    else return &RefsVia<F, V>;
  }
  template <class P, class S, class V>
  static constexpr RefsFn RefsPartFnOf() {
    if constexpr (RefPlaces<V>::kAny) return &RefsPart<P, S, V>;
    else return nullptr;
  }
  template <class V>
  static RefPlace RefsMember(const Bytes& b, Component& c) {
    return RefPlaces<V>::Of(Member<V>(b, c));
  }
  template <class F, class V>
  static RefPlace RefsVia(const Bytes&, Component& c) {
    return RefPlaces<V>::Of(F{}(static_cast<T&>(c)));
  }
  template <class P, class S, class V>
  static RefPlace RefsPart(const Bytes& b, Component& c) {
    return RefPlaces<V>::Of(PartMember<P, S, V>(b, c));
  }
  template <class F, class V>
  static void LoadVia(const Bytes&, Component& c, const nlohmann::json& j, LoadContext& ctx) {
    Codec<V>::Load(F{}(static_cast<T&>(c)), j, ctx);
  }
  template <class F, class V>
  static std::string TextVia(const Bytes&, Component& c) {
    return Codec<V>::Text(F{}(static_cast<T&>(c)));
  }
  template <class F, class V>
  static void ParseVia(const Bytes&, Component& c, std::string_view s) {
    Codec<V>::Parse(F{}(static_cast<T&>(c)), s);
  }
  template <class P, class S, class V>
  static V& PartMember(const Bytes& b, Component& c) {
    return P{}(static_cast<T&>(c)).*Packer::Unpack<V S::*>(b);
  }
  template <class P, class S, class V>
  static void LoadPart(const Bytes& b, Component& c, const nlohmann::json& j, LoadContext& ctx) {
    Codec<V>::Load(PartMember<P, S, V>(b, c), j, ctx);
  }
  template <class P, class S, class V>
  static std::string TextPart(const Bytes& b, Component& c) {
    return Codec<V>::Text(PartMember<P, S, V>(b, c));
  }
  template <class P, class S, class V>
  static void ParsePart(const Bytes& b, Component& c, std::string_view s) {
    Codec<V>::Parse(PartMember<P, S, V>(b, c), s);
  }
  template <class P, class S>
  static void CallPart(const Bytes& b, Component& c, const HandlerArg&) {
    (P{}(static_cast<T&>(c)).*Packer::Unpack<void (S::*)()>(b))();
  }
  static void CallMethod(const Bytes& b, Component& c, const HandlerArg&) {
    (static_cast<T&>(c).*Packer::Unpack<void (T::*)()>(b))();
  }
  template <class A>
  static void CallMethodWith(const Bytes& b, Component& c, const HandlerArg& a) {
    (static_cast<T&>(c).*Packer::Unpack<void (T::*)(A)>(b))(ArgAs<std::decay_t<A>>(a));
  }

  template <class V>
  static ArgKind ArgKindOf() {
    if constexpr (std::is_same_v<V, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<V, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<V, float>) return ArgKind::Float;
    else return ArgKind::String;
  }
  template <class V>
  static V ArgAs(const HandlerArg& a) {
    if constexpr (std::is_same_v<V, std::string>) {
      auto* s = std::get_if<std::string>(&a);
      return s ? *s : std::string();
    } else {
      if (auto* v = std::get_if<V>(&a)) return *v;
      if (auto* i = std::get_if<int>(&a)) return static_cast<V>(*i);
      if (auto* f = std::get_if<float>(&a)) return static_cast<V>(*f);
      if (auto* b = std::get_if<bool>(&a)) return static_cast<V>(*b);
      return V{};
    }
  }
  TypeInfo& t_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Register(std::string name) {
  TypeInfo& t = Add(std::move(name), typeid(T));
  t.passes = FramePassesOf<T>();
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    t.create = [] { return std::unique_ptr<Component>(new T()); };
  return TypeBuilder<T>(t);
}

template <class T>
const TypeInfo& TypeRegistry::Of() {
  if (const TypeInfo* t = Find(typeid(T))) return *t;
  TypeInfo& t = AddAnonymous(typeid(T));
  t.passes = FramePassesOf<T>();
  return t;
}

template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(Attach(std::make_unique<T>(), TypeRegistry::Get().Of<T>()));
}

}  // namespace vh

namespace vh {

template <class T>
std::string Codec<Ref<T>>::TypeName() {
  if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
  else if constexpr (std::is_same_v<T, Transform>) return "Transform";
  else if constexpr (std::is_same_v<T, RectTransform>) return "RectTransform";
  else return TypeRegistry::Get().Of<T>().name;
}

template <class T>
T* Codec<Ref<T>>::Resolve(GameObject& go, const std::string& path, const std::string& place) {
  T* out = nullptr;
  if constexpr (std::is_same_v<T, GameObject>) out = &go;
  else if constexpr (std::is_same_v<T, Transform>) out = &go.transform();
  else if constexpr (std::is_same_v<T, RectTransform>) out = go.rectTransform();
  else out = go.GetComponent<T>();
  if (!out)
    throw ContentError(fmt::format("{}object '{}' has no {}", place.empty() ? "" : place + ": ", path, TypeName()));
  return out;
}

}  // namespace vh
