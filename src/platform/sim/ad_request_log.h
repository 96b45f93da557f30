#pragma once
// What the simulated ad networks did, as a mediation debugger shows it: every request with its
// start, end, latency, outcome and the network's error code and message; the network's own reloads
// (MAX reloading an expired ad) beside the callers' loads; per ad-unit id the fill and show counts
// and the ad it holds with its age and expiry; per network its start-up. Bounded: the most recent
// kMaxRequests requests are kept.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vh::sim {

struct AdRequestRecord {
  std::uint64_t serial = 0;
  std::string network;   // "Admob" or "AppLovinMax"
  std::string format;    // "AppOpen", "Interstitial", "Rewarded", "Banner", "MREC"
  std::string adUnitId;
  std::string kind;      // "load" (a caller's), "reload" (the network's own), "show"
  double start = 0.0;    // s of game time
  std::optional<double> end;
  std::string outcome;   // "" while in flight; "fill", "nofill", "error", "shown", "display failed", ...
  std::string code;      // the network's error code: MAX "204", "-1"; AdMob "com.google.android.gms.ads 3"
  std::string message;   // the network's error message
};

struct AdIdCounts {
  int loads = 0;        // answered load requests (callers' and the network's own)
  int fills = 0;
  int showAttempts = 0;
  int shows = 0;        // shows that put the ad on screen
  std::string lastError;  // "code message" of the last failed load or show, or ""
  std::optional<double> heldSince;  // s: a loaded ad is held since then
  std::optional<double> expiresAt;  // s: and stops being showable then
};

struct AdNetworkStatus {
  std::string state = "not started";  // "not started", "initialising", "ready", "failed"
  std::optional<double> initStarted, initEnded;  // s of game time
  std::vector<std::pair<std::string, std::string>> adapters;  // class name, status
};

class AdRequestLog {
 public:
  static constexpr std::size_t kMaxRequests = 400;

  // A request starts; the serial answers it. Loads of one id are answered in the order sent.
  std::uint64_t Begin(std::string_view network, std::string_view format, std::string_view adUnitId,
                      std::string_view kind, double now);
  // Answers every open request of that id and kind ("load" answers the callers' loads that were
  // joined to one network request). code and message are empty for a success.
  void Answer(std::string_view adUnitId, std::string_view kind, std::string_view outcome, std::string_view code,
              std::string_view message, double now);
  void Held(std::string_view adUnitId, double now, double expiresAt);
  void Released(std::string_view adUnitId);

  void InitStarted(std::string_view network, double now);
  void InitEnded(std::string_view network, bool ok, std::vector<std::pair<std::string, std::string>> adapters, double now);

  [[nodiscard]] const std::deque<AdRequestRecord>& requests() const { return requests_; }
  [[nodiscard]] const std::map<std::string, AdIdCounts, std::less<>>& ids() const { return ids_; }
  [[nodiscard]] const std::map<std::string, AdNetworkStatus, std::less<>>& networks() const { return networks_; }

  // The request's JSON: times, latency (or age while in flight), outcome, code, message.
  [[nodiscard]] static nlohmann::json ToJson(const AdRequestRecord& r, double now);
  // One id's counts, rates and held ad, and its requests (most recent last).
  [[nodiscard]] nlohmann::json IdJson(std::string_view adUnitId, double now) const;
  [[nodiscard]] nlohmann::json NetworkJson(std::string_view network, double now) const;

 private:
  std::deque<AdRequestRecord> requests_;
  std::map<std::string, AdIdCounts, std::less<>> ids_;
  std::map<std::string, AdNetworkStatus, std::less<>> networks_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace vh::sim
