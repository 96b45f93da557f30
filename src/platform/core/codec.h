#pragma once
// How a field of each C++ type is read from content (JSON), written as text and parsed from text.
// References to objects are written in content as object paths and resolved once the whole scene
// (or template) exists.
//
// Only the JSON declarations are included here: the loaders below reach a value's JSON through the
// functions declared here and defined in codec.cpp, so a field's registration compiles to a few
// calls and does not need <nlohmann/json.hpp> (nor its code inlined into every field's loader).
#include <charconv>
#include <functional>
#include <limits>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/object.h"

namespace vh {

class GameObject;
class Component;
class Transform;
class RectTransform;
class EventList;

// Bad content: the loader adds the file and the place.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A value given as text that does not fit the field.
class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ArgKind : std::uint8_t { None, Bool, Int, Float, String };

// What a field loader can ask of the load in progress.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // The object at a path ("Canvas/Panel/Button") of the scene or template being built; nullptr if none.
  virtual GameObject* FindObject(std::string_view path) = 0;
  // Runs `fix` once every object exists; it throws ContentError to report a dangling reference.
  virtual void Defer(std::function<void()> fix) = 0;
  // The place being loaded, for messages ("/objects/2/components/0/fields/target").
  [[nodiscard]] virtual std::string Place() const = 0;
  // Bytes a loaded value keeps (a string's text, a list's elements): a build counts them against its
  // limit and throws ContentError past it, so that includes fanning out one large value are bounded.
  virtual void Charge(std::size_t bytes) { (void)bytes; }
};

// Resolves an object path in the running scene, for values given as text.
GameObject* FindObjectByPathInRuntime(std::string_view path);
std::string ObjectPathOf(const Object* o);
// Component lookup helpers defined with the game object (avoids a header cycle).
Component* FindComponentOfType(GameObject& go, const std::type_info& type, bool (*isA)(Component*));

// A value as it appears in a message: at most about maxChars characters, nested containers shown
// by their size, bad UTF-8 replaced.
std::string JsonExcerpt(const nlohmann::json& j, std::size_t maxChars = 80);

[[noreturn]] void ThrowTypeError(const nlohmann::json& j, std::string_view expected);

// The JSON reads the loaders below make, out of line.
// An integer within min..max, as the bits of a std::uint64_t (a negative number two's complement);
// a ContentError for another value or one out of range.
std::uint64_t IntegerIn(const nlohmann::json& j, std::int64_t min, std::uint64_t max);
// A number as a double; a ContentError for another value.
double NumberOf(const nlohmann::json& j);
// An enumerator given as a number or a name: a number is put in `number` (false if it is not an
// integer within int's range), a name in `name`.
enum class EnumJson : std::uint8_t { Number, OutOfRange, Name, Other };
EnumJson ReadEnumJson(const nlohmann::json& j, int& number, std::string& name);
// A reference's object path; nothing for null, a ContentError for another value.
std::optional<std::string> ReferencePathOf(const nlohmann::json& j);
// An array's length, its elements' bytes charged to the load (`elementSize` each); a ContentError
// for another value.
std::size_t ArrayLength(const nlohmann::json& j, LoadContext& ctx, std::size_t elementSize);
const nlohmann::json& ArrayElement(const nlohmann::json& j, std::size_t i);

template <class T, class = void>
struct Codec;  // no codec for this type: a compile error names it

template <>
struct Codec<bool> {
  static std::string TypeName() { return "bool"; }
  static void Load(bool& v, const nlohmann::json& j, LoadContext&);
  static std::string Text(bool v) { return v ? "true" : "false"; }
  static void Parse(bool& v, std::string_view s) {
    if (s == "true" || s == "1") v = true;
    else if (s == "false" || s == "0") v = false;
    else throw ValueError(fmt::format("'{}' is not true or false", s));
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string TypeName() { return "int"; }
  static void Load(T& v, const nlohmann::json& j, LoadContext&) {
    v = static_cast<T>(IntegerIn(j, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                 static_cast<std::uint64_t>(std::numeric_limits<T>::max())));
  }
  static std::string Text(T v) { return std::to_string(v); }
  static void Parse(T& v, std::string_view s) {
    T out{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || p != s.data() + s.size()) throw ValueError(fmt::format("'{}' is not an integer", s));
    v = out;
  }
};

std::string FormatFloat(double v);
double ParseNumber(std::string_view s);  // throws ValueError
// A JSON number as a finite float; one beyond the float range (1e39) is a ContentError.
float FiniteFloat(const nlohmann::json& j);
float FiniteFloat(double d, const nlohmann::json& j);  // d read from j
// The float nearest d when it is finite and within the float range (up to half a step past the
// largest float, which is how "3.4028235e+38" reads); nothing for NaN, infinities and beyond.
std::optional<float> FloatOf(double d);

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string TypeName() { return "float"; }
  static void Load(T& v, const nlohmann::json& j, LoadContext&) {
    if constexpr (std::is_same_v<T, float>) {
      v = FiniteFloat(NumberOf(j), j);
    } else {
      v = static_cast<T>(NumberOf(j));
    }
  }
  static std::string Text(T v) { return FormatFloat(v); }
  static void Parse(T& v, std::string_view s) {
    if constexpr (std::is_same_v<T, float>) {
      // As content: a script's set-field takes no NaN, infinity or number beyond the float range.
      const std::optional<float> f = FloatOf(ParseNumber(s));
      if (!f) throw ValueError(fmt::format("'{}' is not a finite float", s.substr(0, 80)));
      v = *f;
    } else {
      v = static_cast<T>(ParseNumber(s));
    }
  }
};

template <>
struct Codec<std::string> {
  static std::string TypeName() { return "string"; }
  static void Load(std::string& v, const nlohmann::json& j, LoadContext&);
  static std::string Text(const std::string& v) { return v; }
  static void Parse(std::string& v, std::string_view s) { v = s; }
};

// Vectors are arrays of numbers ([x, y, z]); colours are [r, g, b, a] in 0..1.
template <int N>
struct VecCodec {
  using V = glm::vec<N, float, glm::defaultp>;
  static std::string TypeName() { return "vec" + std::to_string(N); }
  static void Load(V& v, const nlohmann::json& j, LoadContext&);
  static std::string Text(const V& v) {
    std::string s = "(";
    for (int i = 0; i < N; ++i) s += (i ? ", " : "") + FormatFloat(v[i]);
    return s + ")";
  }
  static void Parse(V& v, std::string_view s);
};
template <>
struct Codec<glm::vec2> : VecCodec<2> {};
template <>
struct Codec<glm::vec3> : VecCodec<3> {};
template <>
struct Codec<glm::vec4> : VecCodec<4> {};

// Rotations are Euler angles in degrees in content.
template <>
struct Codec<glm::quat> {
  static std::string TypeName() { return "rotation"; }
  static void Load(glm::quat& v, const nlohmann::json& j, LoadContext& ctx);
  static std::string Text(const glm::quat& v);
  static void Parse(glm::quat& v, std::string_view s);
};

// Enumerations list their names by specialising EnumNames; content may use a name or a number.
template <class E>
struct EnumNames {
  static constexpr std::pair<const char*, int>* names = nullptr;
  static constexpr int count = 0;
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string TypeName() { return "enum"; }
  static void Load(E& v, const nlohmann::json& j, LoadContext&) {
    int n = 0;
    std::string name;
    switch (ReadEnumJson(j, n, name)) {
      case EnumJson::Number:
        if (!Declared(n)) break;
        v = static_cast<E>(n);
        return;
      case EnumJson::OutOfRange:
        break;
      case EnumJson::Name:
        try {
          Parse(v, name);
          return;
        } catch (const ValueError& e) {
          throw ContentError(e.what());
        }
      case EnumJson::Other:
        ThrowTypeError(j, "an enumerator name or number");
    }
    throw ContentError(fmt::format("{} is not one of {}", JsonExcerpt(j), NameList()));
  }
  static std::string Text(E v) {
    for (int i = 0; i < EnumNames<E>::count; ++i)
      if (EnumNames<E>::names[i].second == static_cast<int>(v)) return EnumNames<E>::names[i].first;
    return std::to_string(static_cast<int>(v));
  }
  static void Parse(E& v, std::string_view s) {
    for (int i = 0; i < EnumNames<E>::count; ++i)
      if (s == EnumNames<E>::names[i].first) {
        v = static_cast<E>(EnumNames<E>::names[i].second);
        return;
      }
    int n = 0;
    try {
      Codec<int>::Parse(n, s);
    } catch (const ValueError&) {
      throw ValueError(fmt::format("'{}' is not one of {}", s, NameList()));
    }
    if (!Declared(n)) throw ValueError(fmt::format("{} is not one of {}", n, NameList()));
    v = static_cast<E>(n);
  }
  // An enumeration without a name list accepts any number.
  static bool Declared(int n) {
    if (EnumNames<E>::count == 0) return true;
    for (int i = 0; i < EnumNames<E>::count; ++i)
      if (EnumNames<E>::names[i].second == n) return true;
    return false;
  }
  static std::string NameList() {
    std::string out;
    for (int i = 0; i < EnumNames<E>::count; ++i)
      out += fmt::format("{}{} ({})", i ? ", " : "", EnumNames<E>::names[i].first, EnumNames<E>::names[i].second);
    return out.empty() ? "its values" : out;
  }
};

// References: an object path, or null.
GameObject* ResolveReferencePath(LoadContext& ctx, const std::string& path, const std::string& place);
Component* ComponentOfType(GameObject& go, const std::type_info& type);

// A reference's load and parse, out of line: `set` (one small function a referenced type) points the
// Ref at `ref` at the component found on `go` (nullptr: at nothing), throwing ContentError if the
// object has none.
using RefSet = void (*)(void* ref, GameObject* go, const std::string& path, const std::string& place);
void LoadReference(void* ref, RefSet set, const nlohmann::json& j, LoadContext& ctx);
void ParseReference(void* ref, RefSet set, std::string_view s);

template <class T>
struct Codec<Ref<T>> {
  static std::string TypeName();
  static void Load(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) { LoadReference(&v, &Set, j, ctx); }
  static std::string Text(const Ref<T>& v) { return v ? ObjectPathOf(v.get()) : "null"; }
  static void Parse(Ref<T>& v, std::string_view s) { ParseReference(&v, &Set, s); }
  static void Set(void* ref, GameObject* go, const std::string& path, const std::string& place) {
    *static_cast<Ref<T>*>(ref) = go ? Ref<T>(Resolve(*go, path, place)) : Ref<T>();
  }
  static T* Resolve(GameObject& go, const std::string& path, const std::string& place);
};

template <class T>
struct Codec<std::vector<T>> {
  static std::string TypeName() { return Codec<T>::TypeName() + "[]"; }
  static void Load(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    const std::size_t n = ArrayLength(j, ctx, sizeof(T));
    v.clear();
    v.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      v.emplace_back();
      Codec<T>::Load(v.back(), ArrayElement(j, i), ctx);
    }
  }
  static std::string Text(const std::vector<T>& v) {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Codec<T>::Text(v[i]);
    return s + "]";
  }
  static void Parse(std::vector<T>&, std::string_view) { throw ValueError("lists cannot be set from text"); }
};

// Where a field's references lie in its component, so that a reference that fails can be named by
// its field ("Girl", "HeartParticles[1]"): the field itself and, for a list, its entries. Only
// reference fields have one (RefPlaces<V>::kAny).
struct RefPlace {
  const void* field = nullptr;
  const void* entries = nullptr;
  std::size_t count = 0;
  std::size_t stride = 0;
};
template <class V>
struct RefPlaces {
  static constexpr bool kAny = false;
};
template <class T>
struct RefPlaces<Ref<T>> {
  static constexpr bool kAny = true;
  static RefPlace Of(const Ref<T>& v) { return {&v, nullptr, 0, 0}; }
};
template <class T>
struct RefPlaces<std::vector<Ref<T>>> {
  static constexpr bool kAny = true;
  static RefPlace Of(const std::vector<Ref<T>>& v) { return {&v, v.data(), v.size(), sizeof(Ref<T>)}; }
};

}  // namespace vh
