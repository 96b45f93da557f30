/*
 * Animates chat elements and plays the timed exchange between boy and girl, then hands control to
 * the caller's ending step.
 */
#include "toolkit/chat_kit.h"

#include <utility>

#include "platform/core/tween.h"

namespace vh {

// The tween starts from the current scale, so an element that was not zeroed first shows no growth
// if it is already at full size.
void PopIn(GameObject& element, Ease ease) {
  element.SetActive(true);
  Tweens::Scale(element.transform(), 1.0f, kChatPopTime).SetEase(ease);
}

void Zero(Component& element) { element.transform().SetLocalScale(glm::vec3(0.0f)); }

// The arguments are taken by value because the coroutine outlives the call that starts it.
Routine PlayChatExchange(ChatExchange lines, Ref<AudioSource> messageSound, std::function<void()> ending) {
  co_await Wait(ChatExchange::kFirstWait);
  PopInAvatar(*lines.boyIcon);
  co_await Wait(ChatExchange::kAvatarWait);
  messageSound->Play();
  PopInBubble(*lines.boyBubble);
  co_await Wait(ChatExchange::kReplyWait);
  PopInAvatar(*lines.girlIcon);
  co_await Wait(ChatExchange::kAvatarWait);
  messageSound->Play();
  PopInBubble(*lines.girlBubble);
  // Must hold a callable, as it is not tested for empty. The girl's bubble is still growing at
  // this point.
  ending();
}

void ChatChoiceKit::ButtonEffects() {
  OnButtonHeartParticles->Play();
  ShineSprinklesparticles->Play();
}

void ChatChoiceKit::ButtonClick() { _uiClick->Play(); }

void ChatChoiceKit::HideHud() {
  CashBar->gameObject().SetActive(false);
  HomeButton->gameObject().SetActive(false);
}

}  // namespace vh
