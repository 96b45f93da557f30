#pragma once
// The runtime: the clock, the objects of the loaded scene and of the surviving set, the frame loop
// with the engine's lifecycle order, the scheduler and the tweens.
//
// One frame (Step):
//   1. pending Start calls
//   2. fixed steps of 0.02 s as the accumulated time needs (at most 0.333 s of catching up):
//      FixedUpdate on every component, then each subsystem's OnFixedStep (physics and callbacks)
//   3. pending Start calls (objects created so far this frame), then Update
//   4. due delayed calls, then due routines
//   5. tweens
//   6. LateUpdate
//   7. subsystems' OnFrameEnd
//   8. deferred destroys, then a requested scene load
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/pass_list.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/scheduler.h"
#include "platform/core/subsystem.h"
#include "platform/core/tween.h"

namespace vh {

class Content;

struct RuntimeConfig {
  std::filesystem::path dataDir;  // where the store, the log file and the SDK records go
  std::uint64_t seed = 1;
  glm::vec2 canvasSize{1080.0f, 1920.0f};  // the portrait reference canvas, canvas units
  // Screen pixels (origin bottom-left) as input and cameras see them. The headless runner uses the
  // reference size; the desktop maps its window onto it.
  glm::vec2 screenSize{1080.0f, 1920.0f};
};

class Runtime {
 public:
  explicit Runtime(RuntimeConfig config, std::shared_ptr<const Content> content = nullptr);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime being run: the newest one constructed and not yet destroyed.
  static Runtime& Current();
  static Runtime* CurrentOrNull();

  // ---- frame --------------------------------------------------------------------------------------
  void Step(double dt);
  // Wall-clock time passing with no frame (the app in the background): only clock().realtime moves.
  void PassRealTime(double dt) {
    if (dt > 0) clock_.realtime += dt;
  }
  [[nodiscard]] const Clock& clock() const { return clock_; }
  [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
  [[nodiscard]] TweenManager& tweens() { return tweens_; }
  [[nodiscard]] Random& random() { return random_; }
  [[nodiscard]] const RuntimeConfig& config() const { return config_; }
  [[nodiscard]] const Content* content() const { return content_.get(); }

  // ---- objects ------------------------------------------------------------------------------------
  // A new active object in the current scene (under parent if given); rect makes it a UI object.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr, bool rect = false);
  // Builds the named template under parent (or as a root); nullptr and an error line when it fails.
  GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
  // Deferred to the end of the frame; children go with their parent.
  void Destroy(Object& object);
  // Destroy, and the tree switched off at once: OnDisable now, no OnEnable or Start to come (a
  // duplicate that removes itself in its Awake).
  void DestroyAndStop(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);

  // Root objects, surviving ones first, each list in creation order.
  [[nodiscard]] std::vector<GameObject*> Roots() const;
  // "Canvas/Panel/Button" from a root; nullptr if none. Inactive objects are found too.
  [[nodiscard]] GameObject* FindByPath(std::string_view path) const;
  // Depth first through the roots, inactive objects included.
  void ForEachObject(const std::function<void(GameObject&)>& f) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  [[nodiscard]] std::size_t objectCount() const { return objects_.size(); }
  // How many components the FixedUpdate, Update and LateUpdate passes call now.
  [[nodiscard]] std::array<std::size_t, 3> passSizes() const {
    return {fixedUpdatePass_.size(), updatePass_.size(), lateUpdatePass_.size()};
  }

  // ---- scenes -------------------------------------------------------------------------------------
  // Takes effect at the end of the frame (the last request wins).
  void LoadScene(std::string_view name);
  // Replaces the scene at once; for start-up, before the first frame.
  void LoadSceneNow(std::string_view name);
  [[nodiscard]] const std::string& sceneName() const { return sceneName_; }
  [[nodiscard]] std::uint64_t sceneLoadCount() const { return sceneLoads_; }
  [[nodiscard]] bool HasScene(std::string_view name) const;

  // ---- subsystems ---------------------------------------------------------------------------------
  template <class S>
  S& AddSubsystem(std::unique_ptr<S> s) {
    S& ref = *s;
    subsystems_.push_back(std::move(s));
    subsystemCache_.clear();  // a type looked up before may be this one now
    return ref;
  }
  // The first subsystem that is an S, or nullptr. The answer is kept per type until the next
  // AddSubsystem, so that a lookup in play (Input::Current, tens a frame) is an index, not a search.
  template <class S>
  [[nodiscard]] S* GetSubsystem() const {
    static const std::size_t slot = NextSubsystemSlot();
    if (slot < subsystemCache_.size() && subsystemCache_[slot].known) return static_cast<S*>(subsystemCache_[slot].found);
    S* found = nullptr;
    for (auto& s : subsystems_)
      if ((found = dynamic_cast<S*>(s.get()))) break;
    if (slot >= subsystemCache_.size()) subsystemCache_.resize(slot + 1);
    subsystemCache_[slot] = {found, true};
    return found;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Subsystem>>& subsystems() const { return subsystems_; }
  // Sent to every active component, in scene order.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // True when the object's tree is part of the live world (not built and waiting, not destroyed).
  [[nodiscard]] bool IsLive(const GameObject& go) const;

 private:
  // The object model's hooks: objects, components, transforms and the content loader call these.
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class ContentBuilder;
  GameObject& NewDetachedObject(std::string name, bool rect);
  // Makes a detached tree live: as a root (parent == nullptr) or under parent; runs Awake/OnEnable.
  void Attach(GameObject& root, Transform* parent);
  void DiscardDetached(GameObject& root);
  void RefreshActive(GameObject& go);
  void OnComponentAttached(Component& c);
  void OnComponentEnabledChanged(Component& c);

  struct ObjectEntry;
  void RunStarts();
  // `what` names the pass in the guard's message; a literal's view is built once, not per call.
  void RunPass(PassList& pass, void (Component::*callback)(), std::string_view what);
  // Joins or leaves the passes its type has, as it becomes started, active and enabled, or not.
  void UpdatePasses(Component& c);
  void ProcessDestroys();
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void CallOnDestroy(GameObject& go);
  void Delete(GameObject& go);
  void DoLoadScene(const std::string& name);
  void Activate(GameObject& go);
  void Deactivate(GameObject& go);

  RuntimeConfig config_;
  std::shared_ptr<const Content> content_;
  Clock clock_;
  Random random_;
  Scheduler scheduler_{clock_};
  TweenManager tweens_{clock_};

  std::vector<std::unique_ptr<GameObject>> objects_;  // every object, in no particular order
  std::vector<GameObject*> roots_;                    // live roots in creation order
  std::vector<Component*> components_;                // live components in creation order (null: gone)
  bool componentHoles_ = false;                       // a destroy left nulls in components_
  PassList fixedUpdatePass_, updatePass_, lateUpdatePass_;
  std::vector<Handle> startQueue_;
  std::vector<Handle> destroyQueue_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  struct CachedSubsystem {
    void* found = nullptr;  // the S* itself
    bool known = false;
  };
  static std::size_t NextSubsystemSlot() {
    static std::size_t next = 0;
    return next++;
  }
  mutable std::vector<CachedSubsystem> subsystemCache_;  // by a type's slot

  std::string sceneName_;
  std::string pendingScene_;
  bool loadPending_ = false;
  std::uint64_t sceneLoads_ = 0;
};

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  ForEachObject([&](GameObject& go) {
    if (found || (!includeInactive && !go.activeInHierarchy())) return;
    found = go.GetComponent<T>();
  });
  return found;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachObject([&](GameObject& go) {
    if (includeInactive || go.activeInHierarchy()) go.GetComponents<T>(out);
  });
  return out;
}

// Engine-style scene calls on the running runtime.
struct SceneManager {
  static void LoadScene(std::string_view name) { Runtime::Current().LoadScene(name); }
  static const std::string& ActiveSceneName() { return Runtime::Current().sceneName(); }
};

}  // namespace vh
