/*
 * Writes the game's state as an ordered list of name and value texts, then hashes that list or
 * compares it with a recorded one. StateEntries collects the store, the scene and the active
 * objects; StateDigest hashes the entries in order, and FirstDifference puts the first mismatch
 * into words. Numbers are rounded and odd bytes escaped so that equal states give equal text. A
 * change to names, order or number format therefore changes the digest and breaks the match with
 * recorded ones.
 */
#include "app/sim/state_digest.h"

#include <cmath>
#include <cstring>
#include <map>

#include <fmt/format.h>

#include "app/common/store_subsystem.h"
#include "platform/core/codec.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace vh::sim {
namespace {

// FNV-1a, 64 bit: small, stable across platforms and builds.
class Fnv {
 public:
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      // The XOR comes before the multiplication, as FNV-1a requires, and the unsigned product is
      // meant to wrap at 64 bits.
      h_ ^= p[i];
      h_ *= 1099511628211ull;
    }
  }
  // Length first, so that no two lists of texts run together alike.
  void Text(std::string_view s) {
    const std::uint64_t n = s.size();
    unsigned char le[8];
    // Shifts write the length low byte first, so the hash does not depend on the machine's byte
    // order or the width of size_t.
    for (int i = 0; i < 8; ++i) le[i] = static_cast<unsigned char>(n >> (8 * i));
    Bytes(le, sizeof le);
    Bytes(s.data(), s.size());
  }
  [[nodiscard]] std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

// Rounded to 1e-4, so that -0 and 0, or two sums a rounding apart, read alike; four decimals always.
std::string Number(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  // 1.23456 becomes 12346 and prints as 1.2346; -0.00004 rounds to -0, turns into integer 0 below
  // and prints as 0.0000 without a sign.
  const double q = std::round(v * 1e4);
  if (std::fabs(q) >= 9e18) return fmt::format("{:.17g}", v);  // beyond the rounding's range: the value itself
  const auto i = static_cast<std::int64_t>(q);
  // The magnitude is split from the sign because -0.5 is -5000 here, and -5000 / 10000 is 0, which
  // would lose the minus.
  const std::uint64_t a = i < 0 ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
  return fmt::format("{}{}.{:04}", i < 0 ? "-" : "", a / 10000, a % 10000);
}

// Appends one pair, such as active=1.0000 or sizeDelta=(10.0000,20.0000). No space may appear
// inside a name or value, since Fields splits the text at spaces.
void Field(std::string& out, const char* name, std::initializer_list<double> values) {
  if (!out.empty()) out += ' ';
  out += name;
  out += '=';
  if (values.size() == 1) {
    out += Number(*values.begin());
    return;
  }
  out += '(';
  bool first = true;
  for (double v : values) {
    if (!first) out += ',';
    first = false;
    out += Number(v);
  }
  out += ')';
}

std::string ObjectValue(GameObject& go) {
  std::string v;
  Field(v, "active", {go.activeSelf() ? 1.0 : 0.0});
  const Transform& t = go.transform();
  Field(v, "localPosition", {t.localPosition().x, t.localPosition().y, t.localPosition().z});
  Field(v, "localRotation", {t.localRotation().w, t.localRotation().x, t.localRotation().y, t.localRotation().z});
  Field(v, "localScale", {t.localScale().x, t.localScale().y, t.localScale().z});
  // The pairs from here on appear only where the object has the part, so two values can differ in
  // which fields they hold; Describe reports that case as none.
  if (const auto* rect = dynamic_cast<const RectTransform*>(&t)) {
    Field(v, "anchoredPosition", {rect->anchoredPosition.x, rect->anchoredPosition.y});
    Field(v, "sizeDelta", {rect->sizeDelta.x, rect->sizeDelta.y});
  }
  if (const auto* image = go.GetComponent<Image>()) Field(v, "fillAmount", {image->fillAmount()});
  if (const auto* slider = go.GetComponent<Slider>()) Field(v, "sliderValue", {slider->value()});
  return v;
}

std::string StoreValue(const ProgressStore& store, const std::string& key) {
  // The key must exist, as TypeOf is dereferenced untested; StateEntries passes keys listed by the
  // store itself. The type word in front keeps int 1 and string 1 apart.
  switch (*store.TypeOf(key)) {
    case PrefType::Int: return fmt::format("int {}", store.GetInt(key));
    case PrefType::Float: {
      // The float's shortest text that reads back as itself; nan, inf and -inf as such.
      const float f = store.GetFloat(key);
      return "float " + (std::isfinite(f) ? FormatFloat(f) : Number(f));
    }
    case PrefType::String: return "string " + CanonicalText(store.GetString(key));
  }
  return {};
}

// "field=value" pairs of an object's value.
std::map<std::string, std::string> Fields(const std::string& value) {
  std::map<std::string, std::string> out;
  std::size_t i = 0;
  while (i < value.size()) {
    std::size_t end = value.find(' ', i);
    if (end == std::string::npos) end = value.size();
    const std::string pair = value.substr(i, end - i);
    const std::size_t eq = pair.find('=');
    if (eq != std::string::npos) out[pair.substr(0, eq)] = pair.substr(eq + 1);
    i = end + 1;
  }
  return out;
}

std::string Describe(const StateEntry& recorded, const StateEntry& now) {
  // Only objects are compared field by field, so the message names one field instead of the whole
  // value. The map sorts the fields, so anchoredPosition is reported before localPosition when
  // both differ.
  if (recorded.name.starts_with("object ")) {
    const auto was = Fields(recorded.value), is = Fields(now.value);
    for (const auto& [field, value] : is) {
      auto it = was.find(field);
      if (it == was.end()) return fmt::format("{} {}: {} here, none in the recording", now.name, field, value);
      if (it->second != value)
        return fmt::format("{} {}: {} here, {} in the recording", now.name, field, value, it->second);
    }
    for (const auto& [field, value] : was)
      if (!is.count(field)) return fmt::format("{} {}: none here, {} in the recording", now.name, field, value);
  }
  return fmt::format("{}: {} here, {} in the recording", now.name, now.value, recorded.value);
}

}  // namespace

std::string CanonicalText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    // A line break becomes \x0A. The backslash is escaped as well, so a text that literally spells
    // \x0A comes out as \x5Cx0A and cannot be confused with it.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') out += ch;
    else out += fmt::format("\\x{:02X}", c);
  }
  return out;
}

std::vector<StateEntry> StateEntries(Runtime& runtime) {
  std::vector<StateEntry> out;
  if (auto* s = runtime.GetSubsystem<StoreSubsystem>()) {
    const ProgressStore& store = s->store();
    for (const std::string& key : store.Keys()) out.push_back({"store " + CanonicalText(key), StoreValue(store, key)});
  }
  out.push_back({"scene", CanonicalText(runtime.sceneName())});
  runtime.ForEachObject([&](GameObject& go) {
    // Inactive objects are left out altogether, so one that was switched off shows up as a missing
    // entry and not as a changed one.
    if (go.activeInHierarchy() && runtime.IsLive(go)) out.push_back({"object " + CanonicalText(go.Path()), ObjectValue(go)});
  });
  return out;
}

std::uint64_t StateDigest(const std::vector<StateEntry>& entries) {
  Fnv h;
  for (const StateEntry& e : entries) {
    h.Text(e.name);
    h.Text(e.value);
  }
  return h.value();
}

std::uint64_t StateDigest(Runtime& runtime) { return StateDigest(StateEntries(runtime)); }

// Padded to 16 digits with leading zeros, so digests can be compared as text.
std::string StateDigestHex(Runtime& runtime) { return fmt::format("{:016x}", StateDigest(runtime)); }

// Returns an empty text when nothing differs. Entries pair by name and not by position, so the
// order of differently named entries is not compared, although the digest depends on it.
std::string FirstDifference(const std::vector<StateEntry>& recorded, const std::vector<StateEntry>& now) {
  // Names may repeat (two siblings of one name): the n-th of a name pairs with the n-th.
  auto keyed = [](const std::vector<StateEntry>& list) {
    std::map<std::string, const StateEntry*> out;
    std::map<std::string, int> seen;
    for (const StateEntry& e : list) {
      const int n = seen[e.name]++;
      // The first of a name keeps it bare and the third gets #2. The pointers refer into the
      // caller's list, which must outlive the map.
      out[n ? e.name + "#" + std::to_string(n) : e.name] = &e;
    }
    return out;
  };
  const auto was = keyed(recorded);
  std::map<std::string, int> seen;
  for (const StateEntry& e : now) {
    const int n = seen[e.name]++;
    const std::string key = n ? e.name + "#" + std::to_string(n) : e.name;
    auto it = was.find(key);
    if (it == was.end()) return fmt::format("{}: here, not in the recording", e.name);
    if (it->second->value != e.value) return Describe(*it->second, e);
  }
  // Every present entry has matched by now, so what remains to find is an entry that only the
  // recording has.
  const auto is = keyed(now);
  for (const auto& [key, e] : was)
    if (!is.count(key)) return fmt::format("{}: in the recording, not here", e->name);
  return {};
}

}  // namespace vh::sim
