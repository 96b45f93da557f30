/*
 * Keeps the state that ad units share: their ids, whether they may load, the request in flight,
 * and the counts of shows and payments. MayLoad decides whether a load may start, BeginLoad
 * records it under a new serial, and WatchForAnswer puts a time limit on it. An answer comes back
 * through EndLoad with its serial, which tells a current answer from one to a request already
 * given up on. The stats are updated along the way, with times taken from the runtime's clock.
 */
#include "plugin/ads/abstract_ad.h"

#include "plugin/ads/internet_checker.h"
#include "plugin/services/remote_config.h"

#include <nlohmann/json.hpp>

#include "plugin/ads/ad_id_list.h"
#include "platform/core/content.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/core/safe_file.h"
#include "platform/core/text.h"

namespace vh::VelmoraPlugin {

std::string AbstractAd::Classification() const { return Line("{0} {1} {2}"); }

void AbstractAd::Log(std::string_view message) const {
  if (debugAd) Debug::Log(message);
}

bool AbstractAd::RequestsWith(std::string_view adUnitId) const {
  for (const auto& id : adIds)
    if (id == adUnitId) return true;
  return false;
}

bool AbstractAd::LoadInFlight() const {
  // The flag alone does not block a load: once the timeout has passed the request no longer
  // counts, so a lost answer cannot hold the unit up for good.
  return loadInFlight_ && runtime().clock().time - loadSentAt_ < kLoadAnswerTimeout;
}

bool AbstractAd::BeginLoad(const std::string& adUnitId) {
  if (LoadInFlight()) {
    Log(Line("{0} {1} {2} Load Called But A Load Is Already In Flight."));
    return false;
  }
  // The flag can still be set here when the last request timed out. Its record is closed before
  // the new one is added, because EndLoad only writes to the last record.
  if (loadInFlight_ && !stats_.requests.empty() && stats_.requests.back().outcome == "pending")
    stats_.requests.back().outcome = "no answer";
  loadInFlight_ = true;
  loadSentAt_ = runtime().clock().time;
  stats_.lastSkip.clear();
  stats_.listRanOut = false;
  stats_.retryAt = -1.0;
  // From here on, answers carrying an older serial are treated as late.
  ++loadSerial_;
  stats_.requests.push_back(AdUnitStats::Request{adUnitId, loadSentAt_, "pending"});
  // The oldest record is dropped, so the last one is still the current request.
  if (stats_.requests.size() > AdUnitStats::kMaxRequests) stats_.requests.erase(stats_.requests.begin());
  return true;
}

void AbstractAd::WatchForAnswer(std::uint64_t serial) {
  // A request already answered by now needs no timer.
  if (AwaitingAnswer(serial)) StartCoroutine(GiveUpUnanswered(serial));
}

Routine AbstractAd::GiveUpUnanswered(std::uint64_t serial) {
  co_await Wait(static_cast<float>(kLoadAnswerTimeout));
  if (!AwaitingAnswer(serial)) co_return;  // answered, or a newer request is out
  // Left waiting, a retry's cycle flag would stay set and nothing would load the unit again; a
  // late answer is discarded.
  EndLoad("no answer");
  // Called after EndLoad, so it runs with no load in flight.
  OnNoAnswer();
}

// Returns false for an answer that came too late, which tells the caller not to act on it.
bool AbstractAd::EndLoad(std::uint64_t serial, std::string outcome) {
  if (serial != loadSerial_ || !loadInFlight_) {
    // The answer to a request given up on: record it, change nothing.
    for (auto it = stats_.requests.rbegin(); it != stats_.requests.rend(); ++it)
      if (it->outcome == "no answer") {
        // The new text no longer matches the search, so another late answer marks the next older
        // unanswered request instead of this one.
        it->outcome = "late: " + outcome;
        break;
      }
    return false;
  }
  EndLoad(std::move(outcome));
  return true;
}

void AbstractAd::EndLoad(std::string outcome) {
  // Without this test, a second call would overwrite the outcome of a request that is already
  // finished.
  if (!loadInFlight_) return;
  loadInFlight_ = false;
  if (!stats_.requests.empty()) stats_.requests.back().outcome = std::move(outcome);
}

void AbstractAd::NoteShow(const std::string& adUnitId) {
  ++stats_.shows;
  stats_.lastShownAdUnitId = adUnitId;
  stats_.lastShownAt = runtime().clock().time;
}

void AbstractAd::NoteShowFailed() {
  // Takes back the show counted by NoteShow: 3 shows and one failure become 2 shows and 1 display
  // failure. The last shown id and time stay as they were.
  if (stats_.shows > 0) --stats_.shows;
  ++stats_.displayFailures;
}

void AbstractAd::NotePaid(double value, bool known, const std::string& source) {
  ++stats_.paidImpressions;
  // A payment of unknown value still counts as an impression but adds nothing to the revenue. One
  // payment of 0.02 and one unknown give 2 impressions, a revenue of 0.02 and 1 unknown.
  if (known) stats_.revenue += value;
  else ++stats_.revenueUnknown;
  AdUnitStats::Source& s = stats_.bySource[source.empty() ? std::string("unknown") : source];
  ++s.impressions;
  if (known) s.revenue += value;
}

void AbstractAd::ScheduleLoad(float delay) {
  // The method is called by name, so this string has to change along with LoadAd.
  Invoke("LoadAd", delay);
  stats_.retryAt = runtime().clock().time + delay;
}

void AbstractAd::InitializeWith(std::string_view emptyLine, bool errorLevel) {
  // Both ids and the enable switch are needed. If either is missing, the line is logged and isInit
  // is left alone, and CanStartLoad refuses the unit while that is false.
  if (!adIds.empty() && enableThisAd) {
    isInit = true;
    return;
  }
  std::string line = Line(emptyLine);
  if (errorLevel) Debug::LogError(line);
  else Debug::Log(line);
}

void AbstractAd::Stamp(MediationNetwork network, AdType type, AdPriority priority) {
  // The fields are set before the name is built, since Line is handed only the template. Only
  // full-screen types get the third part in their name.
  mediationNetwork = network;
  adType = type;
  adPriority = priority;
  bool fullScreen = type == AdType::RewardedVideo || type == AdType::Splash || type == AdType::Interstitial;
  gameObject().name = fullScreen ? Line("{0}_{1}_{2}") : Line("{0}_{1}");
}

void AbstractAd::OnValidate() {
  // Ids already in the list win; the file is read only when there are none.
  if (enableThisAd && !idsPath.empty() && adIds.empty()) AssignIds();
}

void AbstractAd::AssignIds() {
  // Cleared first, so a failed read leaves the list empty instead of keeping old ids.
  adIds.clear();
  // Read from the content folder only: a relative path is taken from it, an absolute one must lie in it.
  const Content* content = Content::Current();
  std::filesystem::path file;
  try {
    // Thrown so that a missing content folder is logged by the same handler as a bad path.
    if (content == nullptr) throw ContentError("no content folder is loaded");
    file = PathInsideContent(content->dir(), idsPath, "idsPath");
  } catch (const ContentError& e) {
    Debug::LogErrorf("Could not read the ad-unit id file '{}': {}.", TextExcerpt(idsPath), e.what());
    return;
  }
  // A regular file under the cap only: a FIFO would hang the scene's start, /dev/zero fill memory.
  std::string text;
  std::string why;
  if (!ReadRegularFile(file, kAdIdFileCap, text, why)) {
    Debug::LogErrorf("Could not read the ad-unit id file '{}': it {}.", TextExcerpt(idsPath), why);
    return;
  }
  for (const AdIdLine& l : ParseAdIdLines(text)) {
    Debug::Log("Banner ID Added To List : " + l.asRead);
    adIds.push_back(l.trimmed);
  }
}

bool AbstractAd::MayLoad(const char* remoteSwitch) {
  // A null switch name skips the remote check.
  if (remoteSwitch && !RemoteConfig::Instance().GetRemoteConfigBool(remoteSwitch, true)) {
    // Format before network: the one line that breaks the order.
    Log(fmt::format("{0} {1} {2} Can Not Load Due to Remote Config.", ToString(adType), ToString(mediationNetwork),
                    ToString(adPriority)));
    NoteSkip("remote switch");
    SkipLoad();
    return false;
  }
  if (!CanStartLoad()) {
    SkipLoad();  // a skipped retry must not leave the cycle flag set for good
    return false;
  }
  return true;
}

bool AbstractAd::CanStartLoad() {
  // Cleared before the tests, so a refused load does not leave a retry time that has passed.
  stats_.retryAt = -1.0;  // whatever was scheduled has run
  if (!isInit) {
    Log(Line("{0} {1} {2} Load Called But This Ad Is Not Initialized."));
    NoteSkip("not initialised");
    return false;
  }
  if (!InternetChecker::Instance().IsInternetAvailable()) {
    Log(Line("{0} {1} {2} Load Called But Internet Not Available"));
    NoteSkip("offline");
    return false;
  }
  return true;
}

void RegisterAbstractAd() {
  TypeRegistry::Get()
      .Register<AbstractAd>("AbstractAd")
      .Field("enableThisAd", &AbstractAd::enableThisAd)
      .Field("mediationNetwork", &AbstractAd::mediationNetwork)
      .Field("adType", &AbstractAd::adType)
      .Field("adPriority", &AbstractAd::adPriority)
      .Field("isInit", &AbstractAd::isInit)
      .Field("debugAd", &AbstractAd::debugAd)
      .Field("nextAdLoadDelay", &AbstractAd::nextAdLoadDelay)
      .Field("idsPath", &AbstractAd::idsPath)
      .Field("adIds", &AbstractAd::adIds)
      .Field("Priority", &AbstractAd::Priority)
      .Field("CurrAdId", &AbstractAd::CurrAdId)
      .Property("AdReady", [](AbstractAd& a) { return a.AdReady(); })
      .Property("LoadingCycleRunning", [](AbstractAd& a) { return a.LoadingCycleRunning(); })
      .Property("LoadInFlight", [](AbstractAd& a) { return a.LoadInFlight(); })
      .Handler("InitializeAd", &AbstractAd::InitializeAd)
      .Handler("LoadAd", &AbstractAd::LoadAd)
      .Handler("ShowAd", &AbstractAd::ShowAd)
      .Handler("HideAd", &AbstractAd::HideAd)
      .Handler("DestroyAd", &AbstractAd::DestroyAd)
      .Handler("OnValidate", &AbstractAd::OnValidate)
      .Handler("UpdateScript", &AbstractAd::UpdateScript)
      .Handler("AssignIds", &AbstractAd::AssignIds);
}

}  // namespace vh::VelmoraPlugin
