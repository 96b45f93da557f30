#pragma once
// Firebase Analytics for the game: waits for the SDK's dependency check, then moves the app on to
// nextSceneName, and sends named events once the dependencies are available. Events logged before
// that (or when they never become available) are dropped: there is no queue.
//
//   FirebaseSetup::Instance().LogEvent("Session_Start");
#include <string>

#include "plugin/base/singelton.h"
#include "platform/sdk/ad_impression.h"
#include "platform/sdk/firebase.h"

namespace vh::VelmoraPlugin {

class FirebaseSetup final : public Singelton<FirebaseSetup> {
 public:
  bool isInit = false;              // true once Firebase reported its dependencies available
  sdk::FirebaseApp* _app = nullptr;  // the default app, kept once available
  std::string nextSceneName;        // set in the scene: loaded after the dependency check

  // Starts the dependency check once; its end loads nextSceneName whatever the outcome.
  void Init();

  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& parameterValue);
  void LogEvent(const std::string& eventName, const sdk::Parameter& param);
  // The "ad_impression" event of a paid MAX impression not served by AdMob. adUnit is not used:
  // every value comes from impressionData.
  void LogAdImpressionForAppLovinMax(const std::string& adUnit, const sdk::max::AdInfo& impressionData);

  void Start() override;

 private:
  void OnDependenciesChecked(sdk::DependencyStatus status);
  void LoadNextScene();

  bool checking_ = false;  // a dependency check is under way or has finished
};

void RegisterFirebaseSetup();

}  // namespace vh::VelmoraPlugin
