/*
 * Enters the shell's component types in the type registry, tying each class and its listed members
 * to string names. A chain starts with Register for one type, then adds fields, properties
 * computed by a getter, and handlers that can be called by name. The compiler checks the member
 * pointers but not the strings: renaming only the C++ member breaks the build here, while editing
 * a string compiles and changes the name that lookups must use. The platform headers supply full
 * definitions of types that headers such as main_menu_manager.h only forward-declare. The menu's
 * presentational pieces join through their own function at the end.
 */
#include "shell/shell_types.h"

#include "platform/audio/audio_source.h"
#include "platform/animation/rig.h"
#include "platform/render/material.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/particle_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shell/ads_initializer_load.h"
#include "shell/game_play_manager.h"
#include "shell/level_complete_ui.h"
#include "shell/level_fail_ui.h"
#include "shell/level_manager.h"
#include "shell/main_menu_manager.h"
#include "shell/menu_polish.h"
#include "shell/objective_ending_events.h"
#include "shell/objective_manager.h"
#include "shell/date_intro.h"
#include "shell/date_scenario.h"
#include "shell/stage_text_manager.h"
#include "shell/task_manager.h"

namespace vh {

// Member names belong to the type whose chain lists them, so the same string can serve several
// types: canvasGroup is registered for both LevelCompleteUI and LevelFailUI, and Loading for both
// GamePlayManager and MainMenuManager.
void RegisterShellTypes() {
  // The reference matters: the chains must add to the registry that Get returns, the one
  // RegisterMenuPolishTypes also fills, and not to a local copy.
  auto& r = TypeRegistry::Get();

  // A field exposes data under a name, while a handler exposes a method to be called by name, so
  // AdSceneLoad can be bound without the caller knowing this class.
  r.Register<AdsInitializerLoad>("AdsInitializerLoad")
      .Field("slider", &AdsInitializerLoad::slider)
      .Handler("AdSceneLoad", &AdsInitializerLoad::AdSceneLoad);

  // Instance is registered as a property with only a getter. Its lambda leaves the component
  // argument unnamed because it reads the class-wide GamePlayManager::Instance, so asking any
  // GamePlayManager gives the same answer. The strings repeat the members' exact spelling and
  // case, including HomeBarIamage, MovePositionhome and Movepositioncash; a name tidied on one
  // side only would no longer match.
  r.Register<GamePlayManager>("GamePlayManager")
      .Field("CashText", &GamePlayManager::CashText)
      .Field("CashBarImage", &GamePlayManager::CashBarImage)
      .Field("HomeBarIamage", &GamePlayManager::HomeBarIamage)
      .Field("UI", &GamePlayManager::UI)
      .Field("Click", &GamePlayManager::Click)
      .Field("Tap", &GamePlayManager::Tap)
      .Field("MovePositionhome", &GamePlayManager::MovePositionhome)
      .Field("Movepositioncash", &GamePlayManager::Movepositioncash)
      .Field("LevelCompleteUI", &GamePlayManager::LevelCompleteUI)
      .Field("Loading", &GamePlayManager::Loading)
      .Field("loadingslider", &GamePlayManager::loadingslider)
      .Property("Instance", [](GamePlayManager&) { return GamePlayManager::Instance; })
      .Handler("LoadingScreen", &GamePlayManager::LoadingScreen)
      .Handler("Home", &GamePlayManager::Home)
      .Handler("HideUI", &GamePlayManager::HideUI)
      .Handler("UISound", &GamePlayManager::UISound)
      .Handler("ClickSound", &GamePlayManager::ClickSound)
      .Handler("TapSound", &GamePlayManager::TapSound)
      .Handler("HighVibrate", &GamePlayManager::HighVibrate)
      .Handler("Reward2x", &GamePlayManager::Reward2x);

  // Levels and date levels are registered as two separate lists, levels and dateLevels. The three
  // popup handlers differ only by the number in their names, so a binding picks its popup by
  // choosing the name.
  r.Register<LevelManager>("LevelManager")
      .Field("levels", &LevelManager::levels)
      .Field("dateLevels", &LevelManager::dateLevels)
      .Field("GirlUnlockedPopup", &LevelManager::GirlUnlockedPopup)
      .Field("NightSkyBox", &LevelManager::NightSkyBox)
      .Field("DefaultSkyBox", &LevelManager::DefaultSkyBox)
      .Handler("OnNextButtonPressed", &LevelManager::OnNextButtonPressed)
      .Handler("LoadNextLevel", &LevelManager::LoadNextLevel)
      .Handler("SpecialDateLevel", &LevelManager::SpecialDateLevel)
      .Handler("LoadSpecialDateLevel", &LevelManager::LoadSpecialDateLevel)
      .Handler("HideGirlPurchasePopup1", &LevelManager::HideGirlPurchasePopup1)
      .Handler("HideGirlPurchasePopup2", &LevelManager::HideGirlPurchasePopup2)
      .Handler("HideGirlPurchasePopup3", &LevelManager::HideGirlPurchasePopup3)
      .Handler("LoadScene", &LevelManager::LoadScene);

  // GetFillValue appears twice under one name: the property hands its value to a reader, while the
  // handler calls the same method and drops the result. HandlerFn takes a lambda for this, where
  // the other handlers pass a member pointer directly. Reward2x and Money2x are separate entries,
  // so a binding to one does not reach the other.
  r.Register<LevelCompleteUI>("LevelCompleteUI")
      .Field("ClickImage", &LevelCompleteUI::ClickImage)
      .Field("HeartImage", &LevelCompleteUI::HeartImage)
      .Field("Friend", &LevelCompleteUI::Friend)
      .Field("HeartImageFiller", &LevelCompleteUI::HeartImageFiller)
      .Field("Rewards2x", &LevelCompleteUI::Rewards2x)
      .Field("Next", &LevelCompleteUI::Next)
      .Field("SpecialDate", &LevelCompleteUI::SpecialDate)
      .Field("LevelCompleteCash", &LevelCompleteUI::LevelCompleteCash)
      .Field("dateLevelNumber", &LevelCompleteUI::dateLevelNumber)
      .Field("statusText", &LevelCompleteUI::statusText)
      .Field("cashParticles", &LevelCompleteUI::cashParticles)
      .Field("canvasGroup", &LevelCompleteUI::canvasGroup)
      .Field("NameStatus", &LevelCompleteUI::NameStatus)
      .Property("GetFillValue", [](LevelCompleteUI& p) { return p.GetFillValue(); })
      .Handler("LoadFillValue", &LevelCompleteUI::LoadFillValue)
      .Handler("Show", &LevelCompleteUI::Show)
      .Handler("FillHeart", &LevelCompleteUI::FillHeart)
      .Handler("ShowDoubleRewardButtonAnimation", &LevelCompleteUI::ShowDoubleRewardButtonAnimation)
      .Handler("ShowNextButton", &LevelCompleteUI::ShowNextButton)
      .Handler("Reward2x", &LevelCompleteUI::Reward2x)
      .Handler("Money2x", &LevelCompleteUI::Money2x)
      .Handler("SaveFillValue", &LevelCompleteUI::SaveFillValue)
      // A button may be bound to it; the value it reads is the GetFillValue property.
      .HandlerFn("GetFillValue", [](LevelCompleteUI& p) { static_cast<void>(p.GetFillValue()); })
      .Handler("HighVibration", &LevelCompleteUI::HighVibration);

  // Only Show and Retry can be called by name here; HoldToSneak and SneakFillBar are data fields,
  // not actions.
  r.Register<LevelFailUI>("LevelFailUI")
      .Field("canvasGroup", &LevelFailUI::canvasGroup)
      .Field("HoldToSneak", &LevelFailUI::HoldToSneak)
      .Field("SneakFillBar", &LevelFailUI::SneakFillBar)
      .Handler("Show", &LevelFailUI::Show)
      .Handler("Retry", &LevelFailUI::Retry);

  // The private BuyGirl and SelectGirlFriend, which take a number, are not registered; bindings
  // reach the numbered public methods instead, such as BuyGirl2. SoundValueChanged is the handler
  // here that takes a value, a float from the slider's event. Mind the two counts when filling the
  // card lists: UnlockCard counts cards from 0 to 2, while BuyGirl counts girls from 1 to 3. The
  // fields ui and click are lower case here, unlike UI and Click in GamePlayManager.
  r.Register<MainMenuManager>("MainMenuManager")
      .Field("SettingsPanel", &MainMenuManager::SettingsPanel)
      .Field("GirlsPanel", &MainMenuManager::GirlsPanel)
      .Field("MainMenuSound", &MainMenuManager::MainMenuSound)
      .Field("ButtonClickSound", &MainMenuManager::ButtonClickSound)
      .Field("ui", &MainMenuManager::ui)
      .Field("click", &MainMenuManager::click)
      .Field("VolumeSlider", &MainMenuManager::VolumeSlider)
      .Field("VibrationSlider", &MainMenuManager::VibrationSlider)
      .Field("GirlsBuyButton", &MainMenuManager::GirlsBuyButton)
      .Field("GirlLock", &MainMenuManager::GirlLock)
      .Field("GirlHeartNumber", &MainMenuManager::GirlHeartNumber)
      .Field("BuyButtons", &MainMenuManager::BuyButtons)
      .Field("GirlfriendButtons", &MainMenuManager::GirlfriendButtons)
      .Field("NotEnoughCoinPanel", &MainMenuManager::NotEnoughCoinPanel)
      .Field("CashTest", &MainMenuManager::CashTest)
      .Field("Loading", &MainMenuManager::Loading)
      .Field("LoadingSlider", &MainMenuManager::LoadingSlider)
      .Handler("TapToPlay", &MainMenuManager::TapToPlay)
      .Handler("OnClickSettings", &MainMenuManager::OnClickSettings)
      .Handler("OnClickOkButton", &MainMenuManager::OnClickOkButton)
      .Handler("OnClickGirls", &MainMenuManager::OnClickGirls)
      .Handler("OnClickHome", &MainMenuManager::OnClickHome)
      .Handler("SoundValueChanged", &MainMenuManager::SoundValueChanged)
      .Handler("BuyGirl1", &MainMenuManager::BuyGirl1)
      .Handler("BuyGirl2", &MainMenuManager::BuyGirl2)
      .Handler("BuyGirl3", &MainMenuManager::BuyGirl3)
      .Handler("NotEnoughCoinOk", &MainMenuManager::NotEnoughCoinOk)
      .Handler("SelectDefaultGirl", &MainMenuManager::SelectDefaultGirl)
      .Handler("SelectGirlFriend1", &MainMenuManager::SelectGirlFriend1)
      .Handler("SelectGirlFriend2", &MainMenuManager::SelectGirlFriend2)
      .Handler("SelectGirlFriend3", &MainMenuManager::SelectGirlFriend3)
      .Handler("MoreGames", &MainMenuManager::MoreGames)
      .Handler("RateUs", &MainMenuManager::RateUs)
      .Handler("PrivacyPolicy", &MainMenuManager::PrivacyPolicy)
      .Handler("CrossPromotion", &MainMenuManager::CrossPromotion)
      .Handler("ShowInterstitial", &MainMenuManager::ShowInterstitial)
      .Handler("ButtonClick", &MainMenuManager::ButtonClick)
      .Handler("Clicksound", &MainMenuManager::Clicksound)
      .Handler("HighVibration", &MainMenuManager::HighVibration);

  // A currentLevel set through this field lasts only until Start, which overwrites it with the
  // stored level: a 5 set beforehand becomes 2 if the store holds 2. ShowObjectiveForLevel takes
  // its level as an argument and leaves currentLevel alone, so a later tap on play still shows the
  // copied level.
  r.Register<ObjectiveManager>("ObjectiveManager")
      .Field("objectives", &ObjectiveManager::objectives)
      .Field("playButton", &ObjectiveManager::playButton)
      .Field("currentLevel", &ObjectiveManager::currentLevel)
      .Handler("OnPlayButtonTapped", &ObjectiveManager::OnPlayButtonTapped)
      .Handler("ShowObjectiveForLevel", &ObjectiveManager::ShowObjectiveForLevel);

  // This handler shares its name with ObjectiveManager's but acts differently. Given three entries
  // and level 1, ObjectiveManager leaves only entry 1 on, while StageTextManager switches on all
  // three.
  r.Register<StageTextManager>("StageTextManager")
      .Field("objectives", &StageTextManager::objectives)
      .Handler("ShowObjectiveForLevel", &StageTextManager::ShowObjectiveForLevel);

  // TaskManager exposes a single field and no handler, so nothing on it can be called by name
  // through this registration.
  r.Register<TaskManager>("TaskManager").Field("StartCutscene", &TaskManager::StartCutscene);

  // The closing list is the only thing data can set: the delay is a compile-time constant and is
  // not registered. No handler is needed either, since enabling the component starts the wait.
  r.Register<ObjectiveEndingEvents>("ObjectiveEndingEvents")
      .Field("onObjectiveEnd", &ObjectiveEndingEvents::onObjectiveEnd);

  // DilaogueChunks, IkWeightleft and Ofcourse are spelled as their members are; whatever refers to
  // them by string must use the same spelling.
  r.Register<SpecialDateIntro>("SpecialDateIntro")
      .Field("Iphone", &SpecialDateIntro::Iphone)
      .Field("HangOutPanel", &SpecialDateIntro::HangOutPanel)
      .Field("DilaogueChunks", &SpecialDateIntro::DilaogueChunks)
      .Field("LeftArm", &SpecialDateIntro::LeftArm)
      .Field("Level", &SpecialDateIntro::Level)
      .Field("Intro", &SpecialDateIntro::Intro)
      .Field("changeRateUp", &SpecialDateIntro::changeRateUp)
      .Field("IkWeightleft", &SpecialDateIntro::IkWeightleft)
      .Handler("Ofcourse", &SpecialDateIntro::Ofcourse)
      .Handler("HangKissLevel", &SpecialDateIntro::HangKissLevel)
      .Handler("NoThanks", &SpecialDateIntro::NoThanks);

  // Registered with no fields or handlers, which makes the type known by name but gives data
  // nothing to set on it.
  r.Register<SpecialDateScenario>("SpecialDateScenario");
  // Adds VibrationSwitch, HapticsSetting, StoredVolume, CashLabel and GirlCardView to the same
  // registry, so a caller of RegisterShellTypes needs no second call for them.
  RegisterMenuPolishTypes();
}

}  // namespace vh
