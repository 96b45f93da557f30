#pragma once
// The pieces the phone chat levels share: popping chat elements in, the six-step exchange timeline,
// the feedback of a choice (button effects, click) and the entry into the celebration.
//
// To pop in an element is to activate it and tween its scale to (1, 1, 1) over 0.5 s, once, with no
// delay and no completion step: avatars with out-flash, bubbles and buttons with out-bounce. To zero
// an element is to set its local scale to (0, 0, 0) (it stays as active as it was).
//
// The exchange timeline, measured from its start (a press runs it at once up to its first wait):
//   0.2 s  boy avatar pops in
//   0.7 s  message sound; boy bubble pops in
//   1.7 s  girl avatar pops in
//   2.2 s  message sound; girl bubble pops in; the ending step runs in the same frame
#include <functional>

#include "platform/audio/audio_source.h"
#include "platform/core/ease.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/particle_image.h"
#include "toolkit/celebration_sequence.h"

namespace vh {

inline constexpr float kChatPopTime = 0.5f;  // s

void PopIn(GameObject& element, Ease ease);
inline void PopInAvatar(Component& c) { PopIn(c.gameObject(), Ease::OutFlash); }
inline void PopInBubble(Component& c) { PopIn(c.gameObject(), Ease::OutBounce); }
void Zero(Component& element);

// One exchange: the boy's line, then the girl's.
struct ChatExchange {
  static constexpr float kFirstWait = 0.2f;   // s, press to the boy's avatar
  static constexpr float kAvatarWait = 0.5f;  // s, avatar to its bubble
  static constexpr float kReplyWait = 1.0f;   // s, the boy's bubble to the girl's avatar
  static constexpr float kLength = kFirstWait + kAvatarWait + kReplyWait + kAvatarWait;  // 2.2 s

  Ref<Image> boyIcon;
  Ref<Image> boyBubble;
  Ref<Image> girlIcon;
  Ref<Image> girlBubble;
};

// The exchange as a timed routine of `owner` (it dies with it). The elements are held weakly: one
// that is gone by the time it is due is a content error, caught by the frame loop.
Routine PlayChatExchange(ChatExchange lines, Ref<AudioSource> messageSound, std::function<void()> ending);

// The feedback of a choice and the HUD that a chat level hides.
struct ChatChoiceKit {
  static constexpr float kCompleteDialogueDelay = 0.5f;  // s, LevelCompleteDialogue to ShowSuccessHeart

  Ref<ParticleImage> OnButtonHeartParticles;   // played on every choice
  Ref<ParticleImage> ShineSprinklesparticles;  // played on every choice, after the hearts
  Ref<AudioSource> _uiClick;                   // button click
  Ref<Image> CashBar;                          // game HUD, hidden for the whole level
  Ref<Image> HomeButton;                       // game HUD, hidden for the whole level

  void ButtonEffects();
  void ButtonClick();
  void HideHud();
  // The celebration entry: ShowSuccessHeart 0.5 s later.
  static void LevelCompleteDialogue(CelebrationSequence& c) {
    Debug::Log("Level Complete Dialogue");
    c.ScheduleSuccessHeart(kCompleteDialogueDelay);
  }
  static void CompleteSoundPlay(CelebrationSequence& c) { c.SuccessSound->Play(); }
};

// Registers the kit's fields and the handlers ButtonEffects, ButtonClick, CompleteSoundPlay and
// LevelCompleteDialogue on a chat level's type.
template <class Host, class Kit, class Celebration>
void AddChatChoiceMembers(TypeBuilder<Host>& b, Kit kit, Celebration celebration) {
  using Part = std::remove_reference_t<decltype(kit(std::declval<Host&>()))>;
  b.FieldOf("OnButtonHeartParticles", kit, &Part::OnButtonHeartParticles)
      .FieldOf("ShineSprinklesparticles", kit, &Part::ShineSprinklesparticles)
      .FieldOf("_uiClick", kit, &Part::_uiClick)
      .FieldOf("CashBar", kit, &Part::CashBar)
      .FieldOf("HomeButton", kit, &Part::HomeButton)
      .HandlerOf("ButtonEffects", kit, &Part::ButtonEffects)
      .HandlerOf("ButtonClick", kit, &Part::ButtonClick)
      .HandlerFn("CompleteSoundPlay", [celebration](Host& h) { ChatChoiceKit::CompleteSoundPlay(celebration(h)); })
      .HandlerFn("LevelCompleteDialogue",
                 [celebration](Host& h) { ChatChoiceKit::LevelCompleteDialogue(celebration(h)); });
}

}  // namespace vh
