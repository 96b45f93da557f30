#include "platform/sim/ad_outcomes.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace vh::sim {
namespace {

struct KindName {
  const char* name;
  AdOutcomeKind kind;
};
// Order matters where two names share a kind: ToString returns the first match, so "reward" parses
// as Watch but prints as "watch".
constexpr KindName kKinds[] = {
    {"fill", AdOutcomeKind::Fill},         {"nofill", AdOutcomeKind::NoFill},         {"error", AdOutcomeKind::Error},
    {"noanswer", AdOutcomeKind::NoAnswer}, {"watch", AdOutcomeKind::Watch},           {"reward", AdOutcomeKind::Watch},
    {"closeearly", AdOutcomeKind::CloseEarly}, {"displayfail", AdOutcomeKind::DisplayFail},
};

// The error message in ParseAdOutcomes spells these keys out by hand, so a new key has to be added
// there too.
constexpr const char* kDetailKeys[] = {"network", "revenue", "micros",  "currency", "precision", "placement",
                                       "format",  "sourceid", "adapter", "message",  "rewardtype", "amount"};

bool ParseDouble(std::string_view s, double& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be consumed, so "5s" fails, and isfinite turns away "inf" and "nan". A
  // failed parse may still have written to out, so callers must check the result first.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool KnownDetail(std::string_view key) {
  for (const char* k : kDetailKeys)
    if (key == k) return true;
  return false;
}

}  // namespace

bool IsLoadOutcome(AdOutcomeKind kind) {
  return kind == AdOutcomeKind::Fill || kind == AdOutcomeKind::NoFill || kind == AdOutcomeKind::Error ||
         kind == AdOutcomeKind::NoAnswer;
}

std::string_view ToString(AdOutcomeKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

AdDetails MergeDetails(AdDetails base, const AdDetails& over) {
  for (const auto& [k, v] : over) base[k] = v;
  return base;
}

std::string DetailOf(const AdDetails& d, std::string_view key, std::string_view fallback) {
  auto it = d.find(key);
  return it == d.end() ? std::string(fallback) : it->second;
}

double NumberDetailOf(const AdDetails& d, std::string_view key, double fallback) {
  auto it = d.find(key);
  double v = 0;
  // Text that is not a number is treated like a missing key and gives the fallback.
  return it != d.end() && ParseDouble(it->second, v) ? v : fallback;
}

std::string AdOutcome::Detail(std::string_view key, std::string_view fallback) const {
  return DetailOf(details, key, fallback);
}

double AdOutcome::NumberDetail(std::string_view key, double fallback) const {
  return NumberDetailOf(details, key, fallback);
}

std::string AdOutcome::ToString() const {
  std::string s(vh::sim::ToString(kind));
  if (seconds >= 0) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, seconds);
    s += "@" + std::string(buf, ec == std::errc() ? p : buf);
  }
  for (const auto& [k, v] : details) s += " " + k + "=" + v;
  return s;
}

std::vector<AdOutcome> ParseAdOutcomes(const std::vector<std::string>& words) {
  std::vector<AdOutcome> out;
  for (const std::string& w : words) {
    // Tested before the @, so "message=a@b" is a detail and not an outcome with a time. The split
    // is at the first '=', and the value may contain more.
    if (auto eq = w.find('='); eq != std::string::npos) {
      std::string key = w.substr(0, eq);
      if (out.empty()) throw AdOutcomeError("'" + w + "' must follow the outcome it describes");
      if (!KnownDetail(key))
        throw AdOutcomeError("'" + key +
                            "' is not an outcome detail (network, revenue, micros, currency, precision, "
                                    "placement, format, sourceid, adapter, message, rewardtype, amount)");
      std::string value = w.substr(eq + 1);
      double number = 0;
      // The number is only checked here; the original text is what gets stored. A key repeated for
      // the same outcome overwrites the earlier value.
      if ((key == "revenue" || key == "micros" || key == "amount") && !ParseDouble(value, number))
        throw AdOutcomeError("'" + w + "': " + key + " must be a number");
      out.back().details[key] = value;
      continue;
    }
    std::string name = w, at;
    if (auto a = w.find('@'); a != std::string::npos) {
      name = w.substr(0, a);
      at = w.substr(a + 1);
    }
    AdOutcome o;
    bool known = false;
    for (const auto& k : kKinds)
      if (name == k.name) {
        o.kind = k.kind;
        known = true;
      }
    if (!known)
      throw AdOutcomeError("'" + name +
                                  "' is not an ad outcome (fill, nofill, error, noanswer, watch, reward, closeearly, "
                                  "displayfail)");
    // Looking for the @ itself catches "fill@", whose empty time would otherwise pass as no time
    // given.
    if (!at.empty() || w.find('@') != std::string::npos) {
      double s = 0;
      if (!ParseDouble(at, s) || s < 0 || s > 1e6) throw AdOutcomeError("'" + w + "': expected @SECONDS");
      o.seconds = s;
    }
    out.push_back(std::move(o));
  }
  return out;
}

void AdOutcomeScript::Queue(const std::string& adUnitId, const AdOutcome& outcome) {
  Lane& lane = IsLoadOutcome(outcome.kind) ? loads_ : shows_;
  lane.queued[adUnitId].push_back(outcome);
}

void AdOutcomeScript::SetDefault(const std::string& adUnitId, const AdOutcome& outcome) {
  Lane& lane = IsLoadOutcome(outcome.kind) ? loads_ : shows_;
  lane.defaults[adUnitId] = outcome;
}

// Touches neither the queues nor the per-id defaults.
void AdOutcomeScript::SetFallbacks(const AdOutcome& load, const AdOutcome& show) {
  loads_.fallback = load;
  shows_.fallback = show;
}

// Tries the id's queue, the any-id queue, the id's default, the any-id default and then the
// fallback. An outcome queued for any id therefore beats a default set for this very id.
AdOutcome AdOutcomeScript::Take(Lane& lane, const std::string& adUnitId) {
  for (const std::string& key : {adUnitId, std::string(kAnyId)}) {
    auto it = lane.queued.find(key);
    // A drained queue stays in the map as an empty deque, so finding the key is not enough.
    if (it != lane.queued.end() && !it->second.empty()) {
      AdOutcome o = std::move(it->second.front());
      it->second.pop_front();
      return o;
    }
  }
  for (const std::string& key : {adUnitId, std::string(kAnyId)})
    if (auto it = lane.defaults.find(key); it != lane.defaults.end()) return it->second;
  return lane.fallback;
}

AdOutcome AdOutcomeScript::NextLoad(const std::string& adUnitId) { return Take(loads_, adUnitId); }
AdOutcome AdOutcomeScript::NextShow(const std::string& adUnitId) { return Take(shows_, adUnitId); }

// Counts both lanes for exactly this key; outcomes queued for any id are not included, though Take
// could use them for this id.
std::size_t AdOutcomeScript::Queued(const std::string& adUnitId) const {
  std::size_t n = 0;
  for (const Lane* lane : {&loads_, &shows_})
    if (auto it = lane->queued.find(adUnitId); it != lane->queued.end()) n += it->second.size();
  return n;
}

// The fallbacks survive, so later loads and shows still get the configured outcomes.
void AdOutcomeScript::Clear() {
  for (Lane* lane : {&loads_, &shows_}) {
    lane->queued.clear();
    lane->defaults.clear();
  }
}

}  // namespace vh::sim
