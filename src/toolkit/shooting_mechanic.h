#pragma once
// The top-down shooter and its bullets, in the x–y plane with 2D bodies.
//
// ShootingMechanic takes the sensor (FOVMechanic) of its own object and hears its spot changes.
// While a player is spotted it fires a "Bullet" every shootDelay seconds (the first one at once
// with shootAtSight, else shootDelay after the spot change), follows the player or keeps
// stayAtDistanceRange away, and turns to face it (its right axis toward the player). With no player
// it is idle.
//
// BulletMechanic flies along its up axis at `speed` on every physics step and, when its 2D trigger
// meets a collider on playerMask, raises OnHit and goes away.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/events.h"
#include "platform/core/layer_mask.h"
#include "platform/core/runtime.h"

namespace vh {

class FOVMechanic;
class Rigidbody2D;

class ShootingMechanic : public Component {
 public:
  static constexpr const char* kBulletTemplate = "Bullet";

  float movementSpeed = 3.0f;        // units/s
  float rotationSpeed = 25.0f;       // slerp factor per second toward facing the player
  float stayAtDistanceRange = 3.0f;  // units
  bool facePlayer = true;
  bool followPlayer = true;
  bool stayAtDistance = false;
  float shootDelay = 1.0f;           // s between shots
  float bulletDestroyDelay = 5.0f;   // s a bullet lives
  bool shootAtSight = false;         // the first shot comes at once after a spot change
  Ref<GameObject> player;            // the spotted player, or none
  std::string bullet = kBulletTemplate;  // the bullet template, checked at creation
  Ref<FOVMechanic> fov;              // the sensor on the same object
  float nextBullet = 0.0f;           // s of game time of the next allowed shot

  void Awake() override;
  void OnDestroy() override;
  void Update() override {
    Shoot();
    Move();
  }

  // The sensor's spot change.
  void UpdatePlayer();
  void Shoot();
  void Move();
  // Degrees about z of the direction from the shooter to the player (0 along +x).
  [[nodiscard]] float GetAngle() const;

 private:
  Connection spotted_;  // the sensor's spot change, until the shooter goes
};

class BulletMechanic : public Component {
 public:
  LayerMask playerMask;  // layers the bullet hits
  float speed = 5.0f;    // units/s along its up axis
  EventList OnHit;
  Ref<Rigidbody2D> body;  // its 2D body, taken at creation

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  // Destroys the bullet `seconds` from now (also while it is switched off).
  void DestroyAfter(float seconds) { Invoke(&BulletMechanic::DestroyBullet, seconds); }
  void DestroyBullet();
};

// Registers ShootingMechanic and BulletMechanic with the type registry.
void RegisterShootingMechanic();

}  // namespace vh
