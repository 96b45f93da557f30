#pragma once
// The base of every ad unit: one scene component per network, format and tier. It holds the unit's
// classification, its waterfall of ad-unit ids, the position in it, the two flags the managers read
// (AdReady, LoadingCycleRunning) and the unit's log-line conventions. The families (AdMob and MAX,
// full-screen and ad views) run the load cycles.
//
// One load in flight: a unit sends at most one load request at a time. A LoadAd that arrives while
// the unit's last request has not been answered is dropped (a debug line says so). A request left
// unanswered for kLoadAnswerTimeout is given up: every family takes it as that id's failure
// (OnNoAnswer) and moves on, and a late answer of the old one is discarded.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "plugin/base/ad_enums.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace vh {
template <class T>
class TypeBuilder;
}

namespace vh::VelmoraPlugin {

// What a unit has done, for the runner's report and the debug overlay.
struct AdUnitStats {
  struct Request {
    std::string adUnitId;
    double time = 0.0;               // s of game time when sent
    std::string outcome = "pending";  // "fill", "failed: ...", "no answer", "late: ..."
  };
  std::vector<Request> requests;  // the most recent kMaxRequests
  int fills = 0;
  int shows = 0;            // shows that put an ad on screen (or a view up)
  int displayFailures = 0;  // shows the network could not open
  int rewards = 0;
  int paidImpressions = 0;
  int revenueUnknown = 0;  // paid events whose value the network did not report
  double revenue = 0.0;    // in the networks' currencies (MAX: USD)
  // Per ad source that served the paid impressions ("AppLovin", "AdMob Network").
  struct Source {
    int impressions = 0;
    double revenue = 0.0;  // as above
  };
  std::map<std::string, Source, std::less<>> bySource;
  std::string lastShownAdUnitId;
  double lastShownAt = -1.0;  // s of game time
  // Why the last LoadAd sent nothing: "", "remote switch", "offline", "not initialised".
  std::string lastSkip;
  double retryAt = -1.0;    // s of game time the scheduled retry or reload runs, or -1
  bool listRanOut = false;  // the last id failed and nothing loads until the next request

  static constexpr std::size_t kMaxRequests = 200;
};

class AbstractAd : public Component {
 public:
  static constexpr double kLoadAnswerTimeout = 60.0;  // s

  bool enableThisAd = true;
  MediationNetwork mediationNetwork = MediationNetwork::AppLovinMax;
  AdType adType = AdType::Banner;
  AdPriority adPriority = AdPriority::Hi;
  bool isInit = false;
  bool debugAd = false;
  float nextAdLoadDelay = 0.1f;  // s before a retry or reload the unit schedules itself
  std::string idsPath;           // text file of ad-unit ids, for AssignIds (authoring only)
  std::vector<std::string> adIds;
  int Priority = 0;  // index into adIds of the id to try next or being tried
  std::string CurrAdId;

  // An ad is loaded and may be shown. Written by the unit only.
  [[nodiscard]] bool AdReady() const { return adReady_; }
  // A retry or reload has been scheduled and has not yet produced an ad or run out of ids.
  [[nodiscard]] bool LoadingCycleRunning() const { return loadingCycleRunning_; }

  virtual void InitializeAd() = 0;
  virtual void LoadAd() = 0;
  virtual void ShowAd() = 0;
  virtual void HideAd() {}
  virtual void DestroyAd() {}
  // Authoring: fills adIds from idsPath when the list is empty.
  virtual void OnValidate();
  // Authoring: stamps the class's classification and names the unit's object after it.
  virtual void UpdateScript() = 0;
  // Authoring: replaces adIds with the ids in the file at idsPath.
  void AssignIds();

  // The id the unit would request with now, or loads with (the test id when the unit uses it).
  [[nodiscard]] virtual bool RequestsWith(std::string_view adUnitId) const;
  [[nodiscard]] bool LoadInFlight() const;
  [[nodiscard]] const AdUnitStats& stats() const { return stats_; }

  // "Admob Interstitial Hi": network, format and tier by their names.
  [[nodiscard]] std::string Classification() const;

  void Log(std::string_view message) const;


 protected:
  // A line whose {0} {1} {2} are network, format and tier, and {3}... the extra values.
  template <class... A>
  [[nodiscard]] std::string Line(std::string_view format, const A&... extra) const {
    return fmt::format(fmt::runtime(format), ToString(mediationNetwork), ToString(adType), ToString(adPriority), extra...);
  }
  void SetAdReady(bool ready) { adReady_ = ready; }
  void SetLoadingCycleRunning(bool running) { loadingCycleRunning_ = running; }

  // A LoadAd that returns before sending a request: nothing is scheduled any more, so no cycle runs.
  void SkipLoad() { loadingCycleRunning_ = false; }
  // The preconditions every unit's LoadAd checks, in order: initialised, then connected. Logs the
  // unit's line for the first that fails and returns false.
  [[nodiscard]] bool CanStartLoad();
  // The full-screen units' LoadAd preconditions, in order: the unit's remote switch (remoteSwitch,
  // nullptr for none; refused with the "Can Not Load Due to Remote Config." line), then
  // CanStartLoad. A refusal ends the cycle (SkipLoad).
  [[nodiscard]] bool MayLoad(const char* remoteSwitch);
  // LoadAd after `delay` s (a retry or a reload), remembered for the debugger.
  void ScheduleLoad(float delay);
  void NoteSkip(std::string why) { stats_.lastSkip = std::move(why); }
  void NoteListRanOut() { stats_.listRanOut = true; }

  // One load in flight: false (and a debug line) while the last request waits for its answer.
  bool BeginLoad(const std::string& adUnitId);
  // Gives request `serial` up kLoadAnswerTimeout after now if it is still unanswered then: it is
  // ended as "no answer" and OnNoAnswer runs (the id's failure). Held by the unit's object.
  void WatchForAnswer(std::uint64_t serial);
  virtual void OnNoAnswer() {}
  [[nodiscard]] std::uint64_t loadSerial() const { return loadSerial_; }
  // Request `serial` is the one out and has had no answer yet (however long ago it was sent).
  [[nodiscard]] bool AwaitingAnswer(std::uint64_t serial) const { return loadInFlight_ && serial == loadSerial_; }
  // The answer to request `serial`; false when it is stale (a newer request replaced it).
  bool EndLoad(std::uint64_t serial, std::string outcome);
  // The answer to the request in flight, when the network names it only by ad-unit id.
  void EndLoad(std::string outcome);

  void NoteFill() { ++stats_.fills; }
  void NoteShow(const std::string& adUnitId);
  // The last show did not open after all: it counts as a display failure, not a show.
  void NoteShowFailed();
  void NoteReward() { ++stats_.rewards; }
  void NotePaid(double value, bool known, const std::string& source = "");

  // The InitializeAd of every unit: usable when enabled and given ids, else the unconditional line.
  void InitializeWith(std::string_view emptyLine, bool errorLevel);
  // The UpdateScript of every unit.
  void Stamp(MediationNetwork network, AdType type, AdPriority priority);

 private:
  bool adReady_ = false;
  bool loadingCycleRunning_ = false;
  Routine GiveUpUnanswered(std::uint64_t serial);
  bool loadInFlight_ = false;
  double loadSentAt_ = 0.0;  // s of game time
  std::uint64_t loadSerial_ = 0;
  AdUnitStats stats_;
};

// Registers AbstractAd with the type registry: the base's fields, properties and handlers, once on
// the base type.
void RegisterAbstractAd();

}  // namespace vh::VelmoraPlugin
