#pragma once
// The phone chat level (regular level 3). The boy must own a phone first: without one ("Mobile" not
// 1) a purchase view shows, and only a completed rewarded video unlocks the phone, which is stored.
// The phone intro then plays (objective, the boy texting, the intro camera gone at 1.5 s, the chat
// panel at 3.5 s, the phone model hidden at 4 s after an unlock or 4.2 s when already owned).
//
// In the chat panel the boy picks a topic, a drive or his father's car; an exchange of two lines
// ends on a question with two answers: yes, a lie, unlocked by a rewarded video, and no, the truth,
// free. The answer plays a second exchange and the level completes through the celebration (R2,
// cash +100) 1.5 s after its last bubble. There is no fail path; the HUD's cash bar and home button
// stay hidden for the whole level.
//
// Every exchange runs the shared six-step timeline (toolkit/chat_kit.h) on one bubble of each side
// (line index k) and one pair of avatars (slot p: 0 the question, 1 the answer), so the question
// stays on screen while the answer pops in below it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/chat_kit.h"

namespace vh {

class Level3Manager : public Component {
 public:
  static constexpr float kChatDelay = 1.5f;             // s, intro start to the intro camera off
  static constexpr float kChatPanelDelay = 2.0f;        // s, then to the chat panel
  static constexpr float kHidePhoneAfterUnlock = 4.0f;  // s
  static constexpr float kHidePhoneOwned = 4.2f;        // s
  static constexpr float kCompleteDelay = 1.0f;         // s, an answer's last bubble to LevelCompleteDialogue

  // The six exchanges, in the order of their line index table.
  enum class Exchange : std::uint8_t { DriveQuestion, CarQuestion, DriveYes, DriveNo, CarYes, CarNo };

  Ref<GameObject> _cameraObject;         // camera of the purchase view
  Ref<GameObject> _mobileUI;             // the phone purchase interface
  Ref<GameObject> _chatUI;               // chat panel, shown at the end of the intro
  Ref<GameObject> _bgMobilePurchasing;   // background of the purchase view
  std::vector<Ref<GameObject>> _boyDialogueParentObjectGoDrive;  // 2: parents of the question and answer lines
  std::vector<Ref<Image>> _boyIcon;      // 2: boy avatars, question and answer
  std::vector<Ref<Image>> _girlIcon;     // 2: girl avatars, question and answer
  std::vector<Ref<Image>> _boyDialgueBar;   // 6: the boy's bubbles by line index
  std::vector<Ref<Image>> _girlDialgueBar;  // 6: the girl's bubbles by line index
  Ref<Button> _yes_Lie_GoDrive;
  Ref<Button> _no_Truth_GoDrive;
  Ref<Button> _yes_Lie_StealFatherCar;
  Ref<Button> _no_Truth_StealFatherCar;
  Ref<Button> _letsGoForDrive;
  Ref<Button> _stealFatherCar;
  // OnButtonHeartParticles, ShineSprinklesparticles, _uiClick, CashBar, HomeButton.
  ChatChoiceKit kit;
  Ref<GameObject> _objective;            // objective panel, shown when the intro starts
  // Successimage, SuccessSound, SuccessParticles, LevelCompleteUI (and LevelComplete, unused by R2).
  CelebrationSequence celebration;
  Ref<AudioSource> _ambience;            // from the level start; paused by the celebration
  Ref<AudioSource> _messagesound;        // each bubble
  Ref<GameObject> Boy;                   // its animator is enabled when the intro starts
  Ref<GameObject> Iphone;                // the phone model
  Ref<GameObject> cameramove;            // the intro camera

  Level3Manager();

  void Start() override;

  // ---- handlers, bound to buttons ---------------------------------------------------------------
  void GetMobile();
  void OnClick_LetsGoForDrive();
  void OnClick_StealFatherCar();
  void StealFatherCar();
  void Yes_Lie_ForGoDrive();
  void No_Truth_ForGoDrive();
  void Yes_Lie_ForStealFatherCar();
  void No_Truth_ForStealFatherCar();

  // ---- internal steps, reachable by name as well ------------------------------------------------
  void PurchaseMobile();
  void HideMobilePhone();
  void AdsCalling();
  void OnAd();
  void StartMobileCameraSwitching() { StartCoroutine(MobileCameraSwitching()); }
  // Starts an exchange's routine alone (the press steps before it are StartExchange's).
  void RunExchange(Exchange e);

 private:
  void StartPhoneIntro(float hidePhoneAfter);
  // The press: the parent on, the four elements zeroed, the offering buttons off, the effects, the routine.
  void StartExchange(Exchange e);
  void EndExchange(Exchange e);
  Routine MobileCameraSwitching();

  bool introStarted_ = false;
  bool topicChosen_ = false;
  bool answerChosen_ = false;
};

// Registers Level3Manager with the type registry.
void RegisterLevel3Manager();

}  // namespace vh
