#pragma once
// The hangout chat level (regular level 14): a second phone chat, with no purchase view and a
// two-step choice. After the intro the girl writes first; 6 s after the start the player picks the
// beach or the mountains, and the chat goes down that branch (outfit buttons 3 s after the press on
// the beach, 4.5 s on the mountains). The branch ends on an outfit: the bikini, unlocked by a
// rewarded video, or the free shorts. Either answer plays the girl's reaction 1.5 s later and the
// celebration (R2, cash +100) 0.5 s after that. There is no fail path.
//
// It shares with the phone chat level the pop-in steps, the rewarded gate, the choice feedback and
// the celebration entry (toolkit/chat_kit.h, toolkit/rewarded_gate.h). Unlike it, no message sound
// plays, and the boy's avatar and bubble pop in together at the press.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/chat_kit.h"

namespace vh {

class Level14HangoutManagement : public Component {
 public:
  static constexpr float kCameraDelay = 1.5f;      // s, start to the intro camera off
  static constexpr float kChatPanelDelay = 2.0f;   // s, then to the chat panel
  static constexpr float kOpeningDelay = 1.5f;     // s, then to the girl's avatar
  static constexpr float kStep = 0.5f;             // s, avatar to bubble to buttons
  static constexpr float kBranchStep = 1.5f;       // s, between the lines of a branch
  static constexpr float kClosingDelay = 1.5f;     // s, outfit press to the girl's reaction

  Ref<GameObject> _cameraObject;          // off when the level starts
  Ref<GameObject> _chatUI;                // chat panel, shown during the intro
  std::vector<Ref<Image>> _boyIcon;       // 3: destination; beach outfit and second mountains line; mountains outfit
  std::vector<Ref<Image>> _girlIcon;      // 4: opening; destination reply; third line; mountains reaction
  std::vector<Ref<Image>> _boyDialgueBar;   // 7 boy bubbles
  std::vector<Ref<Image>> _girlDialgueBar;  // 6 girl bubbles
  // OnButtonHeartParticles, ShineSprinklesparticles, _uiClick, CashBar, HomeButton.
  ChatChoiceKit kit;
  Ref<GameObject> _objective;             // objective panel, shown when the level starts
  // Successimage, SuccessSound, SuccessParticles, LevelCompleteUI (and LevelComplete, unused by R2).
  CelebrationSequence celebration;
  Ref<AudioSource> _ambience;             // from the start; paused by the celebration
  Ref<GameObject> Boy;                    // its animator is enabled when the level starts
  Ref<GameObject> cameramove;             // intro camera
  Ref<Button> beach;
  Ref<Button> mountains;
  Ref<Button> Bikini1;
  Ref<Button> Shorts1;
  Ref<Button> bikini2;
  Ref<Button> shorts2;

  Level14HangoutManagement();

  void Start() override;

  // ---- handlers, bound to buttons ---------------------------------------------------------------
  void TotheBeach();
  void TotheMountains();
  void OnBikini();
  void OnShorts();
  void OnBikini2();
  void OnShorts2();
  // ---- continuations and steps ------------------------------------------------------------------
  void OnBikiniReward();
  void OnBikini2Reward();
  void GirlSecondDialgueBeach();
  void StartRoutine(const char* name);

 private:
  enum class Outfit : std::uint8_t { BeachBikini, BeachShorts, MountainsBikini, MountainsShorts };
  void Destination(bool toBeach);
  void Answer(Outfit o);
  Routine MobileCameraSwitching();
  Routine Beach();
  Routine Mountains();
  Routine DialogueTwoLevelComplete();
  Routine DialogueThreeLevelComplete();

  bool destinationChosen_ = false;
  bool outfitChosen_ = false;
};

// Registers Level14HangoutManagement with the type registry.
void RegisterLevel14HangoutManagement();

}  // namespace vh
