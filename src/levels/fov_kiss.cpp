/*
 * Runs the kiss and the watcher against each other on one component. Press and release set
 * meter.held and switch the player's collider; trigger contacts go to the cone, whose reactions
 * change the meter's rise rate, so that rate is state shared by both sides. The frame step moves
 * the meter, the catch value and the rigs from the held flag. A full catch value starts the cone's
 * fail routine, while a full meter leads to Victory, which switches the whole object off.
 */
#include "levels/fov_kiss.h"

#include <algorithm>
#include <utility>

#include "platform/core/missing_reference.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"

namespace vh {

FOVkiss::FOVkiss() {
  cone.Bind(*this, this);
  cone.style.drawsCone = false;
  cone.style.enemyDetectionGated = false;
  cone.style.lookAround = VisionConeStyle::LookAround::Enable;
  cone.style.enablesMomOnFail = false;
  cone.style.stopsSneakFootsteps = false;
  cone.style.deactivatesAfterFail = true;
  meter.Bind(*this, *this);
  meter.style.effectImages = false;
  meter.style.heartHide = KissMeterStyle::HeartHide::None;
  // Matches Update, which writes the display ahead of Rise and Fall.
  meter.style.display = KissMeterStyle::Display::BeforeChange;
  celebration.Bind(*this, this);
  celebration.style = CelebrationStyle{RewardVariant::R2, CashRule::Add100};
  // One panel for the watcher's fail start and the celebration's reward step.
  celebration.SharePanel(cone.levelCompleteUI);
}

// Can run again each time the object is switched on, so setUp_ keeps the set-up to a single pass.
void FOVkiss::OnEnable() {
  if (setUp_) return;
  setUp_ = true;
  // The cone is the scene's mesh; only its material is set up here and recoloured later.
  cone.SetUp();
  // Copied here because in the constructor HeartImageFiller is still an empty reference.
  celebration.meterToHide = HeartImageFiller;
}

void FOVkiss::Update() {
  const float dt = Time::deltaTime();
  // Written before the change: the display shows last frame's value.
  meter.WriteDisplay();
  if (meter.held) {
    meter.Rise(dt);
    if (cone.IsDetected) {
      // Grows only while held and detected, and nothing takes it back: 1.2 s of seen kissing gives
      // 60, and 0.8 s in a later press adds the last 40.
      catchpercentage += changeratecatch * dt;
      if (catchpercentage >= kCatchFull) {
        cone.LevelFailDialogue();
        // Sends the next frame to the Fall branch; without it a button still held down would start
        // the fail routine again every frame.
        meter.held = false;
        Debug::Log("Death");
      }
      Debug::Log("Death is near");
    }
    // At 50 per second a frame of 0.01 s adds 0.5, so the pose is full after two frames; a frame
    // of 0.02 s or longer gets there in one.
    BlendRigs(changerigweight * dt);
  } else {
    meter.Fall(dt);
    BlendRigs(-changerigweight * dt);
  }
}

// Moves the first three rigs of each list by the same step and leaves later entries alone. Each
// pair carries the field's name so that RefAt is told which list it is reading.
void FOVkiss::BlendRigs(float delta) {
  for (auto [rigs, field] : {std::pair{&boy, "boy"}, std::pair{&girl, "girl"}})
    for (int i = 0; i < kBlendedRigs; ++i) {
      Rig& rig = RefAt(*rigs, static_cast<std::size_t>(i), "FOVkiss", field);
      // Without the clamp a hold of 1 s would carry the weight from 0 to 50, and after the release
      // the pose would stay full for almost another second.
      rig.weight.Set(std::clamp(rig.weight + delta, 0.0f, 1.0f));
    }
}

// Only the collider is switched, so the couple stay visible. A player without a BoxCollider throws
// with its name instead of running into a null pointer.
void FOVkiss::SetPlayerTarget(bool on) {
  auto* box = player->GetComponent<BoxCollider>();
  if (!box) throw MissingReference("the player '" + player->name + "' has no BoxCollider");
  box->SetEnabled(on);
}

void FOVkiss::OnTapToKiss() {
  StageText->SetActive(false);
  TaptoStartbtn->SetActive(false);
  Dialoguebar->SetActive(true);
}

void FOVkiss::AfterDialogue() {
  KissButton->SetActive(true);
  taptokisstext->SetActive(true);
  HeartImageFiller->SetActive(true);
}

void FOVkiss::OnTapKiss() {
  for (auto& p : Heartparticles) p->Play();
  meter.held = true;
  // Entering her view (or being switched on inside it) is a sighting from the next physics step.
  SetPlayerTarget(true);
  Debug::Log("Tap Kiss");
}

void FOVkiss::OnUnTapKiss() {
  meter.held = false;
  for (auto& p : Heartparticles) p->Stop();
  SetPlayerTarget(false);
  // Raised on every release, seen or not, so the collider must already be off and the next press
  // starts from the restored rate.
  cone.onNoEnemyDetected.Invoke();
  Debug::Log("UnTap");
}

// Replaces whatever rate is in force: the 0 left by a sighting, but also the scene's own value,
// which therefore lasts no longer than the first release.
void FOVkiss::AfterNoEnemyDetect() {
  meter.changeRateUp = kUnseenRateUp;
  Debug::Log("No Enemy Detect");
}

void FOVkiss::ButtonClick() { _uiClick->Play(); }
void FOVkiss::CompleteSoundPlay() { celebration.SuccessSound->Play(); }

void FOVkiss::PlayVictoryAnimation() {
  girl_anim->Play("Victory");
  boy_anim->Play("Victory");
}

void FOVkiss::Victory() {
  KissButton->SetActive(false);
  celebration.ScheduleSuccessHeart();
  Debug::Log("Victory");
  for (auto& p : Heartparticles) p->Stop();
  // The cone, the meters and this step stop; the delayed ShowSuccessHeart still runs.
  gameObject().SetActive(false);
  // Switching off the object does not end this call, so the final camera still comes on.
  finalCamera->SetActive(true);
}

void RegisterFOVkiss() {
  auto& r = TypeRegistry::Get();
  auto k = r.Register<FOVkiss>("FOVkiss");
  // The static instance is handed out through a lambda. The meter's fields are reached the same
  // way, since they belong to the embedded meter and not to FOVkiss itself.
  k.Property("instance", [](FOVkiss&) { return FOVkiss::instance; })
      .Field("StageText", &FOVkiss::StageText)
      .Field("TaptoStartbtn", &FOVkiss::TaptoStartbtn)
      .Field("Dialoguebar", &FOVkiss::Dialoguebar)
      .Field("KissButton", &FOVkiss::KissButton)
      .Field("taptokisstext", &FOVkiss::taptokisstext)
      .Field("HeartImageFiller", &FOVkiss::HeartImageFiller)
      .Field("HeartFilller", [](FOVkiss& c) -> Ref<Image>& { return c.meter.HeartFilller; })
      .Field("percentageText", [](FOVkiss& c) -> Ref<Text>& { return c.meter.percentageText; })
      .Field("percentage", [](FOVkiss& c) -> float& { return c.meter.percentage; })
      .Field("changeRateUp", [](FOVkiss& c) -> float& { return c.meter.changeRateUp; }, -kMaxRate, kMaxRate)
      .Field("changeRateDown", [](FOVkiss& c) -> float& { return c.meter.changeRateDown; }, -kMaxRate, kMaxRate)
      .Field("isPressed", [](FOVkiss& c) -> bool& { return c.meter.held; })
      .Field("VictoryBool", [](FOVkiss& c) -> bool& { return c.meter.VictoryBool; })
      .Field("catchpercentage", &FOVkiss::catchpercentage)
      .Field("changeratecatch", &FOVkiss::changeratecatch)
      .Field("changerigweight", &FOVkiss::changerigweight)
      .Field("girl_anim", &FOVkiss::girl_anim)
      .Field("boy_anim", &FOVkiss::boy_anim)
      .Field("boy", &FOVkiss::boy)
      .Field("girl", &FOVkiss::girl)
      .Field("Heartparticles", &FOVkiss::Heartparticles)
      .Field("player", &FOVkiss::player)
      .Field("finalCamera", &FOVkiss::finalCamera)
      .Field("_ambience", [](FOVkiss& c) -> Ref<AudioSource>& { return c.celebration.ambience; })
      .Field("_uiClick", &FOVkiss::_uiClick)
      // The celebration's spelling of the panel the watcher's fail start switches off: one reference.
      .Field("LevelCompleteUI", [](FOVkiss& c) -> Ref<LevelCompleteUI>& { return c.cone.levelCompleteUI; })
      .Handler("OnTapToKiss", &FOVkiss::OnTapToKiss)
      .Handler("AfterDialogue", &FOVkiss::AfterDialogue)
      .Handler("OnTapKiss", &FOVkiss::OnTapKiss)
      .Handler("OnUnTapKiss", &FOVkiss::OnUnTapKiss)
      .Handler("ButtonClick", &FOVkiss::ButtonClick)
      .Handler("CompleteSoundPlay", &FOVkiss::CompleteSoundPlay)
      .Handler("Victory", &FOVkiss::Victory);
  AddVisionConeMembers(k, [](FOVkiss& c) -> VisionCone& { return c.cone; });
  // No panel name is passed, because LevelCompleteUI is registered above and leads to the one
  // reference the cone and the celebration share.
  AddCelebrationMembers(k, [](FOVkiss& c) -> CelebrationSequence& { return c.celebration; }, nullptr);
}

}  // namespace vh
