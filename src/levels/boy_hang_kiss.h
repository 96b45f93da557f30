#pragma once
// The kiss under the mother's eye: the boy hangs above the girl; holding the kiss button lowers him
// to her and fills the kiss meter. Meanwhile the mother's vision cone sweeps the room; while the kiss
// goes on the girl's capsule collider is on, so she is a target, and the target query runs only in
// held frames. Two accepted sightings within three seconds fail the level; 100 percent wins it with
// "Cash" set to 100.
//
// The controller sits on the mother's head (the cone's vertices are in the head's local space and
// its mesh is on the controller's object) and holds the cone, the meter and the celebration as
// pieces; every field and handler of the three answers under "BoyHangKiss".
#include <vector>

#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/kiss_meter.h"
#include "toolkit/vision_cone.h"

namespace vh {

class BoyHangKiss : public Component, public KissMeterHost, public CelebrationHost, public VisionConeHost {
 public:
  static constexpr float kKissHeight = 1.8f;     // local units under the boy's parent
  static constexpr float kHangHeight = 3.396f;   // local units under the boy's parent
  static constexpr float kLowerTime = 0.2f;      // s, either way

  // viewRadius, viewAngle, ..., PlayerHealth, IsDetected: the watcher, in its hang-kiss variant.
  VisionCone cone;
  Ref<GameObject> Boy;    // the hanging boy; only his local height is animated here
  Ref<GameObject> Girl;   // carries the capsule collider that makes her a target while kissing
  Ref<Animator> GirlAnim;  // triggers "KissOn", "KissOff"
  std::vector<Ref<ParticleSystem>> HeartParticles;  // both play during the kiss
  // percentage, changeRateUp, changeRateDown (from the scene), Ispressed, HeartFiller, ...
  KissMeter meter;
  // Successimage, SuccessSound, SuccessParticles, levelCompleteUI, LevelComplete.
  CelebrationSequence celebration;

  BoyHangKiss();

  void OnEnable() override;
  void Update() override;

  // ---- handlers ---------------------------------------------------------------------------------
  void OnTAP();
  void UnTap();
  void Victory() override;
  void HideHeart() override;

  // ---- the cone's questions -------------------------------------------------------------------
  [[nodiscard]] bool IsKissHeld() const override { return meter.held; }
  void OnFailStart() override;

 private:
  void SetGirlTarget(bool on);
  bool setUp_ = false;
};

// Registers BoyHangKiss with the type registry.
void RegisterBoyHangKiss();

}  // namespace vh
