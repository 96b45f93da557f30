/*
 * Fills a meter while a tagged hand collider stays in a trigger volume, then ends the level. The
 * physics callbacks only set or clear meter.held and switch the hearts, and Update does the
 * raising. At full, Update hides the icon and then has the meter declare the victory, which stops
 * the hand and starts the celebration. The hand itself is another component, reached through its
 * shared instance and steered only by its speed.
 */
#include "levels/grab_hand_level.h"

#include "levels/hand_movement_test.h"
#include "platform/core/clock.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"

namespace vh {

GrabHandLevel::GrabHandLevel() {
  meter.Bind(*this, *this);
  meter.names = kMeterNames;
  meter.style.drains = false;
  meter.style.effectImages = false;
  meter.style.heartHide = KissMeterStyle::HeartHide::None;  // HideHeart runs from Update, before Victory
  celebration.Bind(*this);
  celebration.style = CelebrationStyle{RewardVariant::R1, CashRule::Add100};
}

void GrabHandLevel::Start() { meter.StartHeartBeatAnimation(); }

void GrabHandLevel::Update() {
  if (meter.held) {
    meter.RiseClamped(Time::deltaTime());
    // The exact comparison depends on RiseClamped landing on kFull itself. A value slightly off
    // would skip both the hide and the victory.
    if (meter.percentage == KissMeter::kFull) {
      // Every touching frame at 100, not once: each run starts another hide chain of the icon.
      HideHeart();
      meter.DeclareVictoryAtFull();
    }
  }
  // This stands outside the touch test, so the display is also written on frames without a touch.
  meter.WriteDisplay();
}

void GrabHandLevel::Touch(Collider& other) {
  if (!other.gameObject().CompareTag(kHandTag)) return;
  // OnTriggerStay sets this again on each callback. If some other collider leaves and clears the
  // flag while the hand is still inside, the next stay restores it.
  meter.held = true;
  if (ParticleSystem* hearts = Need(HeartParticles, *this, "HeartParticles")) hearts->Play();
  Debug::Log("Particle play");
}

void GrabHandLevel::OnTriggerEnter(Collider& other) { Touch(other); }
void GrabHandLevel::OnTriggerStay(Collider& other) { Touch(other); }

void GrabHandLevel::OnTriggerExit(Collider& /*other*/) {
  // Any collider leaving ends the touch, tagged or not.
  meter.held = false;
  if (ParticleSystem* hearts = Need(HeartParticles, *this, "HeartParticles")) hearts->Stop();
  Debug::Log("Particle Stop");
}

void GrabHandLevel::SpotActive() {
  if (Image* spot = Need(GrabSpot, *this, "GrabSpot")) spot->gameObject().SetActive(true);
  // The hand may be absent, in which case only the spot lights up. A call after Victory would set
  // the hand moving again, since Victory stops it with this same field.
  if (HandMovementTest* hand = HandMovementTest::instance.get()) hand->speed = kHandSpeed;
}

void GrabHandLevel::Victory() {
  // Each reference is checked on its own, so a missing one skips its step and the celebration is
  // still scheduled.
  if (ParticleSystem* hearts = Need(HeartParticles, *this, "HeartParticles")) hearts->Stop();
  if (Text* text = Need(MoveBodyText, *this, "MoveBodyText")) text->SetEnabled(false);
  if (HandMovementTest* hand = HandMovementTest::instance.get()) hand->speed = 0.0f;
  if (Image* spot = Need(GrabSpot, *this, "GrabSpot")) spot->gameObject().SetActive(false);
  celebration.ScheduleSuccessHeart();
}

void GrabHandLevel::HideHeart() {
  KissMeter::LogHeartHide();
  if (GameObject* camera = Need(Camera, *this, "Camera")) camera->SetActive(false);
  meter.HideHeartIconSilently();
}

void RegisterGrabHandLevel() {
  auto& r = TypeRegistry::Get();
  auto g = r.Register<GrabHandLevel>("GrabHandLevel");
  g.Field("HeartParticles", &GrabHandLevel::HeartParticles)
      .Field("GrabSpot", &GrabHandLevel::GrabSpot)
      .Field("MoveBodyText", &GrabHandLevel::MoveBodyText)
      .Field("Camera", &GrabHandLevel::Camera)
      .Handler("SpotActive", &GrabHandLevel::SpotActive)
      .Handler("Victory", &GrabHandLevel::Victory)
      .Handler("HideHeart", &GrabHandLevel::HideHeart)
      .HandlerFn("StartHeartBeatAnimation", [](GrabHandLevel& c) { c.meter.StartHeartBeatAnimation(); });
  // The constructor gives the meter the same kMeterNames, so a change to that constant reaches
  // both places.
  AddKissMeterMembers(g, [](GrabHandLevel& c) -> KissMeter& { return c.meter; }, GrabHandLevel::kMeterNames);
  AddCelebrationMembers(g, [](GrabHandLevel& c) -> CelebrationSequence& { return c.celebration; });
}

}  // namespace vh
