/*
 * Aims and fires bullets at a player reported by the field-of-view sensor, and moves the shooter
 * relative to that player. The sensor's callback sets the player and the earliest shot time; Shoot
 * and Move read them and do nothing while there is no player. A spawned bullet then flies by
 * itself along its up axis, so its rotation at spawn fixes its course. It ends on touching a layer
 * in its mask, and the shooter also hands it a destroy delay.
 */
#include "toolkit/shooting_mechanic.h"

#include <cmath>

#include "platform/core/content.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "toolkit/fov_mechanic.h"

namespace vh {

namespace {
constexpr float kMinDirection = 0.00001f;  // units: no direction below this length

// Guards against dividing by a zero length: coinciding positions give a zero vector, which
// GetAngle turns into 0 degrees and Move into no retreat.
glm::vec3 NormalizedOrZero(const glm::vec3& v) {
  const float l = glm::length(v);
  return l > kMinDirection ? v / l : glm::vec3(0.0f);
}
}  // namespace

// ---- shooter ------------------------------------------------------------------------------------

void ShootingMechanic::Awake() {
  const Content* content = runtime().content();
  if (!content || !content->HasTemplate(bullet))
    Debug::LogErrorf("{}: no \"{}\" template; the shooter cannot fire", name(), bullet);
  fov = GetComponent<FOVMechanic>();
  if (FOVMechanic* f = fov.get()) {
    spotted_ = f->OnSpottedPlayer.Connect(this, &ShootingMechanic::UpdatePlayer);
  } else {
    Debug::LogErrorf("{}: no FOVMechanic on the shooter's object; it never sees a player", name());
  }
}

void ShootingMechanic::OnDestroy() {
  // The sensor's callback list holds this shooter; leave it when the shooter goes first (a sensor
  // that went first took its list, and the connection, with it).
  spotted_.Disconnect();
}

void ShootingMechanic::UpdatePlayer() {
  player = fov ? fov->spottedPlayer.get() : nullptr;
  // A zero time lets the next Shoot call fire at once. Otherwise the first shot waits: spotted at
  // 12 s with shootDelay 2, it can come from 14 s on.
  nextBullet = shootAtSight ? 0.0f : Time::time() + shootDelay;
}

// Requires player to be set, as it is dereferenced unchecked. The angle is measured from +x in the
// xy plane: a player straight above gives 90, one to the left 180.
float ShootingMechanic::GetAngle() const {
  const glm::vec3 v = NormalizedOrZero(player->transform().position() - transform().position());
  return std::atan2(v.y, v.x) * math::kRad2Deg;
}

void ShootingMechanic::Shoot() {
  if (!player) return;
  if (Time::time() < nextBullet) return;
  Transform& self = transform();
  if (GameObject* b = runtime().Instantiate(bullet)) {
    b->transform().SetPosition(self.position() + self.forward());
    b->transform().SetRotation(self.rotation());
    // The bullet's up axis points at the player.
    if (auto* body = b->GetComponent<Rigidbody2D>()) body->SetRotation(GetAngle() - 90.0f);
    else Debug::LogErrorf("{}: the \"{}\" template has no Rigidbody2D", name(), bullet);
    if (auto* mech = b->GetComponent<BulletMechanic>()) mech->DestroyAfter(bulletDestroyDelay);
    else Debug::LogErrorf("{}: the \"{}\" template has no BulletMechanic", name(), bullet);
  }
  // Set even when no bullet could be created, so a failed attempt also waits out shootDelay before
  // the next.
  nextBullet = Time::time() + shootDelay;
}

void ShootingMechanic::Move() {
  if (!player) return;
  Transform& self = transform();
  const float step = movementSpeed * Time::deltaTime();
  const glm::vec3 own = self.position();
  const glm::vec3 target = player->transform().position();
  // followPlayer wins when both movement flags are set. Either movement puts the shooter at z = 0.
  if (followPlayer) {
    const glm::vec2 xy = math::MoveTowards(glm::vec2(own), glm::vec2(target), step);
    self.SetPosition(glm::vec3(xy, 0.0f));
  } else if (stayAtDistance && glm::distance(glm::vec2(own), glm::vec2(target)) < stayAtDistanceRange) {
    const glm::vec3 u = NormalizedOrZero(own - target);
    // The goal lies one unit away from the player, which caps a single step at 1. Shooter at x =
    // 0, player at x = 2, step 0.06: the goal is -1 and the new x is -0.06.
    const glm::vec2 xy = math::MoveTowards(glm::vec2(own), glm::vec2(own) + glm::vec2(u), step);
    self.SetPosition(glm::vec3(xy, 0.0f));
  }
  if (facePlayer) {
    const glm::quat goal = math::AngleAxis(GetAngle(), glm::vec3(0, 0, 1));
    // Turns by a fraction of the remaining angle, so it slows near the goal: rotationSpeed 5 at
    // 0.02 s covers a tenth, taking 90 degrees to 81, then 72.9.
    self.SetRotation(math::Slerp(self.rotation(), goal, rotationSpeed * Time::deltaTime()));
  }
}

// ---- bullet -------------------------------------------------------------------------------------

void BulletMechanic::Awake() { body = GetComponent<Rigidbody2D>(); }

void BulletMechanic::FixedUpdate() {
  Rigidbody2D* b = body.get();
  if (!b) return;
  const glm::vec3 up = transform().up();
  // Advances from the body's own position by a fixed-step distance: speed 10 at 0.02 s moves 0.2
  // units.
  b->MovePosition(b->position() + glm::vec2(up.x, up.y) * speed * Time::fixedDeltaTime());
}

void BulletMechanic::OnTriggerEnter2D(Collider2D& other) {
  if (!playerMask.Contains(other.gameObject().layer)) return;
  // Listeners are called before the bullet is destroyed, so they can still read it.
  OnHit.Invoke();
  runtime().Destroy(gameObject());
}

// Removes the bullet without raising OnHit.
void BulletMechanic::DestroyBullet() { runtime().Destroy(gameObject()); }

void RegisterShootingMechanic() {
  // The GetAngle property checks for a player first and reads 0 without one, because the method
  // itself needs a player.
  auto& r = TypeRegistry::Get();
  r.Register<ShootingMechanic>("ShootingMechanic")
      .Field("movementSpeed", &ShootingMechanic::movementSpeed)
      .Field("rotationSpeed", &ShootingMechanic::rotationSpeed)
      .Field("stayAtDistanceRange", &ShootingMechanic::stayAtDistanceRange)
      .Field("facePlayer", &ShootingMechanic::facePlayer)
      .Field("followPlayer", &ShootingMechanic::followPlayer)
      .Field("stayAtDistance", &ShootingMechanic::stayAtDistance)
      .Field("shootDelay", &ShootingMechanic::shootDelay)
      .Field("bulletDestroyDelay", &ShootingMechanic::bulletDestroyDelay)
      .Field("shootAtSight", &ShootingMechanic::shootAtSight)
      .Field("player", &ShootingMechanic::player)
      .Field("bullet", &ShootingMechanic::bullet)
      .Field("fov", &ShootingMechanic::fov)
      .Field("nextBullet", &ShootingMechanic::nextBullet)
      .Property("GetAngle", [](ShootingMechanic& s) { return s.player ? s.GetAngle() : 0.0f; })
      .Handler("UpdatePlayer", &ShootingMechanic::UpdatePlayer)
      .Handler("Shoot", &ShootingMechanic::Shoot)
      .Handler("Move", &ShootingMechanic::Move);

  r.Register<BulletMechanic>("BulletMechanic")
      .Field("playerMask", &BulletMechanic::playerMask)
      .Field("speed", &BulletMechanic::speed)
      .Field("OnHit", &BulletMechanic::OnHit)
      .Field("body", &BulletMechanic::body)
      .Handler("DestroyBullet", &BulletMechanic::DestroyBullet);
}

}  // namespace vh
