// Cameras (choice of camera, screen/viewport/world conversions, rays), run-time meshes, materials,
// the sky setting, line renderers and particle systems.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "content_subset.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_types.h"

#include "../support/expect_near.h"

namespace vh {
namespace {

using test::ExpectNear;

// Each test gets its own runtime with a portrait 1080 by 1920 screen, builds objects in it and
// compares what the render components report with values worked out by hand or by the inverse
// call. Cameras, meshes, materials and lines are read straight after a change; the sky and part of
// the particle tests also need frames stepped before the result shows. ParticleTest extends the
// fixture with a system whose round numbers let the expected counts be calculated. Where a test
// makes a second Runtime, static calls such as Camera::active() answer for that newer one while it
// lives.
class RenderTest : public ::testing::Test {
 protected:
  // RenderSettings is reached through static functions, so Reset keeps a sky set by one test from
  // reaching the next.
  void SetUp() override {
    RegisterRenderTypes();
    RenderSettings::Reset();
  }
  Camera& MakeCamera(const char* name, glm::vec3 position, glm::vec3 euler, float depth = 0.0f) {
    GameObject& go = rt.CreateObject(name);
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalRotation(math::Euler(euler));
    // The object is already active, so the camera comes on inside AddComponent, before its depth
    // is assigned. That is why the depth has to be read when a camera is chosen, not when it is
    // enabled.
    auto* c = go.AddComponent<Camera>();
    c->depth = depth;
    return *c;
  }
  RuntimeConfig Config() {
    RuntimeConfig c;
    // The aspect is 1080 / 1920 = 0.5625 and the screen centre (540, 960); the numbers in the
    // camera tests rest on these.
    c.screenSize = {1080.0f, 1920.0f};
    return c;
  }
  // Initialised by calling Config() during construction, which works because Config touches no
  // member. The types are registered later, in SetUp, so the runtime itself must not need them to
  // be constructed.
  Runtime rt{Config()};
};

TEST_F(RenderTest, PointStraightAheadProjectsToTheScreenCentreAtItsDistance) {
  Camera& cam = MakeCamera("Main", {1, 2, 3}, {10, 30, 0});
  glm::vec3 ahead = cam.transform().position() + cam.transform().forward() * 7.0f;
  ExpectNear(cam.WorldToScreenPoint(ahead), {540.0f, 960.0f, 7.0f}, 1e-3f);
  // Viewport coordinates are the screen's divided by its size, hence 0.5 for both axes, while z
  // stays the distance 7. The tolerance is tighter because the values run to 1 instead of 1920.
  ExpectNear(cam.WorldToViewportPoint(ahead), {0.5f, 0.5f, 7.0f}, 1e-5f);
  // Right and up on screen are the camera's right and up.
  glm::vec3 s = cam.WorldToScreenPoint(ahead + cam.transform().right() + cam.transform().up());
  EXPECT_GT(s.x, 540.0f);
  // Screen y grows upwards, so a step along the camera's up gives more than 960, not less.
  EXPECT_GT(s.y, 960.0f);
}

// fieldOfView is the full vertical angle in degrees, so the top edge lies 30 degrees up: at
// distance 4 that is 4 * tan(30) = 2.309, which must map to viewport y = 1.
TEST_F(RenderTest, TopEdgeOfTheViewIsHalfTheFieldOfViewUp) {
  Camera& cam = MakeCamera("Main", {0, 0, 0}, {0, 0, 0});
  cam.fieldOfView = 60.0f;
  float d = 4.0f;
  glm::vec3 top(0.0f, d * std::tan(30.0f * math::kDeg2Rad), d);
  EXPECT_NEAR(cam.WorldToViewportPoint(top).y, 1.0f, 1e-5f);
  // The horizontal extent follows from the aspect, not from an angle of its own: 2.309 * 0.5625 =
  // 1.299 to the right edge at distance 4.
  float halfWidth = d * std::tan(30.0f * math::kDeg2Rad) * (1080.0f / 1920.0f);
  EXPECT_NEAR(cam.WorldToViewportPoint({halfWidth, 0, d}).x, 1.0f, 1e-5f);
}

TEST_F(RenderTest, ScreenAndWorldPointsRoundTrip) {
  struct Case {
    bool orthographic;
    glm::vec3 screen;
  } cases[] = {
      {false, {540, 960, 5}},   {false, {0, 0, 0.3f}}, {false, {1080, 1920, 50}},
      {false, {123, 1700, 2}},  {true, {540, 960, 5}}, {true, {10, 1900, 12}},
  };
  for (const Case& c : cases) {
    // The cameras of earlier cases stay in the runtime under the same name. That does no harm
    // here, as the conversions are called on the returned camera and not on the active one.
    Camera& cam = MakeCamera("Cam", {3, 1, -2}, {20, -45, 5});
    cam.orthographic = c.orthographic;
    glm::vec3 world = cam.ScreenToWorldPoint(c.screen);
    ExpectNear(cam.WorldToScreenPoint(world), c.screen, 1e-2f, c.orthographic ? "ortho" : "perspective");
    // Projecting on the unit forward vector gives the depth along the view axis. Off the centre
    // this is shorter than the straight distance to the point, so a conversion that used the
    // length would fail at the corners.
    EXPECT_NEAR(glm::dot(world - cam.transform().position(), cam.transform().forward()), c.screen.z, 1e-3f)
        << "z is the distance along the view axis";
  }
}

// The ray starts on the near plane, not at the camera's position, so its origin is compared with
// position + forward * nearClipPlane.
TEST_F(RenderTest, RayThroughTheScreenCentreIsTheCameraForwardFromTheNearPlane) {
  Camera& cam = MakeCamera("Main", {0, 5, -10}, {30, 15, 0});
  Ray r = cam.ScreenPointToRay({540.0f, 960.0f});
  ExpectNear(r.direction, cam.transform().forward(), 1e-5f);
  ExpectNear(r.origin, cam.transform().position() + cam.transform().forward() * cam.nearClipPlane, 1e-4f);
  // Any ray passes through the world point of its screen point.
  Ray corner = cam.ScreenPointToRay({100.0f, 1800.0f});
  // The depth of 20 is free to choose, as long as it lies beyond the near plane; a nearer point
  // would make the normalised vector point backwards.
  glm::vec3 p = cam.ScreenToWorldPoint({100.0f, 1800.0f, 20.0f});
  glm::vec3 toP = glm::normalize(p - corner.origin);
  ExpectNear(toP, corner.direction, 1e-4f);
  EXPECT_NEAR(glm::length(corner.direction), 1.0f, 1e-5f);
}

TEST_F(RenderTest, ActiveCameraIsTheHighestDepthEnabledOneAndMainPrefersTheTag) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& level = MakeCamera("LevelCamera", {}, {}, 0.0f);
  Camera& closeUp = MakeCamera("CloseUpCamera", {}, {}, 0.0f);
  EXPECT_EQ(Camera::active(), &closeUp) << "equal depth: the one switched on last";
  // Switching the object off takes its camera out of the choice, and switching it on again makes
  // it the latest one enabled, so it wins the tie at equal depth once more.
  closeUp.gameObject().SetActive(false);
  EXPECT_EQ(Camera::active(), &level);
  closeUp.gameObject().SetActive(true);
  EXPECT_EQ(Camera::active(), &closeUp);
  level.depth = 5.0f;
  EXPECT_EQ(Camera::active(), &level);
  // Here the component alone is disabled while its object stays active; that must remove it from
  // the choice just the same, in spite of its depth of 5.
  level.SetEnabled(false);
  EXPECT_EQ(Camera::active(), &closeUp);
  EXPECT_EQ(Camera::main(), &closeUp) << "no tagged camera: the active one";
  level.SetEnabled(true);
  closeUp.gameObject().tag = Camera::kMainCameraTag;
  EXPECT_EQ(Camera::main(), &closeUp) << "the tagged camera even below a deeper one";
  EXPECT_EQ(Camera::active(), &level);
  {
    Runtime other{Config()};  // cameras of another runtime are not this one's
    EXPECT_EQ(Camera::active(), nullptr);
  }
  // With the inner runtime gone, the fixture's runtime answers again and its cameras have kept
  // their state.
  EXPECT_EQ(Camera::active(), &level);
}

TEST_F(RenderTest, RebuildingAMeshOfTheSameSizeReusesItsStorage) {
  GameObject& go = rt.CreateObject("Cone");
  auto* filter = go.AddComponent<MeshFilter>();
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  // Builds a flat fan of 50 triangles across 120 degrees: one centre and 51 rim points, 52
  // vertices in all.
  auto build = [&](float radius) {
    vertices.clear();
    triangles.clear();
    vertices.push_back({0, 0, 0});
    for (int i = 0; i <= 50; ++i) {
      float a = (-60.0f + 120.0f * static_cast<float>(i) / 50.0f) * math::kDeg2Rad;
      vertices.push_back({radius * std::sin(a), 0.0f, radius * std::cos(a)});
      // Rim point i is stored at index i + 1, after the centre, so the triangle joins the centre
      // to the previous and the current rim point. The first rim point has no previous one and
      // adds no triangle.
      if (i > 0) triangles.insert(triangles.end(), {0, i, i + 1});
    }
    Mesh& m = filter->mesh();
    m.Clear();
    // The vertices go in before the triangles, because SetTriangles refuses indices beyond the
    // vertices the mesh holds; the normals need both.
    m.SetVertices(vertices);
    m.SetTriangles(triangles);
    m.RecalculateNormals();
  };
  build(10.0f);
  const Mesh& m = filter->mesh();
  // These addresses are kept only to be compared after the rebuilds. Equal addresses mean that
  // Clear and the setters reused the buffers.
  const glm::vec3* v = m.vertices().data();
  const int* t = m.triangles().data();
  const glm::vec3* n = m.normals().data();
  std::uint64_t version = m.version();
  for (int frame = 0; frame < 20; ++frame) build(10.0f - static_cast<float>(frame) * 0.1f);
  EXPECT_EQ(&filter->mesh(), &m) << "the filter keeps one mesh";
  EXPECT_EQ(m.vertices().data(), v);
  EXPECT_EQ(m.triangles().data(), t);
  EXPECT_EQ(m.normals().data(), n);
  // The addresses and sizes stay the same across rebuilds, so the version is what tells a reader
  // that the contents changed.
  EXPECT_GT(m.version(), version);
  EXPECT_EQ(m.vertexCount(), 52);
  ExpectNear(m.normals()[1], {0, 1, 0}, 1e-5f, "a cone built centre, left, right faces up");
}

TEST_F(RenderTest, BuiltInShapesFaceOutwardsAndBadTrianglesAreRefused) {
  for (const char* name : {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"}) {
    MeshPtr m = Mesh::Primitive(name);
    ASSERT_TRUE(m) << name;
    EXPECT_EQ(m->name, name);
    ASSERT_FALSE(m->triangles().empty()) << name;
    // The bounds' centre serves as an inside point. A triangle faces outwards when its normal
    // points the same way as the line from there to the triangle's own centre.
    glm::vec3 centre = (m->boundsMin() + m->boundsMax()) * 0.5f;
    for (std::size_t i = 0; i < m->triangles().size(); i += 3) {
      const auto& v = m->vertices();
      glm::vec3 a = v[m->triangles()[i]], b = v[m->triangles()[i + 1]], c = v[m->triangles()[i + 2]];
      glm::vec3 face = glm::cross(b - a, c - a);
      glm::vec3 out = (a + b + c) / 3.0f - centre;
      // A flat shape has its centre in the same plane as its triangles, which would make the dot
      // product zero, so the expected facing is given outright.
      if (std::string(name) == "Plane") out = {0, 1, 0};
      if (std::string(name) == "Quad") out = {0, 0, -1};
      ASSERT_GT(glm::dot(face, out), 0.0f) << name << " triangle " << i / 3;
    }
  }
  EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);

  Mesh m;
  std::vector<glm::vec3> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.SetVertices(three);
  std::vector<int> good = {0, 1, 2}, outOfRange = {0, 1, 3}, notTriples = {0, 1};
  m.SetTriangles(good);
  // With three vertices the highest valid index is 2, and two indices make no triangle. A refused
  // list is dropped whole and the earlier one stays.
  m.SetTriangles(outOfRange);
  m.SetTriangles(notTriples);
  EXPECT_EQ(m.triangles(), good);
}

TEST_F(RenderTest, MaterialPropertiesByNameAndTheRendererFallsBackToItsOwnMaterial) {
  Material* m = Material::Create("Unlit/Color");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shader, "Unlit/Color");
  m->SetVector("_MaskPos", {1, 2, 3, 1});
  m->SetFloat("_MaskRadius", 0.1f);
  m->SetColor("_Color", {1, 0, 0, 1});
  m->SetTexture("_MaskTex", "HoleMask");
  EXPECT_EQ(m->GetVector("_MaskPos"), glm::vec4(1, 2, 3, 1));
  EXPECT_FLOAT_EQ(m->GetFloat("_MaskRadius"), 0.1f);
  EXPECT_EQ(m->color, glm::vec4(1, 0, 0, 1)) << "_Color is the main colour";
  EXPECT_EQ(m->GetTexture("_MaskTex"), "HoleMask");
  EXPECT_EQ(m->GetVector("_Unset"), glm::vec4(0.0f));

  GameObject& go = rt.CreateObject("Marker");
  auto* renderer = go.AddComponent<MeshRenderer>();
  EXPECT_EQ(renderer->sharedMaterial(), nullptr);
  auto* own = go.AddComponent<Material>();
  // The renderer was added before this material and still finds it, so the lookup cannot be
  // settled once when the renderer is created.
  EXPECT_EQ(renderer->sharedMaterial(), own);
  renderer->material = m;
  EXPECT_EQ(renderer->sharedMaterial(), m) << "a reference wins over the object's own";
}

TEST_F(RenderTest, SkyFollowsItsMaterialAndIsGoneWithIt) {
  Material* night = Material::Create("Skybox/Gradient");
  RenderSettings::SetSkybox(night);
  EXPECT_EQ(RenderSettings::skybox(), night);
  rt.Destroy(night->gameObject());
  // Destroy takes effect at the end of a frame, so one step is needed before the material is gone.
  // After that skybox() must give null and not a dangling pointer.
  rt.Step(0.02);
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

TEST_F(RenderTest, MaterialAssetsLoadFromContentAndFieldsRefineThem) {
  test::ContentSubset subset(VH_CONTENT_DIR, {"materials"});
  auto content = subset.Load();
  Runtime withContent(Config(), content);
  GameObject& go = withContent.CreateObject("Sky");
  auto* m = go.AddComponent<Material>();
  m->LoadAsset("NightSky");
  EXPECT_EQ(m->asset, "NightSky");
  EXPECT_FALSE(m->shader.empty());
  EXPECT_THROW(m->LoadAsset("NoSuchMaterial"), ContentError);
  const FieldInfo* f = TypeRegistry::Get().Find("Material")->FindField("asset");
  ASSERT_NE(f, nullptr);
  // A name that climbs out of the folder is already refused when the field is parsed, with
  // ValueError, whereas a well-formed name without an asset gives ContentError on loading.
  EXPECT_THROW(f->parse(*m, "../escape"), ValueError);
}

TEST_F(RenderTest, LinePositionsAreSetInRangeOnly) {
  GameObject& go = rt.CreateObject("AimLine");
  auto* line = go.AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(1, {1, 2, 3});
  // With a count of 3 the valid indices are 0 to 2. Positions 3 and -1 are ignored: they neither
  // throw nor make the line longer.
  line->SetPosition(3, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(1), glm::vec3(1, 2, 3));
  line->startWidth = 0.1f;
  line->endWidth = 0.3f;
  // The width runs linearly from start to end: 0.1 + (0.3 - 0.1) * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.2f);
  line->SetPositionCount(0);
  EXPECT_EQ(line->positionCount(), 0);
}

class ParticleTest : public RenderTest {
 protected:
  // Configured before its object comes on, as content does.
  ParticleSystem& Make(const char* name) {
    GameObject& go = rt.CreateObject(name);
    go.SetActive(false);
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    // At 20 particles a second and a lifetime of 1 s, half a second of simulation adds ten.
    ps->rateOverTime = 20.0f;
    ps->startLifetime = 1.0f;
    ps->startSpeed = 2.0f;
    ps->shapeAngle = 0.0f;
    go.SetActive(true);
    return *ps;
  }
};

TEST_F(ParticleTest, EmitsWhilePlayingMovesParticlesAndLetsThemDieAfterStop) {
  ParticleSystem& ps = Make("HeartParticles");
  EXPECT_FALSE(ps.isPlaying());
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  ps.Simulate(0.5f);
  EXPECT_EQ(ps.particleCount(), 10);
  ps.Simulate(0.5f);
  EXPECT_EQ(ps.particleCount(), 20);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());
  // New particles age from the end of the step that made them. The first ten are 0.75 s old after
  // this step and 1.25 s after the next, past their lifetime; the second ten are then 0.75 s old
  // and remain.
  ps.Simulate(0.25f);
  EXPECT_EQ(ps.particleCount(), 20) << "stopped: no new particles";
  for (const Particle& p : ps.particles()) EXPECT_GT(p.position.z, 0.0f) << "moving along the forward axis";
  ps.Simulate(0.5f);
  EXPECT_EQ(ps.particleCount(), 10) << "the first ten reached their lifetime";
  ps.Simulate(1.0f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());

  ps.Play();
  ps.Simulate(0.5f);
  ps.Stop(true, true);
  EXPECT_EQ(ps.particleCount(), 0) << "stop and clear";
}

TEST_F(ParticleTest, NonLoopingSystemStopsAfterItsDurationAndChildrenFollowPlay) {
  ParticleSystem& ps = Make("Burst");
  ps.looping = false;
  ps.duration = 0.5f;
  ps.burstCount = 5;
  GameObject& child = rt.CreateObject("Sparks", &ps.transform());
  auto* sparks = child.AddComponent<ParticleSystem>();
  // The child was made without the helper and would play by default, so it is stopped first;
  // otherwise Play reaching it would prove nothing.
  sparks->Stop();
  ps.Play();
  EXPECT_EQ(ps.particleCount(), 5) << "the burst comes at once";
  EXPECT_TRUE(sparks->isPlaying()) << "Play reaches child systems";
  // 100 steps of 0.05 s make 5 s, well past the 0.5 s duration and the 1 s lifetime, so both the
  // playing state and the burst have run out.
  for (int i = 0; i < 100; ++i) ps.Simulate(0.05f);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Play(false);
  sparks->Stop();
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleTest, SameSeedSamePathSameParticlesAndTheGameRandomIsUntouched) {
  auto run = [](std::uint64_t seed) {
    RuntimeConfig c;
    c.seed = seed;
    Runtime r(c);
    GameObject& go = r.CreateObject("Hearts");
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->shapeRadius = 1.0f;
    for (int i = 0; i < 30; ++i) r.Step(1.0 / 60.0);
    std::vector<glm::vec3> out;
    for (const Particle& p : ps->particles()) out.push_back(p.position);
    // If the particle system had drawn from the game's generator, this would be a later number of
    // the sequence and differ from the first draw of a fresh generator with the same seed.
    float nextGameRandom = Random::Current().value();
    Random fresh(seed);
    EXPECT_EQ(nextGameRandom, fresh.value()) << "effects must not draw from the game's numbers";
    return out;
  };
  auto a = run(7), b = run(7), c = run(8);
  // Two empty lists would compare equal, so the check for particles has to come first.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(ParticleTest, DeactivatingClearsAndPlayOnAwakeRestarts) {
  GameObject& go = rt.CreateObject("Smoke");
  auto* ps = go.AddComponent<ParticleSystem>();  // playOnAwake by default
  EXPECT_TRUE(ps->isPlaying());
  rt.Step(0.5);
  rt.Step(0.5);
  EXPECT_GT(ps->particleCount(), 0);
  go.SetActive(false);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  // playOnAwake applies again when the object comes back on, not just the first time.
  go.SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
}  // namespace vh
