#pragma once
// The gift packing level. Five gift items (two cakes, a chocolate, a heart and a letter) are dragged
// with a finger and dropped onto the packing surface, a collider on the "Floor" layer; an item
// dropped anywhere else jumps back to just above where it started. Each item counts once in the
// store's "Object". Level08LevelCompleteScenerio turns the count into the meter (20 % an item) and
// wins at five.
//
//   GiftPackingLevel: the drag component on each item (touch 0 only); the item's tag is its key.
//   GiftPickAndDrop: a simpler drag that follows the mouse, with no hit test.
//   ObjectDetection: a trigger volume that lets go of a dragged item that enters it.
#include <vector>

#include "platform/animation/animator.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/ui/particle_image.h"
#include "platform/ui/text.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/kiss_meter.h"

namespace vh {

class Level08LevelCompleteScenerio : public Component, public KissMeterHost {
 public:
  static constexpr int kItems = 5;
  static constexpr int kWonCount = 10;  // "Object" after the win, so the win is processed once
  static constexpr float kItemShare = 0.2f;

  Ref<Image> heartfiller;
  Ref<Text> percentageText;
  Ref<ParticleImage> HeartParticles;
  Ref<Text> MoveBodyText;
  Ref<GameObject> Camerabox;
  std::vector<Ref<GameObject>> Gifts;  // each carries a GiftPackingLevel
  Ref<Animator> GiftBox;               // enabled at the win: the box closes
  bool IsPack = false;
  // Successimage, SuccessParticles, SuccessSound, levelCompleteUI, LevelComplete.
  CelebrationSequence celebration;
  // The beating heart icon (HeartAnimationImage); only its beat and its hide are used.
  KissMeter heart;

  Level08LevelCompleteScenerio();

  void Start() override;
  void Update() override;

  // ---- handlers ---------------------------------------------------------------------------------
  void GiftActive();
  void GiftInActive();
  void Victory() override;
  void HideHeart() override;

 private:
  void SetGiftsEnabled(bool on);
  std::string text_;  // the meter text, reused
};

class GiftPackingLevel : public Component {
 public:
  static constexpr float kReturnLift = 0.1f;  // units above the start when dropped off the surface

  bool isPicked = false;
  glm::vec3 offset{0.0f};   // item position minus the finger's world point at pick-up
  float zCoord = 0.0f;      // the item's screen depth at pick-up
  glm::vec3 originalPosition{0.0f};
  Rigidbody* rb = nullptr;  // looked up when the level starts
  Collider* col = nullptr;
  Ref<GameObject> MarkerGreen;    // drop marker, shown while dragging
  Ref<GameObject> MarkerAnimate;  // pick-up marker, put at the touched point
  std::vector<Ref<Material>> ChildMaterial;  // [0] over "Floor", [1] over anything else
  RaycastHit hit;

  void Start() override;
  void Update() override;

  void TryPickUp(glm::vec2 screen);
  void MoveTo(glm::vec2 screen);
  void Drop(glm::vec2 screen);

 private:
  [[nodiscard]] glm::vec3 FingerWorld(glm::vec2 screen) const;
  void UpdateMarkerColour();
};

class GiftPickAndDrop : public Component {
 public:
  float speed = 10.0f;
  float zOffset = 10.0f;
  float yOffset = 0.0f;
  bool IsPicked = false;
  Ref<Material> GreenMaterial;
  Ref<Material> RedMaterial;
  RaycastHit hit;

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void TryPickUp(glm::vec2 screen);
};

class ObjectDetection : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { Release(other); }
  void OnTriggerStay(Collider& other) override { Release(other); }

 private:
  static void Release(Collider& other);
};

// Registers Level08LevelCompleteScenerio with the type registry.
void RegisterGiftPackingLevel();
// Registers GiftPackingLevel, GiftPickAndDrop and ObjectDetection.
void RegisterGiftPackingPieces();

}  // namespace vh
