/*
 * Runs a phone chat that opens once the phone is unlocked, either from a saved preference or
 * through a rewarded offer. The player then makes two choices, a topic and an answer, and each
 * passes through StartExchange(), which guards it, prepares the images and hides the buttons.
 * RunExchange() plays the lines and EndExchange() decides what follows: answer buttons after a
 * topic, the level's completion after an answer. A single table maps each exchange to its images,
 * so these steps work on the same ones.
 */
#include "levels/level3_manager.h"

#include <fmt/format.h>

#include "platform/animation/animator.h"
#include "platform/core/missing_reference.h"
#include "platform/core/reflection.h"
#include "platform/store/player_prefs.h"
#include "shell/store_keys.h"
#include "toolkit/rewarded_gate.h"

namespace vh {

namespace {

// One row drives a whole exchange. With k 5 and p 1, as for "OnYesDialogue_ForGoDrive", both sides
// use bubble 5 of their own list, avatar 1 and the parent object at 1.
struct ExchangeRow {
  const char* routine;  // the routine's name, for the log
  std::size_t k;        // line index: which bubble of each side
  std::size_t p;        // slot: which avatars and parent (0 question, 1 answer)
};

// Indexed by Level3Manager::Exchange.
constexpr std::array<ExchangeRow, 6> kExchanges{{
    {"LetsGo_ForDriveDialgue", 0, 0},
    {"StealFatherCarDialogue", 3, 0},
    {"OnYesDialogue_ForGoDrive", 5, 1},
    {"OnNoDialogue_ForGoDrive", 4, 1},
    {"OnYesDialogue_ForStealFatherCar", 2, 1},
    {"OnNoDialogue_ForStealFatherCar", 1, 1},
}};

// The enum value is used directly as the array index with no range check, so the rows must keep
// the enum's order and a new enumerator needs a row of its own.
const ExchangeRow& RowOf(Level3Manager::Exchange e) { return kExchanges[static_cast<std::size_t>(e)]; }

// Separates the two topic exchanges from the four answers; StartExchange() uses it to pick which
// once-only flag applies.
bool IsQuestion(Level3Manager::Exchange e) {
  return e == Level3Manager::Exchange::DriveQuestion || e == Level3Manager::Exchange::CarQuestion;
}

void EnableAnimator(GameObject& boy) {
  auto* animator = boy.GetComponent<Animator>();
  if (animator == nullptr) throw MissingReference("Level3Manager.Boy has no Animator");
  animator->SetEnabled(true);
}

}  // namespace

Level3Manager::Level3Manager() {
  celebration.Bind(*this);
  celebration.style = CelebrationStyle{RewardVariant::R2, CashRule::Add100};
}

void Level3Manager::Start() {
  celebration.ambience = _ambience;
  // A stored 1 means the phone was unlocked earlier, so the intro starts at once. Otherwise the
  // purchase view is shown and the chat waits for PurchaseMobile().
  if (PlayerPrefs::Get(keys::Mobile) == 1) {
    StartPhoneIntro(kHidePhoneOwned);
    StartCoroutine(MobileCameraSwitching());
  } else {
    _cameraObject->SetActive(true);
    _mobileUI->SetActive(true);
    _bgMobilePurchasing->SetActive(true);
  }
  kit.HideHud();
  _ambience->Play();
}

// Shared by the owned and the newly unlocked path, which differ only in how long the phone stays
// visible. It doesn't open the chat; both callers start MobileCameraSwitching() themselves.
void Level3Manager::StartPhoneIntro(float hidePhoneAfter) {
  // PurchaseMobile() tests this flag, so it also refuses an unlock when Start() has already begun
  // the intro for an owned phone.
  introStarted_ = true;
  _cameraObject->SetActive(false);
  _mobileUI->SetActive(false);
  _objective->SetActive(true);
  _bgMobilePurchasing->SetActive(false);
  EnableAnimator(*Boy);
  Invoke(&Level3Manager::HideMobilePhone, hidePhoneAfter);
}

void Level3Manager::GetMobile() { OfferRewardedGate(*this, &Level3Manager::PurchaseMobile, "PurchaseMobile"); }

// The continuation of the rewarded offer, also registered as a handler, so it can be reached more
// than once. A repeat would start a second intro and a second camera routine.
void Level3Manager::PurchaseMobile() {
  if (introStarted_) {
    Debug::Log("Level3Manager: the phone is already unlocked");
    return;
  }
  StartPhoneIntro(kHidePhoneAfterUnlock);
  // Written only once the reward is granted; later starts of the level then take the owned path in
  // Start().
  PlayerPrefs::Set(keys::Mobile, 1);
  StartCoroutine(MobileCameraSwitching());
}

void Level3Manager::HideMobilePhone() { Iphone->SetActive(false); }

// The second wait begins when the first ends, so the chat panel appears kChatDelay plus
// kChatPanelDelay after the intro starts. Hiding the phone runs on its own timer.
Routine Level3Manager::MobileCameraSwitching() {
  co_await Wait(kChatDelay);
  cameramove->SetActive(false);
  co_await Wait(kChatPanelDelay);
  _chatUI->SetActive(true);
}

void Level3Manager::OnClick_LetsGoForDrive() { StartExchange(Exchange::DriveQuestion); }
void Level3Manager::OnClick_StealFatherCar() { StartExchange(Exchange::CarQuestion); }

void Level3Manager::StealFatherCar() {
  OfferRewardedGate(*this, &Level3Manager::OnClick_LetsGoForDrive, "OnClick_LetsGoForDrive");
}

// The Yes answer goes through a rewarded offer and its exchange starts only in the continuation,
// AdsCalling(). Until then answerChosen_ is untouched and both answer buttons remain; No starts
// its exchange directly.
void Level3Manager::Yes_Lie_ForGoDrive() { OfferRewardedGate(*this, &Level3Manager::AdsCalling, "AdsCalling"); }
void Level3Manager::AdsCalling() { StartExchange(Exchange::DriveYes); }
void Level3Manager::No_Truth_ForGoDrive() { StartExchange(Exchange::DriveNo); }

// Follows the same pattern for the car topic, with OnAd() as the continuation.
void Level3Manager::Yes_Lie_ForStealFatherCar() { OfferRewardedGate(*this, &Level3Manager::OnAd, "OnAd"); }
void Level3Manager::OnAd() { StartExchange(Exchange::CarYes); }
void Level3Manager::No_Truth_ForStealFatherCar() { StartExchange(Exchange::CarNo); }

void Level3Manager::StartExchange(Exchange e) {
  const ExchangeRow& row = RowOf(e);
  // The press hides the buttons that offered the choice, so a player cannot pick twice; a second
  // call by other means (a late reward, a bound event) would play a second exchange and a second
  // celebration, and is refused.
  bool& chosen = IsQuestion(e) ? topicChosen_ : answerChosen_;
  if (chosen) {
    Debug::Logf("Level3Manager: {} not started, this choice was already made", row.routine);
    return;
  }
  // chosen is a reference, so this sets the member itself. DriveQuestion and CarQuestion share
  // topicChosen_, so starting one closes the other; the four answers share answerChosen_ in the
  // same way.
  chosen = true;
  RefAt(_boyDialogueParentObjectGoDrive, row.p, "Level3Manager", "_boyDialogueParentObjectGoDrive").SetActive(true);
  // The boy's and the girl's images are both prepared now, because RunExchange() plays the two
  // sides as one sequence using the same row.
  Zero(RefAt(_boyIcon, row.p, "Level3Manager", "_boyIcon"));
  Zero(RefAt(_boyDialgueBar, row.k, "Level3Manager", "_boyDialgueBar"));
  Zero(RefAt(_girlIcon, row.p, "Level3Manager", "_girlIcon"));
  Zero(RefAt(_girlDialgueBar, row.k, "Level3Manager", "_girlDialgueBar"));
  // Both buttons of the pair go, whichever was pressed. A topic press hides the two topics, and an
  // answer hides only the pair belonging to its own topic.
  switch (e) {
    case Exchange::DriveQuestion:
    case Exchange::CarQuestion:
      _letsGoForDrive->gameObject().SetActive(false);
      _stealFatherCar->gameObject().SetActive(false);
      break;
    case Exchange::DriveYes:
    case Exchange::DriveNo:
      _yes_Lie_GoDrive->gameObject().SetActive(false);
      _no_Truth_GoDrive->gameObject().SetActive(false);
      break;
    case Exchange::CarYes:
    case Exchange::CarNo:
      _yes_Lie_StealFatherCar->gameObject().SetActive(false);
      _no_Truth_StealFatherCar->gameObject().SetActive(false);
      break;
  }
  kit.ButtonEffects();
  RunExchange(e);
}

// Kept apart from StartExchange() because the registered routine names enter here directly. On
// that route no flag is checked or set, no images are prepared and no buttons are hidden.
void Level3Manager::RunExchange(Exchange e) {
  const ExchangeRow& row = RowOf(e);
  Debug::Logf("Level3Manager: {}", row.routine);
  ChatExchange lines{&RefAt(_boyIcon, row.p, "Level3Manager", "_boyIcon"), &RefAt(_boyDialgueBar, row.k, "Level3Manager", "_boyDialgueBar"),
                     &RefAt(_girlIcon, row.p, "Level3Manager", "_girlIcon"), &RefAt(_girlDialgueBar, row.k, "Level3Manager", "_girlDialgueBar")};
  // The callback runs after the chat lines have played, when this function has long returned, so e
  // is captured by value. It also uses this, so the level must still exist at that point.
  StartCoroutine(PlayChatExchange(lines, _messagesound, [this, e] { EndExchange(e); }));
}

void Level3Manager::EndExchange(Exchange e) {
  switch (e) {
    case Exchange::DriveQuestion:
      _yes_Lie_GoDrive->gameObject().SetActive(true);
      _no_Truth_GoDrive->gameObject().SetActive(true);
      break;
    case Exchange::CarQuestion:
      _yes_Lie_StealFatherCar->gameObject().SetActive(true);
      _no_Truth_StealFatherCar->gameObject().SetActive(true);
      break;
    // Reached by the four answer exchanges, which all finish the level in the same way.
    default:
      // The method is given as a string here, unlike the member pointer in StartPhoneIntro(), so
      // the compiler can't check the name.
      Invoke("LevelCompleteDialogue", kCompleteDelay);
      break;
  }
}

// Publishes fields and handlers under string names. The six HandlerFn names repeat the routine
// strings in kExchanges, and each has to pass the exchange whose row carries that name, or the log
// would report a different routine from the one requested.
void RegisterLevel3Manager() {
  using L = Level3Manager;
  using E = Level3Manager::Exchange;
  auto b = TypeRegistry::Get().Register<L>("Level3Manager");
  b.Field("_cameraObject", &L::_cameraObject)
      .Field("_mobileUI", &L::_mobileUI)
      .Field("_chatUI", &L::_chatUI)
      .Field("_bgMobilePurchasing", &L::_bgMobilePurchasing)
      .Field("_boyDialogueParentObjectGoDrive", &L::_boyDialogueParentObjectGoDrive)
      .Field("_boyIcon", &L::_boyIcon)
      .Field("_girlIcon", &L::_girlIcon)
      .Field("_boyDialgueBar", &L::_boyDialgueBar)
      .Field("_girlDialgueBar", &L::_girlDialgueBar)
      .Field("_yes_Lie_GoDrive", &L::_yes_Lie_GoDrive)
      .Field("_no_Truth_GoDrive", &L::_no_Truth_GoDrive)
      .Field("_yes_Lie_StealFatherCar", &L::_yes_Lie_StealFatherCar)
      .Field("_no_Truth_StealFatherCar", &L::_no_Truth_StealFatherCar)
      .Field("_letsGoForDrive", &L::_letsGoForDrive)
      .Field("_stealFatherCar", &L::_stealFatherCar)
      .Field("_objective", &L::_objective)
      .Field("_ambience", &L::_ambience)
      .Field("_messagesound", &L::_messagesound)
      .Field("Boy", &L::Boy)
      .Field("Iphone", &L::Iphone)
      .Field("cameramove", &L::cameramove)
      .Handler("GetMobile", &L::GetMobile)
      .Handler("OnClick_LetsGoForDrive", &L::OnClick_LetsGoForDrive)
      .Handler("OnClick_StealFatherCar", &L::OnClick_StealFatherCar)
      .Handler("StealFatherCar", &L::StealFatherCar)
      .Handler("Yes_Lie_ForGoDrive", &L::Yes_Lie_ForGoDrive)
      .Handler("No_Truth_ForGoDrive", &L::No_Truth_ForGoDrive)
      .Handler("Yes_Lie_ForStealFatherCar", &L::Yes_Lie_ForStealFatherCar)
      .Handler("No_Truth_ForStealFatherCar", &L::No_Truth_ForStealFatherCar)
      .Handler("PurchaseMobile", &L::PurchaseMobile)
      .Handler("HideMobilePhone", &L::HideMobilePhone)
      .Handler("MobileCameraSwitching", &L::StartMobileCameraSwitching)
      .Handler("AdsCalling", &L::AdsCalling)
      .Handler("OnAd", &L::OnAd)
      .HandlerFn("LetsGo_ForDriveDialgue", [](L& l) { l.RunExchange(E::DriveQuestion); })
      .HandlerFn("StealFatherCarDialogue", [](L& l) { l.RunExchange(E::CarQuestion); })
      .HandlerFn("OnYesDialogue_ForGoDrive", [](L& l) { l.RunExchange(E::DriveYes); })
      .HandlerFn("OnNoDialogue_ForGoDrive", [](L& l) { l.RunExchange(E::DriveNo); })
      .HandlerFn("OnYesDialogue_ForStealFatherCar", [](L& l) { l.RunExchange(E::CarYes); })
      .HandlerFn("OnNoDialogue_ForStealFatherCar", [](L& l) { l.RunExchange(E::CarNo); });
  AddChatChoiceMembers(b, [](L& l) -> ChatChoiceKit& { return l.kit; },
                       [](L& l) -> CelebrationSequence& { return l.celebration; });
  AddCelebrationMembers(b, [](L& l) -> CelebrationSequence& { return l.celebration; }, "LevelCompleteUI");
}

}  // namespace vh
