/*
 * Converts field values between JSON, text and C++ types, and reports bad input as exceptions.
 * Load functions check the JSON type first and throw ContentError, while Parse functions read text
 * and throw ValueError. Numbers pass through shared range checks before they are narrowed.
 * References found in content are resolved in a deferred step, since their target may not exist
 * yet, whereas references given as text are looked up at once in the running scene.
 */
#include "platform/core/codec.h"

#include <algorithm>

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/core/runtime.h"

namespace vh {

void ThrowTypeError(const nlohmann::json& j, std::string_view expected) {
  throw ContentError(fmt::format("expected {}, found {}", expected, JsonExcerpt(j)));
}

void Codec<bool>::Load(bool& v, const nlohmann::json& j, LoadContext&) {
  if (!j.is_boolean()) ThrowTypeError(j, "true or false");
  v = j.get<bool>();
}

void Codec<std::string>::Load(std::string& v, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_string()) ThrowTypeError(j, "a string");
  // Charged before the copy, so a string over the build's limit throws before it is stored.
  ctx.Charge(j.get_ref<const std::string&>().size());
  v = j.get<std::string>();
}

std::string FormatFloat(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  // Shortest text that reads back as the same float ("0.2", not "0.200000003").
  float f = static_cast<float>(v);
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return fmt::format("{}", f);
  std::string s(buf, p);
  // Negative zero prints as plain zero.
  return s == "-0" ? "0" : s;
}

std::string JsonExcerpt(const nlohmann::json& j, std::size_t maxChars) {
  // Shallow by construction: containers print their size, not their contents, past the first level.
  std::string out;
  if (j.is_array() || j.is_object()) {
    out = j.is_array() ? "[" : "{";
    std::size_t n = 0;
    // Stops adding entries once the text reaches maxChars, so a huge array costs no more than a
    // short one. An array holding 1 and a three-element list gives "[1, [3 item(s)]]".
    for (auto it = j.begin(); it != j.end() && out.size() < maxChars; ++it, ++n) {
      if (n) out += ", ";
      if (j.is_object()) out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ": ";
      const auto& v = *it;
      out += v.is_array()    ? fmt::format("[{} item(s)]", v.size())
             : v.is_object() ? fmt::format("{{{} key(s)}}", v.size())
                             : v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    out += j.is_array() ? "]" : "}";
  } else {
    out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  if (out.size() > maxChars) out = out.substr(0, maxChars) + "...";
  return out;
}

double ParseNumber(std::string_view s) {
  double out = 0.0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be consumed: "1.5x" parses 1.5 but stops before the x, so it is rejected.
  if (ec != std::errc() || p != s.data() + s.size() || s.empty())
    throw ValueError(fmt::format("'{}' is not a number", s));
  return out;
}

std::optional<float> FloatOf(double d) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Floats near the maximum lie 2^104 apart, so 2^103 is half a step. A double less than that
  // above the maximum still rounds to it, and the clamp below brings it into range before the
  // cast.
  if (!std::isfinite(d) || std::fabs(d) >= kMax + std::ldexp(1.0, 103)) return std::nullopt;
  return static_cast<float>(std::clamp(d, -kMax, kMax));
}

float FiniteFloat(const nlohmann::json& j) { return FiniteFloat(j.get<double>(), j); }

float FiniteFloat(double d, const nlohmann::json& j) {
  const std::optional<float> f = FloatOf(d);
  if (!f) throw ContentError(fmt::format("{} is out of range for a float", JsonExcerpt(j)));
  return *f;
}

std::uint64_t IntegerIn(const nlohmann::json& j, std::int64_t min, std::uint64_t max) {
  if (!j.is_number_integer()) ThrowTypeError(j, "an integer");
  std::uint64_t bits = 0;
  bool fits = false;
  // Unsigned values are read as such because those above the int64 maximum would turn negative in
  // a signed read. This branch needs no check against min as long as min is not positive, which
  // holds for the numeric limits the integer codec passes.
  if (j.is_number_unsigned()) {
    bits = j.get<std::uint64_t>();
    fits = bits <= max;
  } else {
    const std::int64_t n = j.get<std::int64_t>();
    bits = static_cast<std::uint64_t>(n);
    // A negative n is tested against min only, since its unsigned form would look huge beside max.
    // For an 8-bit signed field, -128 passes and -129 fails; the caller's cast back to its own
    // type restores the sign.
    fits = n >= min && (n < 0 || static_cast<std::uint64_t>(n) <= max);
  }
  if (!fits) throw ContentError(fmt::format("{} is out of range for this field", JsonExcerpt(j)));
  return bits;
}

double NumberOf(const nlohmann::json& j) {
  if (!j.is_number()) ThrowTypeError(j, "a number");
  return j.get<double>();
}

EnumJson ReadEnumJson(const nlohmann::json& j, int& number, std::string& name) {
  if (j.is_number_integer()) {
    // Compared in its own signedness before narrowing: 3000000000 gives OutOfRange instead of
    // wrapping to a negative enumerator.
    const bool fits = j.is_number_unsigned()
                          ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                j.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) return EnumJson::OutOfRange;
    number = static_cast<int>(j.get<std::int64_t>());
    return EnumJson::Number;
  }
  if (j.is_string()) {
    name = j.get<std::string>();
    return EnumJson::Name;
  }
  return EnumJson::Other;
}

std::optional<std::string> ReferencePathOf(const nlohmann::json& j) {
  if (j.is_null()) return std::nullopt;
  if (!j.is_string()) ThrowTypeError(j, "an object path or null");
  return j.get<std::string>();
}

// Null clears the reference immediately; a path is only checked for type here and looked up once
// the objects exist. The deferred step writes through the raw address in ref, so the field must
// not move before then. The list loader reserves its full length up front for this reason.
void LoadReference(void* ref, RefSet set, const nlohmann::json& j, LoadContext& ctx) {
  std::optional<std::string> given = ReferencePathOf(j);
  if (!given) {
    set(ref, nullptr, {}, {});
    return;
  }
  std::string path = std::move(*given);
  // Taken now, because by the time the deferred step runs the context has moved on from this
  // field.
  std::string place = ctx.Place();
  ctx.Defer([ref, set, &ctx, path, place] {
    GameObject* go = ResolveReferencePath(ctx, path, place);
    set(ref, go, path, place);
  });
}

// The word "null" clears the reference. Any other text must name an object that exists now.
void ParseReference(void* ref, RefSet set, std::string_view s) {
  if (s == "null") {
    set(ref, nullptr, {}, {});
    return;
  }
  GameObject* go = FindObjectByPathInRuntime(s);
  if (!go) throw ValueError(fmt::format("no object at path '{}'", s));
  // A missing component is reported as ContentError by set; it is rethrown as ValueError so that
  // callers parsing text handle one kind of error.
  try {
    set(ref, go, std::string(s), "");
  } catch (const ContentError& e) {
    throw ValueError(e.what());
  }
}

std::size_t ArrayLength(const nlohmann::json& j, LoadContext& ctx, std::size_t elementSize) {
  if (!j.is_array()) ThrowTypeError(j, "an array");
  // Charged before the caller reserves its storage, so an oversized list is refused before memory
  // is taken for it.
  ctx.Charge(j.size() * elementSize);
  return j.size();
}

const nlohmann::json& ArrayElement(const nlohmann::json& j, std::size_t i) { return j[i]; }

template <int N>
void VecCodec<N>::Load(V& v, const nlohmann::json& j, LoadContext&) {
  if (!j.is_array() || static_cast<int>(j.size()) != N) ThrowTypeError(j, fmt::format("an array of {} numbers", N));
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number()) ThrowTypeError(j, fmt::format("an array of {} numbers", N));
    v[i] = FiniteFloat(j[i]);
  }
}

template <int N>
void VecCodec<N>::Parse(V& v, std::string_view s) {
  // "(1, 2, 3)" or "1,2,3" or "1 2 3"
  std::string t;
  // Brackets are dropped and commas become spaces, so "(1, 2, 3)" turns into "1  2  3"; the loop
  // below skips runs of spaces.
  for (char c : s)
    if (c != '(' && c != ')') t += (c == ',' ? ' ' : c);
  // Filled separately and copied at the end, so text with a bad number or the wrong count leaves v
  // unchanged.
  V out{};
  int i = 0;
  std::size_t pos = 0;
  while (pos < t.size()) {
    while (pos < t.size() && t[pos] == ' ') ++pos;
    if (pos >= t.size()) break;
    std::size_t end = t.find(' ', pos);
    if (end == std::string::npos) end = t.size();
    if (i >= N) throw ValueError(fmt::format("'{}' has more than {} numbers", s, N));
    out[i++] = static_cast<float>(ParseNumber(std::string_view(t).substr(pos, end - pos)));
    pos = end;
  }
  if (i != N) throw ValueError(fmt::format("'{}' needs {} numbers", s, N));
  v = out;
}
// The member templates are defined in this source file, so each size in use must be instantiated
// here or other files fail to link.
template struct VecCodec<2>;
template struct VecCodec<3>;
template struct VecCodec<4>;

void Codec<glm::quat>::Load(glm::quat& v, const nlohmann::json& j, LoadContext& ctx) {
  // The angles are read into a temporary, so the rotation changes only after all three are valid.
  glm::vec3 e;
  Codec<glm::vec3>::Load(e, j, ctx);
  v = math::Euler(e);
}
std::string Codec<glm::quat>::Text(const glm::quat& v) { return Codec<glm::vec3>::Text(math::ToEuler(v)); }
void Codec<glm::quat>::Parse(glm::quat& v, std::string_view s) {
  glm::vec3 e;
  Codec<glm::vec3>::Parse(e, s);
  v = math::Euler(e);
}

GameObject* FindObjectByPathInRuntime(std::string_view path) {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->FindByPath(path) : nullptr;
}

// A component is named by the path of its object. A null pointer fails both casts and gives
// "null", the same word ParseReference accepts.
std::string ObjectPathOf(const Object* o) {
  if (auto* go = dynamic_cast<const GameObject*>(o)) return go->Path();
  if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject().Path();
  return "null";
}

GameObject* ResolveReferencePath(LoadContext& ctx, const std::string& path, const std::string& place) {
  GameObject* go = ctx.FindObject(path);
  // The place goes into the message because this runs after loading has left the field.
  if (!go) throw ContentError(fmt::format("{}: no object at path '{}'", place, path));
  return go;
}

}  // namespace vh
