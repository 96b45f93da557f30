#pragma once
// What the two simulated ad networks share: the outcome script, the set-up of
// content/sim/ad_networks.json, the main-thread delivery of their callbacks, the one full-screen ad
// that can be on screen at a time, the banner-sized views on screen, and the record of every request
// for the runner's report. The AdMob and MAX simulations (admob_sim.h, max_sim.h) sit on top of it.
//
// Delivery: a callback posted with a delay runs at the start of the first frame at least that much
// game time later (at the earliest in the next frame); what is posted while the due callbacks run
// waits for the next frame. Pending callbacks die with the runtime.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/subsystem.h"
#include "platform/sim/ad_outcomes.h"
#include "platform/sim/ad_request_log.h"
#include "platform/sim/sdk_callback_queue.h"

namespace vh {
class Runtime;
}

namespace vh::sim {

// The set-up of one network.
struct AdNetworkSimConfig {
  double initSeconds = 0.3;  // s until initialisation reports
  bool initSucceeds = true;  // MAX: whether initialisation reports success (a missing SDK key fails too)
  // AdMob: the adapter status map initialisation reports (adapter class name, ready).
  std::vector<std::pair<std::string, bool>> adapters;
  std::map<std::string, std::string, std::less<>> adapterVersions;  // adapter class name → version
  std::string sdkVersion;  // as the network's inspector shows it
  std::string deviceAdvertisingId;  // MAX: the simulated device's advertising id ("" unknown)
  double expiryAppOpen = 4 * 3600.0;       // s a loaded app-open ad stays showable
  double expiryInterstitial = 3600.0;      // s a loaded interstitial stays showable
  double expiryRewarded = 3600.0;          // s a loaded rewarded ad stays showable
  double reloadRetrySeconds = 30.0;        // MAX: s before retrying a failed reload of an expired ad
  std::map<std::string, std::string, std::less<>> impression;  // default details of every ad
  bool fullScreenPausesApp = false;  // a shown full-screen ad sends the app to the background
};

struct AdSimConfig {
  // The defaults of content/sim/ad_networks.json: impressions carry a value unless told otherwise.
  AdSimConfig();

  AdOutcome load{AdOutcomeKind::Fill, 0.5, {}};  // what a load gets when nothing is scripted
  AdOutcome show{AdOutcomeKind::Watch, 5.0, {}};  // what a show gets when nothing is scripted
  double closeEarlySeconds = 1.0;                  // s on screen of a "closeearly" without @
  bool rewardFirst = true;                         // reward before close (false: close, then reward)
  AdNetworkSimConfig admob;
  AdNetworkSimConfig max;

  // Reads content/sim/ad_networks.json; throws ContentError naming the place of a bad value.
  static AdSimConfig FromJson(const nlohmann::json& j, const std::string& file);
};

class AdNetworkHub final : public Subsystem {
 public:
  static constexpr const char* kConfigFile = "sim/ad_networks.json";

  // Reads the set-up from rt's content (defaults when the content has none); throws ContentError for a
  // malformed file.
  explicit AdNetworkHub(Runtime& rt);
  AdNetworkHub(Runtime& rt, AdSimConfig config);

  static AdNetworkHub* Find(const Runtime& rt);

  [[nodiscard]] Runtime& runtime() const { return runtime_; }
  [[nodiscard]] const AdSimConfig& config() const { return config_; }
  void SetConfig(AdSimConfig config);
  [[nodiscard]] AdOutcomeScript& outcomes() { return outcomes_; }
  [[nodiscard]] double now() const;

  void Post(double delay, std::function<void()> fn, std::string what);
  void OnFrameBegin() override;

  // ---- the full-screen ad on screen -----------------------------------------------------------------
  struct FullScreenShow {
    std::string network;  // "Admob" or "AppLovinMax"
    std::string format;   // "AppOpen", "Interstitial" or "Rewarded"
    std::string adUnitId;
    bool rewarded = false;
    bool rewardEarned = false;
    double shownAt = 0.0;            // s of game time
    double seconds = 0.0;            // s on screen planned (it closes by itself then)
    std::function<void()> close;       // the user closes the ad now
    std::function<void()> earnReward;  // the user earns the reward now
  };
  [[nodiscard]] const FullScreenShow* OnScreen() const { return onScreen_ ? &*onScreen_ : nullptr; }
  // Puts an ad on screen (nothing else may be there) and returns its token.
  std::uint64_t BeginFullScreen(FullScreenShow show, bool pausesApp);
  void MarkRewardEarned(std::uint64_t token);
  // Takes the ad with this token off the screen; a stale token does nothing.
  void EndFullScreen(std::uint64_t token);
  // The runner's ad-close / ad-reward: false when no full-screen ad is on screen.
  bool CloseOnScreen();
  bool EarnRewardOnScreen();

  // ---- ad views (banners and MRECs) -----------------------------------------------------------------
  struct AdView {
    std::string network;
    std::string format;  // "Banner" or "MREC"
    std::string adUnitId;
    std::string position;
    bool loaded = false;
    bool visible = false;
  };
  // Where views sit: banner and MREC sizes in dp, and canvas units per dp on the 1080-wide canvas.
  static constexpr glm::vec2 kBannerDp{320.0f, 50.0f};
  static constexpr glm::vec2 kMrecDp{300.0f, 250.0f};
  static constexpr float kUnitsPerDp = 3.0f;
  // A view's rect on the canvas (canvas units, origin bottom-left) by its position name and size.
  static void ViewRect(const std::string& position, glm::vec2 size, glm::vec2 canvas, glm::vec2& min);
  [[nodiscard]] static glm::vec2 ViewSize(const AdView& view);
  // A press at this canvas point lands on an ad, not on the game: the full-screen ad covers
  // everything, a shown banner or MREC its rect. Every press, the player's and a script's, asks this.
  [[nodiscard]] bool CoversPoint(glm::vec2 canvasPoint, glm::vec2 canvas) const;
  std::uint64_t AddView(AdView view);
  AdView* View(std::uint64_t key);
  void RemoveView(std::uint64_t key);
  [[nodiscard]] const std::map<std::uint64_t, AdView>& views() const { return views_; }

  // ---- record ---------------------------------------------------------------------------------------
  // A caller's load request for adUnitId, and its answer. The network's own reloads are not counted
  // here (LoadsAwaitingAnswer) but go to the request log (NoteNetworkReload).
  void NoteLoadRequest(const std::string& adUnitId);
  void NoteLoadAnswer(const std::string& adUnitId, const std::string& outcome);
  // The same with what the request log keeps: the network and format, the answer's kind and the
  // network's error code and message ("" for a fill).
  void NoteLoadRequest(const std::string& adUnitId, std::string_view network, std::string_view format);
  void NoteLoadAnswer(const std::string& adUnitId, const AdOutcome& outcome, std::string_view code,
                      std::string_view message, std::string_view filledBy = "");
  // filledBy: the network that filled (a fill only).
  // The network reloads an id on its own (an expired ad, a failed reload retried), and its answer.
  void NoteNetworkReload(const std::string& adUnitId, std::string_view network, std::string_view format);
  void NoteNetworkReloadAnswer(const std::string& adUnitId, const AdOutcome& outcome, std::string_view code,
                               std::string_view message, std::string_view filledBy = "");
  // A show of adUnitId and its outcome: shown, or failed with the network's code and message.
  void NoteShowAttempt(const std::string& adUnitId, std::string_view network, std::string_view format);
  void NoteShowAnswer(const std::string& adUnitId, bool shown, std::string_view code, std::string_view message);
  // The network holds a loaded ad for adUnitId until expiresAt (s of real time); the token releases
  // that ad (a destroyed one), the id alone every ad of the id.
  std::uint64_t NoteHeld(const std::string& adUnitId, double expiresAt) { return log_.Held(adUnitId, now(), expiresAt); }
  void NoteReleased(const std::string& adUnitId, std::uint64_t token) { log_.Released(adUnitId, token); }
  void NoteReleased(const std::string& adUnitId) { log_.Released(adUnitId); }
  // The adapters a network's initialisation reports, with their versions; an AdMob start that
  // succeeds with none configured reports the SDK itself (orSdk).
  [[nodiscard]] static std::vector<AdNetworkStatus::Adapter> AdapterReport(const AdNetworkSimConfig& net,
                                                                          std::string_view ready,
                                                                          std::string_view notReady, bool orSdk);
  [[nodiscard]] AdRequestLog& requestLog() { return log_; }
  [[nodiscard]] const AdRequestLog& requestLog() const { return log_; }
  // Requests of adUnitId sent and not answered yet, and not yet given up on: a caller stops waiting
  // kCallerGiveUpSeconds after sending, and a request abandoned then is no longer awaited.
  [[nodiscard]] int LoadsAwaitingAnswer(const std::string& adUnitId) const;
  static constexpr double kCallerGiveUpSeconds = 60.0;
  void NoteShow(const std::string& adUnitId, const std::string& outcome);
  void NoteRewardDelivered() { ++rewardsDelivered_; }
  [[nodiscard]] std::uint64_t rewardsDelivered() const { return rewardsDelivered_; }

  void Report(nlohmann::json& out) const override;

 private:
  struct IdRecord {
    std::deque<double> awaitingSince;  // s of game time each unanswered request was sent
    std::deque<std::string> requests;  // "t=1.2 load fill", most recent last, bounded
  };
  void Record(IdRecord& r, std::string line);

  Runtime& runtime_;
  AdSimConfig config_;
  AdOutcomeScript outcomes_;
  SdkCallbackQueue queue_;
  std::optional<FullScreenShow> onScreen_;
  std::uint64_t onScreenToken_ = 0;
  std::uint64_t nextToken_ = 1;
  bool pausedByAd_ = false;
  std::map<std::uint64_t, AdView> views_;
  std::uint64_t nextView_ = 1;
  std::map<std::string, IdRecord, std::less<>> records_;
  std::uint64_t rewardsDelivered_ = 0;
  AdRequestLog log_;
};

}  // namespace vh::sim
