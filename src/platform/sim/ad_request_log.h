#pragma once
// What the simulated ad networks did, as a mediation debugger shows it: every request with its
// start, end, latency, outcome, the network's error code and message and, for a fill, the network
// that filled it; the network's own reloads (MAX reloading an expired ad) beside the callers' loads;
// per ad-unit id the fill and show counts and the ads it holds with their age and expiry; per
// network its start-up.
//
// Times are s on the real-time clock (it runs on while the app is in the background, as the
// networks' do); a request also keeps the game time it was sent at. A load the caller has stopped
// waiting for (kGiveUpSeconds after it was sent) is "no answer": a later answer to the same id does
// not make it a fill. Bounded: the most recent kMaxRequests requests of all ids for the timeline,
// and the most recent kRequestsPerId of each id, so an id stuck since start-up still shows why.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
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
  double start = 0.0;    // s of real time
  double gameStart = 0.0;  // s of game time
  std::optional<double> end;
  std::string outcome;   // "" while in flight; "fill", "nofill", "error", "no answer", "shown", "display failed", ...
  std::string code;      // the network's error code: MAX "204", "-1"; AdMob "com.google.android.gms.ads 3"
  std::string message;   // the network's error message
  std::string filledBy;  // a fill: the network that filled it ("AppLovin", "AdMob Network")
};

struct HeldAd {
  double since = 0.0;      // s of real time
  double expiresAt = 0.0;  // s of real time: no longer showable from then
};

struct AdIdCounts {
  int loads = 0;        // answered or given-up load requests (callers' and the network's own)
  int fills = 0;
  int showAttempts = 0;
  int shows = 0;        // shows that put the ad on screen
  std::string lastError;  // "code message" of the last failed load or show, or ""
  std::map<std::uint64_t, HeldAd> held;  // the loaded ads held, by the token Held gave
  std::deque<std::shared_ptr<AdRequestRecord>> recent;  // this id's most recent requests, oldest first
};

struct AdNetworkStatus {
  std::string state = "not started";  // "not started", "initialising", "ready", "failed"
  std::optional<double> initStarted, initEnded;  // s of real time
  std::string sdkVersion;
  struct Adapter {
    std::string name, status, version;
  };
  std::vector<Adapter> adapters;
};

class AdRequestLog {
 public:
  static constexpr std::size_t kMaxRequests = 400;
  static constexpr std::size_t kRequestsPerId = 50;
  static constexpr double kGiveUpSeconds = 60.0;  // a caller stops waiting for a load after this

  // A request starts; the serial answers it. Loads of one id are answered in the order sent.
  std::uint64_t Begin(std::string_view network, std::string_view format, std::string_view adUnitId,
                      std::string_view kind, double now, double gameNow = 0.0);
  // Answers every open request of that id and kind that is still awaited ("load" answers the
  // callers' loads that were joined to one network request). code and message are empty for a
  // success; filledBy names the filling network.
  void Answer(std::string_view adUnitId, std::string_view kind, std::string_view outcome, std::string_view code,
              std::string_view message, double now, std::string_view filledBy = "");
  // Loads nobody waits for any more become "no answer", ended when the caller gave up.
  void Sweep(double now);
  // A loaded ad is held until expiresAt; the token releases it.
  std::uint64_t Held(std::string_view adUnitId, double now, double expiresAt);
  void Released(std::string_view adUnitId, std::uint64_t token);
  void Released(std::string_view adUnitId);  // every ad of that id

  void InitStarted(std::string_view network, double now);
  void InitEnded(std::string_view network, bool ok, std::vector<AdNetworkStatus::Adapter> adapters,
                 std::string sdkVersion, double now);

  [[nodiscard]] const std::deque<std::shared_ptr<AdRequestRecord>>& requests() const { return requests_; }
  [[nodiscard]] const std::map<std::string, AdIdCounts, std::less<>>& ids() const { return ids_; }
  [[nodiscard]] const std::map<std::string, AdNetworkStatus, std::less<>>& networks() const { return networks_; }

  // The request's JSON: times, latency (or age while in flight), outcome, code, message, filler.
  [[nodiscard]] static nlohmann::json ToJson(const AdRequestRecord& r, double now);
  // One id's counts, rates and held ads, and its requests (most recent last). "requested" is false
  // for an id never asked for.
  [[nodiscard]] nlohmann::json IdJson(std::string_view adUnitId, double now) const;
  [[nodiscard]] nlohmann::json NetworkJson(std::string_view network, double now) const;

 private:
  void Close(AdIdCounts& c, AdRequestRecord& r, std::string_view outcome, std::string_view code,
             std::string_view message, double end);

  std::deque<std::shared_ptr<AdRequestRecord>> requests_;
  std::map<std::string, AdIdCounts, std::less<>> ids_;
  std::map<std::string, AdNetworkStatus, std::less<>> networks_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t nextHeld_ = 1;
};

}  // namespace vh::sim
