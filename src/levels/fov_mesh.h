#pragma once
// The father's view: a kiss level watched through a triangular trigger volume on the father's
// look-around. Holding the kiss button lowers the boy to the girl, blends the two arm rigs in, starts
// the camera cart and fills the kiss meter. While the kiss goes on inside the view, `health` grows by
// one in every physics step (0.02 s): the entry and every stay. The fail test is an equality with 20,
// made once a frame, so 20 steps (about 0.4 s) of seen kissing fail, while a jump past 20 between two
// frames does not, and a count that stays at 20 over two frames starts the fail in each. A release
// does not clear the count; 5 s after the last exit from the view, with the button released, it is
// back to 0. No rays, no query, no three-second window.
//
// FOVMesh sits on the view's trigger volume and holds the kiss meter and the celebration as pieces;
// every field and handler answers under "FOVMesh".
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/rig.h"
#include "platform/audio/audio_source.h"
#include "platform/path/dolly_cart.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "shell/level_fail_ui.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/kiss_meter.h"

namespace vh {

class FOVMesh : public Component, public KissMeterHost, public CelebrationHost {
 public:
  static constexpr int kFailHealth = 20;         // seen physics steps
  static constexpr float kAgainCheckDelay = 1.0f;  // s, an entry to AgainCheckKiss
  static constexpr float kResetDelay = 5.0f;     // s, an exit to HealthReset
  static constexpr float kFailScreenDelay = 1.0f;  // s
  static constexpr float kCartSpeed = 0.1f;      // track units per second while kissing
  static constexpr float kArmRate = 50.0f;       // rig weight per second, one step a press
  static constexpr float kKissHeight = 1.8f;     // local units under the boy's parent
  static constexpr float kHangHeight = 3.396f;   // local units under the boy's parent
  static constexpr float kLowerTime = 0.2f;      // s, either way

  Ref<Animator> Boy;       // his object moves up and down; the animator is disabled at the win
  Ref<Animator> Girl;      // triggers "KissOn", "KissOff"
  Ref<Material> FOVMaterial;
  glm::vec4 DetectionColor{1.0f, 0.1f, 0.1f, 0.6f};  // RGBA 0..1, while the kiss is seen
  glm::vec4 NormalColor{0.6f, 0.8f, 1.0f, 0.4f};     // RGBA 0..1, otherwise
  Ref<Animator> DadRotation;  // the look-around; disabled and at speed 0 while he sees the kiss
  Ref<Animator> DadAnim;      // disabled by the fail routine
  int health = 0;             // seen physics steps
  Ref<Image> QuestionMark;
  Ref<AudioSource> AlarmSound;      // only paused, by the fail routine
  Ref<AudioSource> LevelFailSound;
  Ref<LevelFailUI> levelFailUI;
  Ref<GameObject> Camera;           // switched off when the meter reaches 100
  Ref<DollyCart> DollyCar;          // the camera's cart
  Ref<GameObject> TriangleMesh;     // the drawn view, switched off at the win
  Ref<Rig> LeftArm;
  Ref<Rig> RightArm;
  std::vector<Ref<ParticleSystem>> HeartParticles;
  // percentage, changeRateUp and changeRateDown (scene), IsKiss, HeartFiller, percentageText, ...
  KissMeter meter;
  // Successimage, SuccessSound, SuccessParticles, levelCompleteUI, LevelComplete.
  CelebrationSequence celebration;

  FOVMesh();

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // ---- handlers -----------------------------------------------------------------------------------
  void OnTap();
  void UnTap();
  void AgainCheckKiss();
  void HealthReset();
  void Victory() override;
  void HideHeart() override;

 private:
  void Seen();
  void Unseen();
  void LogHealth();
  Routine LevelFailDialogue();
  bool setUp_ = false;
};

// Registers FOVMesh with the type registry.
void RegisterFOVMesh();

}  // namespace vh
