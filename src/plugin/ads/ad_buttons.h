#pragma once
// Four button components that send one ad request each when their UI button is clicked. When they
// start they take the button on their own object and listen to its clicks (an object without a button
// never fires); adManagerType picks the manager: Hybrid, AdMob, or AppLovin (no request at all).
#include "plugin/base/ad_enums.h"
#include "platform/core/component.h"
#include "platform/core/connection.h"
#include "platform/core/object.h"

namespace vh {
class Button;
}

namespace vh::VelmoraPlugin {

class AdButton : public Component {
 public:
  AdManagerType adManagerType = AdManagerType::Hybrid;
  Ref<Button> _button;

  void Start() override;
  void OnDestroy() override;
  virtual void OnButtonPress() = 0;

 private:
  // The button's click. A button on the same object may outlive this component: the connection
  // takes the call into it off the button's list when the component goes.
  Connection click_;
};

class BannerButton final : public AdButton {
 public:
  BannerFunctionToExecute bannerFunctionToExecute = BannerFunctionToExecute::Show;
  void OnButtonPress() override;
};

class MRecButton final : public AdButton {
 public:
  BannerFunctionToExecute bannerFunctionToExecute = BannerFunctionToExecute::Show;
  void OnButtonPress() override;
};

class InterstitialButton final : public AdButton {
 public:
  void OnButtonPress() override;
};

class RewardedButton final : public AdButton {
 public:
  int rewardsGiven = 0;  // times GiveReward ran
  void OnButtonPress() override;
  // The reward callback: the player has earned the reward.
  void GiveReward();
};

void RegisterAdButtons();

}  // namespace vh::VelmoraPlugin
