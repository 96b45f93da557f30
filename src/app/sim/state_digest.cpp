/*
 * Reduces a runtime's state to one 64-bit number by feeding a single running hash in a fixed
 * sequence: the reported store, the scene name, then each live object that is active in the
 * hierarchy. Because each value is mixed into the result of the ones before it, the order of
 * fields and of objects is part of the digest, and changing either changes the result for an
 * unchanged state.
 */
#include "app/sim/state_digest.h"

#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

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
      h_ ^= p[i];
      h_ *= 1099511628211ull;
    }
  }
  // The length goes in first, so that neighbouring texts cannot run together: "ab" then "c" hashes
  // differently from "a" then "bc".
  void Text(std::string_view s) {
    Int(static_cast<std::int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Int(std::int64_t v) { Bytes(&v, sizeof v); }
  // Rounded to 1e-4, so that -0 and 0, or two sums a rounding apart, hash alike; NaN as one value.
  void Number(double v) {
    if (std::isnan(v)) return Int(INT64_MIN);
    double q = std::round(v * 1e4);
    // 0.12344 becomes 1234.4 and is hashed as 1234. Values too large for the integer are clamped,
    // since the cast would be undefined; the negative clamp stops one above INT64_MIN, which
    // stands for NaN.
    Int(std::fabs(q) < 9e18 ? static_cast<std::int64_t>(q) : (q > 0 ? INT64_MAX : INT64_MIN + 1));
  }
  [[nodiscard]] std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

void HashObject(Fnv& h, GameObject& go) {
  h.Text(go.Path());
  h.Int(go.activeSelf() ? 1 : 0);
  const Transform& t = go.transform();
  for (int i = 0; i < 3; ++i) h.Number(t.localPosition[i]);
  h.Number(t.localRotation.w);
  for (int i = 0; i < 3; ++i) h.Number(t.localRotation[i]);
  for (int i = 0; i < 3; ++i) h.Number(t.localScale[i]);
  if (const auto* rect = dynamic_cast<const RectTransform*>(&t)) {
    h.Number(rect->anchoredPosition.x);
    h.Number(rect->anchoredPosition.y);
    h.Number(rect->sizeDelta.x);
    h.Number(rect->sizeDelta.y);
  }
  if (const auto* image = go.GetComponent<Image>()) h.Number(image->fillAmount());
  if (const auto* slider = go.GetComponent<Slider>()) h.Number(slider->value());
}

}  // namespace

std::uint64_t StateDigest(Runtime& runtime) {
  Fnv h;
  // The store as the report writes it: keys in order, each value under its own type.
  nlohmann::json report;
  for (const auto& s : runtime.subsystems()) s->Report(report);
  // The replace handler keeps a stored string with invalid UTF-8 from throwing during the dump.
  if (report.contains("store")) h.Text(report["store"].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  h.Text(runtime.sceneName());
  runtime.ForEachObject([&](GameObject& go) {
    if (go.activeInHierarchy() && runtime.IsLive(go)) HashObject(h, go);
  });
  return h.value();
}

std::string StateDigestHex(Runtime& runtime) { return fmt::format("{:016x}", StateDigest(runtime)); }

}  // namespace vh::sim
