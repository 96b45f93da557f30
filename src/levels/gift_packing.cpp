/*
 * Lets the player drag gift items onto a floor surface and turns the number packed into a progress
 * meter and a win. The items and the scene controller share no direct call for this: Drop raises
 * the stored "Object" count, and the controller's Update polls it each frame. A second stored
 * value per item, 1 for waiting and 2 for counted, stops repeat drops from adding up. The
 * controller does reach the items directly to switch their drag components on and off. A
 * mouse-driven drag and a releasing trigger volume stand beside this path and do not touch the
 * count.
 */
#include "levels/gift_packing.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "levels/pose_readouts.h"
#include "platform/audio/audio_source.h"
#include "platform/core/layer_mask.h"
#include "platform/core/math.h"
#include "platform/core/missing_reference.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/player_prefs.h"
#include "shell/store_keys.h"

namespace vh {

namespace {

bool OnFloor(const RaycastHit& hit) {
  // The collider is tested first because a hit record that found nothing has none to ask for a
  // layer. This is the object's layer, not its tag.
  return hit.collider && hit.collider->gameObject().layer == LayerMask::NameToLayer("Floor");
}

Camera& MainCamera() {
  Camera* cam = Camera::main();
  if (!cam) throw MissingReference("no main camera to cast the pointer from");
  return *cam;
}

bool CastFromMainCamera(glm::vec2 screen, RaycastHit& hit) {
  return Physics::Raycast(MainCamera().ScreenPointToRay(screen), hit);
}

// The gift items: the tag is the store key, in the order they are checked, and the line logged.
struct GiftItem {
  // Held by reference, so the key must outlive the table. Its name doubles as the tag that Drop
  // compares.
  const IntKey& key;
  std::string_view line;
};
const std::array<GiftItem, 5> kGiftItems = {{
    {keys::Cake1, "Cake 1"},
    {keys::Cake2, "Cake 2"},
    {keys::Chocolate, "Chocolate"},
    {keys::Heart, "Heart"},
    {keys::Letter, "Letter"},
}};

}  // namespace

// ---- Level08LevelCompleteScenerio -------------------------------------------------------------------

Level08LevelCompleteScenerio::Level08LevelCompleteScenerio() {
  heart.Bind(*this, *this);
  celebration.Bind(*this);
  celebration.style = CelebrationStyle{RewardVariant::R1, CashRule::Set100};
}

void Level08LevelCompleteScenerio::Start() {
  // The count lives in the store, not in this object, so it has to be cleared before play. A
  // leftover 3 would win after two items, and a leftover 10 would never pass through 5.
  PlayerPrefs::Set(keys::Object, 0);
  heart.StartHeartBeatAnimation();
}

void Level08LevelCompleteScenerio::Update() {
  const int n = PlayerPrefs::Get(keys::Object);
  if (n >= 1 && n <= 4) {
    // The bar and the text are worked out separately and must agree: three items give a fill of
    // 0.6 and "60%". A change to kItemShare needs the same change to the 20 below. A count of 0
    // matches no branch and leaves the display as it is.
    heartfiller->SetFillAmount(kItemShare * static_cast<float>(n));
    text_ = fmt::format("{}%", 20 * n);
    percentageText->text.assign(text_);
  } else if (n == kItems) {
    IsPack = true;
    Victory();
    HideHeart();
    // The value 10 matches neither branch, so later frames do nothing. IsPack is true only while
    // Victory and HideHeart run.
    PlayerPrefs::Set(keys::Object, kWonCount);
    IsPack = false;
  }
}

void Level08LevelCompleteScenerio::SetGiftsEnabled(bool on) {
  for (const Ref<GameObject>& gift : Gifts) {
    auto* item = gift->GetComponent<GiftPackingLevel>();
    if (!item) throw MissingReference("the gift '" + gift->name + "' has no GiftPackingLevel");
    // Only the drag component is switched, so the item stays visible but its Update no longer
    // handles touches. A gift without the component throws, and those before it in the list have
    // already been switched.
    item->SetEnabled(on);
  }
}

void Level08LevelCompleteScenerio::GiftActive() { SetGiftsEnabled(true); }
void Level08LevelCompleteScenerio::GiftInActive() { SetGiftsEnabled(false); }

void Level08LevelCompleteScenerio::Victory() {
  // Update's branch for five items does not write the meter, so the last step from 80 % to 100 %
  // is made here.
  heartfiller->SetFillAmount(1.0f);
  percentageText->text.assign("100%");
  HeartParticles->Stop();
  MoveBodyText->SetEnabled(false);
  celebration.ScheduleSuccessHeart();
  Debug::Log("Victory");
}

void Level08LevelCompleteScenerio::HideHeart() {
  // HideHeartIcon writes "Hide Heart Animation Started" before the icon's steps.
  GiftInActive();
  GiftBox->SetEnabled(true);
  Camerabox->SetActive(false);
  heart.HideHeartIcon();
}

// ---- GiftPackingLevel -------------------------------------------------------------------------------

void GiftPackingLevel::Start() {
  originalPosition = transform().position();
  // Either lookup may find nothing. The drag code checks both pointers before each use, so an item
  // without a body or a collider can still be moved.
  rb = GetComponent<Rigidbody>();
  col = GetComponent<Collider>();
  // Every item resets all five keys, not just its own. All items must therefore have started
  // before the first counted drop, because a later Start would turn a 2 back into 1 and let that
  // item count again.
  for (const IntKey& key : {keys::Letter, keys::Heart, keys::Cake1, keys::Cake2, keys::Chocolate}) {
    PlayerPrefs::Set(key, 1);
  }
}

void GiftPackingLevel::Update() {
  if (Input::touchCount() > 0) {
    const Touch t = Input::GetTouch(0);
    // Began needs no flag because TryPickUp does its own hit test. The other two phases act only
    // on the item that was picked, as every enabled item sees the same touch.
    if (t.phase == TouchPhase::Began) TryPickUp(t.position);
    else if (t.phase == TouchPhase::Moved && isPicked) MoveTo(t.position);
    else if (t.phase == TouchPhase::Ended && isPicked) Drop(t.position);
  }
  UpdateMarkerColour();
}

void GiftPackingLevel::UpdateMarkerColour() {
  const glm::vec3 pointer = Input::mousePosition();
  RaycastHit over;
  // This runs every frame, dragging or not. When the ray hits nothing, the marker keeps its last
  // material.
  if (!CastFromMainCamera(glm::vec2(pointer), over)) return;
  auto* renderer = MarkerGreen->GetComponent<MeshRenderer>();
  if (!renderer) throw MissingReference("the marker '" + MarkerGreen->name + "' has no MeshRenderer");
  renderer->material = &RefAt(ChildMaterial, OnFloor(over) ? 0 : 1, "GiftPackingLevel", "ChildMaterial");
}

glm::vec3 GiftPackingLevel::FingerWorld(glm::vec2 screen) const {
  // zCoord serves as the distance from the camera, so the result is meaningful only after
  // TryPickUp has set it. Keeping it fixed holds the item at one depth during the drag.
  return MainCamera().ScreenToWorldPoint(glm::vec3(screen, zCoord));
}

void GiftPackingLevel::TryPickUp(glm::vec2 screen) {
  // A miss returns before the collider is read. Comparing addresses makes sure the ray struck this
  // very item, not another one with the same tag.
  if (!CastFromMainCamera(screen, hit) || &hit.collider->gameObject() != &gameObject()) return;
  isPicked = true;
  MarkerAnimate->transform().SetPosition(hit.point);
  MarkerGreen->SetActive(true);
  // The depth must be stored before the offset is computed, because FingerWorld reads it.
  zCoord = MainCamera().WorldToScreenPoint(transform().position()).z;
  // Keeping the offset stops the item's origin from jumping to the finger. With the item at (2, 1,
  // 5) and the finger at (1.8, 1.1, 5), the offset is (0.2, -0.1, 0), so a finger at (3, 1.1, 5)
  // puts the item at (3.2, 1, 5).
  offset = transform().position() - FingerWorld(screen);
  if (rb) rb->freezeRotation = true;
  // With the collider off, the marker's ray passes through the dragged item and finds the surface
  // behind it.
  if (col) col->SetEnabled(false);
}

void GiftPackingLevel::MoveTo(glm::vec2 screen) { transform().SetPosition(FingerWorld(screen) + offset); }

void GiftPackingLevel::Drop(glm::vec2 screen) {
  isPicked = false;
  if (rb) rb->freezeRotation = false;
  // The ray looks for what lies beneath the item, so it is cast while the item's own collider is
  // still off from the drag (queries here see a collider the moment it is enabled).
  const bool onFloor = CastFromMainCamera(screen, hit) && OnFloor(hit);
  if (col) col->SetEnabled(true);
  if (onFloor) {
    transform().SetPosition(hit.point);
    for (const GiftItem& item : kGiftItems) {
      // The stored 1 is required and then replaced by 2. The first good drop of a cake takes the
      // count from 2 to 3, and dropping the same cake again leaves it at 3.
      if (gameObject().CompareTag(item.key.name) && PlayerPrefs::Get(item.key) == 1) {
        PlayerPrefs::Set(keys::Object, PlayerPrefs::Get(keys::Object) + 1);
        PlayerPrefs::Set(item.key, 2);
        Debug::Log(item.line);
      }
    }
    Debug::Logf("Dropped Objects----{}", PlayerPrefs::Get(keys::Object));
  } else {
    transform().SetPosition(originalPosition + glm::vec3(0.0f, kReturnLift, 0.0f));
  }
  MarkerGreen->SetActive(false);
  // Both markers return to their parents' origins, which undoes the move to the touched point made
  // at pick-up.
  MarkerAnimate->transform().SetLocalPosition(glm::vec3(0.0f));
  MarkerGreen->transform().SetLocalPosition(glm::vec3(0.0f));
}

// ---- GiftPickAndDrop --------------------------------------------------------------------------------

void GiftPickAndDrop::Update() {
  if (Input::GetMouseButtonDown(0)) {
    IsPicked = true;
    Debug::Log("UnTap");
  }
  // The release is tested after the press, so a click that starts and ends within one frame leaves
  // the object unpicked.
  if (Input::GetMouseButtonUp(0)) {
    IsPicked = false;
    Debug::Log("Tap");
  }
  if (!IsPicked) {
    Debug::Log("Object is ot picked");
    return;
  }
  const glm::vec3 pointer = Input::mousePosition();
  glm::vec3 target = MainCamera().ScreenToWorldPoint(glm::vec3(pointer.x, pointer.y, zOffset));
  target.y += yOffset;
  // Each frame covers a share of the remaining distance. At speed 10, a 0.02 s frame moves 0.2 of
  // the way, and the clamp makes any frame of 0.1 s or longer land on the target instead of
  // overshooting.
  const float t = math::Clamp01(Time::deltaTime() * speed);
  transform().SetPosition(glm::mix(transform().position(), target, t));
}

void GiftPickAndDrop::OnTriggerEnter(Collider& other) {
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) throw MissingReference("'" + gameObject().name + "' has no MeshRenderer");
  // "Floor" is a tag here, whereas OnFloor tests a layer of that name. No exit callback resets the
  // material, so the last collider entered decides it.
  renderer->material = other.gameObject().CompareTag("Floor") ? RedMaterial : GreenMaterial;
}

// This only records what the ray struck for the "hit" readout. It does not set IsPicked.
void GiftPickAndDrop::TryPickUp(glm::vec2 screen) { CastFromMainCamera(screen, hit); }

// ---- ObjectDetection --------------------------------------------------------------------------------

void ObjectDetection::Release(Collider& other) {
  // Clearing the flag makes the item ignore the rest of the touch, so its Drop does not run and
  // nothing is counted. Colliders without the component are passed over.
  if (auto* item = other.gameObject().GetComponent<GiftPackingLevel>()) item->isPicked = false;
}

// The level's scene controller, registered before SpringBackCue; the pieces after it
// (RegisterGiftPackingPieces).
void RegisterGiftPackingLevel() {
  auto l = TypeRegistry::Get().Register<Level08LevelCompleteScenerio>("Level08LevelCompleteScenerio");
  l.Field("HeartAnimationImage", [](Level08LevelCompleteScenerio& c) -> Ref<Image>& { return c.heart.HeartAnimationImage; })
      .Field("heartfiller", &Level08LevelCompleteScenerio::heartfiller)
      .Field("percentageText", &Level08LevelCompleteScenerio::percentageText)
      .Field("HeartParticles", &Level08LevelCompleteScenerio::HeartParticles)
      .Field("MoveBodyText", &Level08LevelCompleteScenerio::MoveBodyText)
      .Field("Camerabox", &Level08LevelCompleteScenerio::Camerabox)
      .Field("Gifts", &Level08LevelCompleteScenerio::Gifts)
      .Field("GiftBox", &Level08LevelCompleteScenerio::GiftBox)
      .Field("IsPack", &Level08LevelCompleteScenerio::IsPack)
      .HandlerFn("GiftActive", [](Level08LevelCompleteScenerio& c) { c.GiftActive(); })
      .HandlerFn("GiftInActive", [](Level08LevelCompleteScenerio& c) { c.GiftInActive(); })
      .HandlerFn("Victory", [](Level08LevelCompleteScenerio& c) { c.Victory(); })
      .HandlerFn("HideHeart", [](Level08LevelCompleteScenerio& c) { c.HideHeart(); });
  AddCelebrationMembers(l, [](Level08LevelCompleteScenerio& c) -> CelebrationSequence& { return c.celebration; });
}

void RegisterGiftPackingPieces() {
  auto& r = TypeRegistry::Get();
  auto g = r.Register<GiftPackingLevel>("GiftPackingLevel");
  AddPoseReadouts(g, false);
  // The body and the collider are shown only as found or not found, and the hit as its point.
  g.Field("isPicked", &GiftPackingLevel::isPicked)
      .Field("offset", &GiftPackingLevel::offset)
      .Field("zCoord", &GiftPackingLevel::zCoord)
      .Field("originalPosition", &GiftPackingLevel::originalPosition)
      .Property("rb", [](GiftPackingLevel& c) { return c.rb != nullptr; })
      .Property("col", [](GiftPackingLevel& c) { return c.col != nullptr; })
      .Field("MarkerGreen", &GiftPackingLevel::MarkerGreen)
      .Field("MarkerAnimate", &GiftPackingLevel::MarkerAnimate)
      .Field("ChildMaterial", &GiftPackingLevel::ChildMaterial)
      .Property("hit", [](GiftPackingLevel& c) { return c.hit.point; });

  r.Register<GiftPickAndDrop>("GiftPickAndDrop")
      .Field("speed", &GiftPickAndDrop::speed)
      .Field("zOffset", &GiftPickAndDrop::zOffset)
      .Field("yOffset", &GiftPickAndDrop::yOffset)
      .Field("IsPicked", &GiftPickAndDrop::IsPicked)
      .Field("GreenMaterial", &GiftPickAndDrop::GreenMaterial)
      .Field("RedMaterial", &GiftPickAndDrop::RedMaterial)
      .Property("hit", [](GiftPickAndDrop& c) { return c.hit.point; });

  r.Register<ObjectDetection>("ObjectDetection");
}

}  // namespace vh
