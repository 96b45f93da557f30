#pragma once
// What the simulated ad networks answer, per ad-unit id: the outcome queue that scripts fill (the
// runner's `ad` and `ad-default` commands) and the defaults of content/sim/ad_networks.json. Both
// networks share one queue; AdMob and MAX ids never collide.
//
//   ad ID fill@2 network=Unity revenue=0.002 nofill     (two loads of ID: a fill after 2 s, then no fill)
//   ad * watch@8                                        (the next show of any id: 8 s on screen)
//
// Load outcomes are taken by loads, show outcomes by shows. A request takes, in this order, the next
// queued outcome of its own id, the next queued outcome of "*", the default of its id, the default of
// "*", and the network's configured default.
#include <cstdint>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vh::sim {

enum class AdOutcomeKind : std::uint8_t {
  Fill,         // load: an ad
  NoFill,       // load: no ad to serve
  Error,        // load: a request error
  NoAnswer,     // load: the network never answers
  Watch,        // show: on screen, closed after the time on screen; a rewarded ad earns its reward
  CloseEarly,   // show: closed by the user before the reward
  DisplayFail,  // show: the ad fails to open
};

// An outcome's details, key → value (below).
using AdDetails = std::map<std::string, std::string, std::less<>>;
// `over`'s details on top of `base`'s (an ad's defaults under what a load or show says).
[[nodiscard]] AdDetails MergeDetails(AdDetails base, const AdDetails& over);
[[nodiscard]] std::string DetailOf(const AdDetails& d, std::string_view key, std::string_view fallback = {});
// The detail as a number, or fallback when absent or not a number.
[[nodiscard]] double NumberDetailOf(const AdDetails& d, std::string_view key, double fallback);

[[nodiscard]] bool IsLoadOutcome(AdOutcomeKind kind);
[[nodiscard]] std::string_view ToString(AdOutcomeKind kind);

struct AdOutcome {
  AdOutcomeKind kind = AdOutcomeKind::Fill;
  double seconds = -1.0;  // s: latency of a load's answer, or time on screen of a show; < 0: default
  // Impression and error details: network=, revenue=, micros=, currency=, precision=, placement=,
  // format=, sourceid=, adapter=, message=, rewardtype=, amount=.
  AdDetails details;

  [[nodiscard]] std::string Detail(std::string_view key, std::string_view fallback = {}) const;
  // The detail as a number, or fallback when absent or not a number.
  [[nodiscard]] double NumberDetail(std::string_view key, double fallback) const;
  [[nodiscard]] std::string ToString() const;  // "fill@0.5 network=Unity"
};

// A word of an outcome list that does not parse; the message names the word.
class AdOutcomeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses outcome words: a word "kind" or "kind@SECONDS", followed by its "key=value" details.
// `reward` is a synonym of `watch`. Throws AdOutcomeError with a message naming the word.
std::vector<AdOutcome> ParseAdOutcomes(const std::vector<std::string>& words);

class AdOutcomeScript {
 public:
  static constexpr const char* kAnyId = "*";

  void Queue(const std::string& adUnitId, const AdOutcome& outcome);
  void SetDefault(const std::string& adUnitId, const AdOutcome& outcome);
  // The fallbacks when neither a queue nor a default applies.
  void SetFallbacks(const AdOutcome& load, const AdOutcome& show);

  AdOutcome NextLoad(const std::string& adUnitId);
  AdOutcome NextShow(const std::string& adUnitId);
  [[nodiscard]] std::size_t Queued(const std::string& adUnitId) const;
  void Clear();

 private:
  struct Lane {
    std::map<std::string, std::deque<AdOutcome>, std::less<>> queued;
    std::map<std::string, AdOutcome, std::less<>> defaults;
    AdOutcome fallback;
  };
  static AdOutcome Take(Lane& lane, const std::string& adUnitId);

  Lane loads_{{}, {}, AdOutcome{AdOutcomeKind::Fill, 0.5, {}}};
  Lane shows_{{}, {}, AdOutcome{AdOutcomeKind::Watch, 5.0, {}}};
};

}  // namespace vh::sim
