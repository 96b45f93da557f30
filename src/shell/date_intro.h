#pragma once
// Opens a date: the phone shows first, then a hang-out chat with two answers. Accepting costs one
// rewarded ad and opens the kiss level; declining opens the car level. "DateLevel" = 1 when the intro
// starts skips the question and takes the car level at once.
#include <vector>

#include "platform/core/runtime.h"

namespace vh {

class Image;
class Rig;

class SpecialDateIntro : public Component {
 public:
  static constexpr float kPopTime = 1.0f;  // s, the chat bubbles' pop

  Ref<GameObject> Iphone;
  Ref<GameObject> HangOutPanel;
  std::vector<Ref<Image>> DilaogueChunks;  // the six chat bubbles, popped in together
  Ref<Rig> LeftArm;                        // the boy's left-arm pose
  std::vector<Ref<GameObject>> Level;      // [0] the kiss level root, [1] the car level root
  Ref<GameObject> Intro;                   // hidden once an answer is taken
  float changeRateUp = 50.0f;              // 1/s, rise of LeftArm's weight
  float IkWeightleft = 0.0f;               // unused

  void Start() override;
  void Update() override;

  void Ofcourse();
  void HangKissLevel();
  void NoThanks();

 private:
  Routine StartPanel();
  GameObject& LevelRoot(std::size_t i) const;
};

// Registers SpecialDateIntro with the type registry.
void RegisterSpecialDateIntro();

}  // namespace vh
