/*
 * Drives the playground scene: it switches between corners, returns a thrown ball to its stand,
 * flashes a material on a bullet hit and draws dots along a line. The four components share no
 * state with one another. The ball reset and the flash store their resting value in Awake and
 * restore it later, so that value must be in place before Awake runs.
 */
#include "toolkit/playground.h"

#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "toolkit/shooting_mechanic.h"

namespace vh {

void PlaygroundCorners::ShowCorner(int index) {
  if (index < 0 || index >= static_cast<int>(corners.size())) {
    Debug::LogWarningf("{}: no corner {} (there are {})", name(), index, corners.size());
    return;
  }
  // Set only after the range check, so a rejected index leaves Next counting from the corner last
  // chosen.
  current = index;
  // Switch the others off first, so that the shown corner's camera is the one enabled last.
  for (int i = 0; i < static_cast<int>(corners.size()); ++i)
    if (i != index)
      if (GameObject* c = corners[static_cast<std::size_t>(i)].get()) c->SetActive(false);
  if (GameObject* c = corners[static_cast<std::size_t>(index)].get()) c->SetActive(true);
}

void PlaygroundCorners::Next() {
  if (corners.empty()) return;
  // The modulo wraps the last corner to the first: with three corners, (2 + 1) % 3 is 0. An empty
  // list has to return earlier, as it would divide by zero.
  ShowCorner((current + 1) % static_cast<int>(corners.size()));
}

void PlaygroundBallReset::Awake() {
  if (ball) home_ = ball->transform().position();
}

void PlaygroundBallReset::Update() {
  Rigidbody* b = ball.get();
  if (!b || !Input::GetMouseButtonDown(0)) return;
  b->velocity = glm::vec3(0.0f);
  b->MovePosition(home_);
}

void PlaygroundHitFlash::Awake() {
  if (material) normal_ = material->color;
}

void PlaygroundHitFlash::Update() {
  // A negative until_ means no flash is running, so the colour is restored once per flash and not
  // on every later frame.
  if (until_ >= 0.0f && Time::time() >= until_) {
    until_ = -1.0f;
    if (material) material->color = normal_;
  }
}

void PlaygroundHitFlash::OnTriggerEnter2D(Collider2D& other) {
  auto* bullet = other.GetComponent<BulletMechanic>();
  // Applies the same layer test as the bullet's own trigger handler, so a bullet that ignores this
  // object does not make it flash.
  if (!bullet || !bullet->playerMask.Contains(gameObject().layer)) return;
  ++hits;
  Debug::Log("Player hit");
  if (material) material->color = hitColor;
  // A hit during a flash moves its end: with flashTime 0.2, hits at 1.0 and 1.1 s end it at 1.3 s.
  until_ = Time::time() + flashTime;
}

void PlaygroundDots::LateUpdate() {
  LineRenderer* l = line.get();
  if (!l) return;
  const int n = l->positionCount();
  if (!material_) {
    material_ = Material::Create("Unlit/Color");
    material_->color = color;
  }
  // The pool grows to the largest point count seen and never shrinks. After 30 points drop to 0,
  // the 30 dots are hidden below and reused for the next line.
  while (static_cast<int>(dots_.size()) < n) {
    GameObject& dot = runtime().CreateObject("Dot", &transform());
    dot.transform().SetLocalScale(glm::vec3(dotSize));
    dot.AddComponent<MeshFilter>()->sharedMesh = Mesh::Primitive("Sphere");
    dot.AddComponent<MeshRenderer>()->material = material_.get();
    dots_.emplace_back(&dot);
  }
  for (int i = 0; i < static_cast<int>(dots_.size()); ++i) {
    GameObject* dot = dots_[static_cast<std::size_t>(i)].get();
    // A destroyed dot keeps its slot, so the other dots stay matched to their line points.
    if (!dot) continue;
    const bool shown = i < n;
    if (dot->activeSelf() != shown) dot->SetActive(shown);
    if (shown) dot->transform().SetPosition(l->GetPosition(i));
  }
}

void RegisterPlayground() {
  auto& r = TypeRegistry::Get();
  r.Register<PlaygroundCorners>("PlaygroundCorners")
      .Field("corners", &PlaygroundCorners::corners)
      .Field("current", &PlaygroundCorners::current)
      .Handler("ShowCorner", &PlaygroundCorners::ShowCorner)
      .Handler("Next", &PlaygroundCorners::Next);

  r.Register<PlaygroundBallReset>("PlaygroundBallReset").Field("ball", &PlaygroundBallReset::ball);

  r.Register<PlaygroundDots>("PlaygroundDots")
      .Field("line", &PlaygroundDots::line)
      .Field("dotSize", &PlaygroundDots::dotSize)
      .Field("color", &PlaygroundDots::color);

  r.Register<PlaygroundHitFlash>("PlaygroundHitFlash")
      .Field("material", &PlaygroundHitFlash::material)
      .Field("hitColor", &PlaygroundHitFlash::hitColor)
      .Field("flashTime", &PlaygroundHitFlash::flashTime)
      .Field("hits", &PlaygroundHitFlash::hits);
}

}  // namespace vh
