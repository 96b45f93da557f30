/*
 * Runs a tree of game objects and their components frame by frame. Step drives it: queued Starts,
 * fixed steps, Update, due routines, tweens and LateUpdate, then the deletion of what was marked
 * for destruction and a pending scene load. Objects are built detached and stay inactive until
 * Attach links them to a live tree; RefreshActive then carries the active state downwards, and
 * OnComponentEnabledChanged turns it into OnEnable, OnDisable and queued Starts. The start and
 * destroy queues hold handles, not pointers, so an entry whose object has gone is skipped.
 */
#include "platform/core/runtime.h"

#include <algorithm>

#include "platform/core/content.h"
#include "platform/core/guard.h"

namespace vh {
namespace {
// Runtimes alive on this thread, oldest first; the newest is the current one. A runtime may be
// destroyed out of order (one replaced by the next), so it removes itself wherever it stands.
std::vector<Runtime*>& Alive() {
  static std::vector<Runtime*> alive;
  return alive;
}
Runtime* g_current = nullptr;
}  // namespace

// The parameter is already moved from when random_ is seeded, so the seed is read from config_,
// which must stay declared before random_ in the class.
Runtime::Runtime(RuntimeConfig config, std::shared_ptr<const Content> content)
    : config_(std::move(config)), content_(std::move(content)), random_(config_.seed) {
  Alive().push_back(this);
  g_current = this;
  // The log sink is given the address of this runtime's clock, so the destructor has to point it
  // elsewhere before the runtime goes.
  LogSink::Get().SetClock(&clock_.time);
}

Runtime::~Runtime() {
  // Nothing runs any more: objects go without callbacks, as at process exit.
  subsystemCache_.clear();
  subsystems_.clear();
  subsystemCache_.clear();  // whatever was looked up while they went
  // components_ and roots_ hold plain pointers. objects_ owns the game objects, and through them
  // the components, so it is emptied last.
  components_.clear();
  roots_.clear();
  objects_.clear();
  // With A, B and C alive, destroying B leaves C current, and destroying C then makes A current
  // and gives the log A's clock.
  std::erase(Alive(), this);
  g_current = Alive().empty() ? nullptr : Alive().back();
  LogSink::Get().SetClock(g_current ? &g_current->clock_.time : nullptr);
}

Runtime& Runtime::Current() {
  if (!g_current) throw std::logic_error("no runtime is running");
  return *g_current;
}
Runtime* Runtime::CurrentOrNull() { return g_current; }

// ---- frame ------------------------------------------------------------------------------------------

void Runtime::Step(double dt) {
  // A negative step counts as zero, so the clock never runs backwards here.
  if (dt < 0) dt = 0;
  ++clock_.frameCount;
  clock_.inFrame = true;
  clock_.deltaTime = dt;
  // The index loop reads the size again on each turn, so a subsystem appended by a callback does
  // not invalidate it.
  for (std::size_t i = 0; i < subsystems_.size(); ++i) Guarded("a subsystem", [&] { subsystems_[i]->OnFrameBegin(); });
  RunStarts();

  // A long frame adds at most kMaxCatchUp to the accumulator, which bounds the fixed steps it can
  // cause. The rest is dropped for physics time, while time and deltaTime still take the full dt.
  clock_.fixedAccumulator += std::min(dt, Clock::kMaxCatchUp);
  // The epsilon keeps exact multiples of the step (three 1/60 s frames) from losing a step to rounding.
  while (clock_.fixedAccumulator + 1e-9 >= Clock::kFixedStep) {
    // The epsilon can leave a tiny negative remainder here; it carries over to the next frame.
    clock_.fixedAccumulator -= Clock::kFixedStep;
    clock_.inFixedStep = true;
    ++clock_.fixedStepCount;
    // Multiplied out from the step count rather than summed, so rounding errors do not build up.
    clock_.fixedTime = static_cast<double>(clock_.fixedStepCount) * Clock::kFixedStep;
    RunPass(fixedUpdatePass_, &Component::FixedUpdate, "FixedUpdate");
    for (std::size_t i = 0; i < subsystems_.size(); ++i) Guarded("a subsystem's fixed step", [&] { subsystems_[i]->OnFixedStep(); });
    clock_.inFixedStep = false;
  }

  // Fixed steps may have created or enabled components; their Starts run before the first Update.
  RunStarts();
  RunPass(updatePass_, &Component::Update, "Update");
  // Routines and tweens run between Update and LateUpdate, so LateUpdate sees what they changed in
  // this frame.
  scheduler_.RunDue();
  tweens_.Update();
  RunPass(lateUpdatePass_, &Component::LateUpdate, "LateUpdate");
  for (std::size_t i = 0; i < subsystems_.size(); ++i) Guarded("a subsystem", [&] { subsystems_[i]->OnFrameEnd(); });
  ProcessDestroys();
  if (loadPending_) {
    loadPending_ = false;
    DoLoadScene(pendingScene_);
  }
  // Time advances last, so the callbacks above see the time at which the frame began: with time
  // 2.0 and dt 0.5, Update reads 2.0 and the next frame reads 2.5.
  clock_.time += dt;
  clock_.realtime += dt;
  clock_.inFrame = false;
  LogSink::Get().Flush();  // the frame's lines reach the file together
}

// The 64 rounds bound a chain of Starts that keep creating objects. What is still queued after
// them waits for the next call.
void Runtime::RunStarts() {
  // Starts that create objects queue more Starts; those run in this call too.
  for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
    std::vector<Handle> queue;
    // Swapped out first, because a Start may push to startQueue_ while this batch is being walked.
    queue.swap(startQueue_);
    for (Handle h : queue) {
      auto* c = static_cast<Component*>(Object::Resolve(h));
      if (!c) continue;
      // Cleared before the checks: a component skipped here for being disabled can then be queued
      // again by its next enable.
      c->startQueued_ = false;
      if (c->started_ || !c->isActiveAndEnabled() || c->IsDestroyRequested()) continue;
      // Set before the call, so a Start that disables and re-enables its own component does not
      // queue a second Start.
      c->started_ = true;
      Guarded(*c, "Start", [&] { c->Start(); });
      UpdatePasses(*c);
    }
  }
}

void Runtime::RunPass(PassList& pass, void (Component::*callback)(), std::string_view what) {
  pass.ForEach([&](Component& c) { Guarded(c, what, [&] { (c.*callback)(); }); });
}

// Works out membership afresh from the current flags, so it can be called after any change to
// them. A started, enabled component whose type has just the Update bit goes into updatePass_ and
// out of the other two lists.
void Runtime::UpdatePasses(Component& c) {
  const bool member = c.started_ && c.enabledCalled_ && !c.IsDestroyRequested();
  const std::uint8_t passes = c.type().passes;
  auto place = [&](PassList& list, std::uint8_t bit) {
    if (member && (passes & bit)) list.Insert(c);
    else list.Remove(c);
  };
  place(fixedUpdatePass_, kPassFixedUpdate);
  place(updatePass_, kPassUpdate);
  place(lateUpdatePass_, kPassLateUpdate);
}

// ---- objects ----------------------------------------------------------------------------------------

GameObject& Runtime::NewDetachedObject(std::string name, bool rect) {
  auto go = std::unique_ptr<GameObject>(new GameObject(this, std::move(name), rect));
  // The object's index in objects_, which lets Delete find the owning pointer without a search. It
  // must be kept up to date when entries move.
  go->slot_ = objects_.size();
  GameObject& ref = *go;
  objects_.push_back(std::move(go));
  return ref;
}

GameObject& Runtime::CreateObject(std::string name, Transform* parent, bool rect) {
  GameObject& go = NewDetachedObject(std::move(name), rect);
  Attach(go, parent);
  return go;
}

// Keeps an object either under a parent or in roots_ with attached_ set, never both. A null parent
// makes it a root.
void Runtime::Attach(GameObject& go, Transform* parent) {
  Transform& t = go.transform();
  if (parent) {
    if (t.parent_ != parent) {
      if (t.parent_) std::erase(t.parent_->children_, &t);
      t.parent_ = parent;
      parent->children_.push_back(&t);
      t.Changed();
    }
    if (go.attached_) {
      go.attached_ = false;
      std::erase(roots_, &go);
    }
  } else {
    if (t.parent_) {
      std::erase(t.parent_->children_, &t);
      t.parent_ = nullptr;
      t.Changed();
    }
    if (!go.attached_) {
      go.attached_ = true;
      roots_.push_back(&go);
    }
  }
  // Must follow the linking, since it reads the new parent's state. For a freshly built tree this
  // is where Awake and OnEnable run.
  RefreshActive(go);
}

// attached_ is set on roots alone, so the question has to be put to the top of the tree.
bool Runtime::IsLive(const GameObject& go) const {
  const Transform* t = &go.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject().attached_;
}

// Deletes children before their parent and calls neither OnDisable nor OnDestroy; DestroyNow has
// made those calls before it comes here.
void Runtime::DiscardDetached(GameObject& root) {
  for (Transform* child : std::vector<Transform*>(root.transform().children())) DiscardDetached(child->gameObject());
  Delete(root);
}

void Runtime::OnComponentAttached(Component& c) {
  c.listIndex_ = components_.size();
  components_.push_back(&c);
  GameObject& go = c.gameObject();
  // On an inactive or still detached object, Awake waits until Activate reaches the component.
  if (!go.activeInHierarchy_) return;
  // Added to an active object: Awake and OnEnable at once.
  c.awoken_ = true;
  Guarded(c, "Awake", [&] { c.Awake(); });
  OnComponentEnabledChanged(c);
}

// Compares the wanted state with enabledCalled_, so a call that changes nothing is harmless and
// OnEnable and OnDisable strictly alternate. The flag flips before the callback, so a nested call
// sees the new state.
void Runtime::OnComponentEnabledChanged(Component& c) {
  bool shouldBeEnabled = c.enabled_ && c.gameObject().activeInHierarchy_ && !c.IsDestroyRequested();
  if (shouldBeEnabled && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    // If OnEnable switched the component off again, Start is queued all the same and RunStarts
    // drops it.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(c.handle());
    }
    UpdatePasses(c);
  } else if (!shouldBeEnabled && c.enabledCalled_) {
    c.enabledCalled_ = false;
    UpdatePasses(c);
    scheduler_.StopAllOf(c);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

// An object is active when its parent is active (or it is an attached root), its own switch is on
// and it is not marked for destruction. The early return also ends the recursion: if this object's
// state stands, its children's does too.
void Runtime::RefreshActive(GameObject& go) {
  Transform* parent = go.transform().parent();
  bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : go.attached_;
  bool active = parentActive && go.activeSelf_ && !go.IsDestroyRequested();
  if (active == go.activeInHierarchy_) return;
  if (active) Activate(go);
  else Deactivate(go);
}

void Runtime::Activate(GameObject& go) {
  go.activeInHierarchy_ = true;
  // A component added by a callback is woken at once by OnComponentAttached, as the object already
  // counts as active. When the loop reaches it, nothing is left to do.
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    if (!go.activeInHierarchy_) return;  // a callback switched it off again
    Component& c = *go.components_[i];
    if (!c.awoken_) {
      c.awoken_ = true;
      Guarded(c, "Awake", [&] { c.Awake(); });
    }
    OnComponentEnabledChanged(c);
  }
  for (Transform* child : std::vector<Transform*>(go.transform().children())) {
    if (!go.activeInHierarchy_) return;
    RefreshActive(child->gameObject());
  }
}

void Runtime::Deactivate(GameObject& go) {
  // Set first, because OnComponentEnabledChanged and the children's RefreshActive both read it.
  go.activeInHierarchy_ = false;
  for (std::size_t i = 0; i < go.components_.size(); ++i) OnComponentEnabledChanged(*go.components_[i]);
  for (Transform* child : std::vector<Transform*>(go.transform().children())) RefreshActive(child->gameObject());
}

GameObject* Runtime::Instantiate(std::string_view templateName, Transform* parent) {
  if (!content_) {
    Debug::LogErrorf("Instantiate: no content is loaded (template '{}')", templateName);
    return nullptr;
  }
  try {
    // The template is built detached, so its components wake in Attach, once the tree is complete.
    // A ContentError is logged and gives null; other exceptions pass through.
    GameObject& root = content_->BuildTemplate(*this, templateName);
    Attach(root, parent);
    return &root;
  } catch (const ContentError& e) {
    Debug::LogErrorf("Instantiate: {}", e.what());
    return nullptr;
  }
}

// Marks and queues only; deletion waits for ProcessDestroys. A second request for the same object
// is ignored.
void Runtime::Destroy(Object& o) {
  if (o.destroyRequested_) return;
  o.destroyRequested_ = true;
  destroyQueue_.push_back(o.handle());
}

// Switches the object off at once, so OnDisable runs now through the subtree, while OnDestroy
// still waits for ProcessDestroys.
void Runtime::DestroyAndStop(GameObject& go) {
  Destroy(go);
  RefreshActive(go);
}

void Runtime::DontDestroyOnLoad(GameObject& go) {
  Transform* t = &go.transform();
  while (t->parent()) t = t->parent();  // the whole tree survives with its root
  t->gameObject().persistent_ = true;
}

void Runtime::ProcessDestroys() {
  // Destroys requested by OnDestroy callbacks are handled in the same pass.
  while (!destroyQueue_.empty()) {
    std::vector<Handle> queue;
    queue.swap(destroyQueue_);
    for (Handle h : queue) {
      Object* o = Object::Resolve(h);
      // When a parent and its child are both queued, destroying the parent deletes the child too,
      // and the child's handle then finds nothing.
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(*go);
      else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(*c);
    }
  }
  // Compacted only when a destroy left holes: renumbering every component every frame cost more
  // than the frame's own work in quiet scenes.
  if (!componentHoles_) return;
  componentHoles_ = false;
  std::erase(components_, nullptr);
  // For example, A, null, C becomes A, C, and C's listIndex_ goes from 2 to 1.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->listIndex_ = i;
}

void Runtime::DestroyNow(GameObject& go) {
  // DoLoadScene comes here without Destroy, and RefreshActive needs the mark to switch the object
  // off.
  go.destroyRequested_ = true;
  RefreshActive(go);  // OnDisable through the subtree
  CallOnDestroy(go);
  if (go.transform().parent()) std::erase(go.transform().parent()->children_, &go.transform());
  go.transform().parent_ = nullptr;
  go.transform().Forget();  // its world values were its old parent's
  if (go.attached_) {
    go.attached_ = false;
    std::erase(roots_, &go);
  }
  DiscardDetached(go);
}

// Goes from an object to its children. Components that never had Awake get no OnDestroy.
void Runtime::CallOnDestroy(GameObject& go) {
  for (auto& c : go.components_) {
    scheduler_.StopAllOf(*c);
    if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  for (Transform* child : std::vector<Transform*>(go.transform().children())) CallOnDestroy(child->gameObject());
}

void Runtime::DestroyComponentNow(Component& c) {
  if (dynamic_cast<Transform*>(&c)) return;  // a transform goes only with its object
  c.destroyRequested_ = true;
  OnComponentEnabledChanged(c);
  // Needed for a component that was already disabled, where the call above does nothing.
  scheduler_.StopAllOf(c);
  if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  UpdatePasses(c);
  // Leaves a hole instead of erasing, so the listIndex_ of the other components stays right until
  // ProcessDestroys compacts the list.
  components_[c.listIndex_] = nullptr;
  componentHoles_ = true;
  auto& list = c.gameObject().components_;
  // Deletes c, so nothing may use it after this.
  std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Runtime::Delete(GameObject& go) {
  for (auto& c : go.components_) {
    if (c->listIndex_ < components_.size() && components_[c->listIndex_] == c.get()) {
      for (PassList* pass : {&fixedUpdatePass_, &updatePass_, &lateUpdatePass_}) pass->Remove(*c);
      components_[c->listIndex_] = nullptr;
      componentHoles_ = true;
    }
  }
  std::size_t slot = go.slot_;
  // Fills the gap with the last object: deleting slot 1 of 5 moves the object from slot 4 to slot
  // 1. The order of objects_ therefore means nothing.
  if (slot + 1 != objects_.size()) {
    std::swap(objects_[slot], objects_.back());
    objects_[slot]->slot_ = slot;
  }
  objects_.pop_back();  // deletes the object and its components
}

// Persistent roots come first; within both groups the order of roots_ is kept.
std::vector<GameObject*> Runtime::Roots() const {
  std::vector<GameObject*> out;
  for (GameObject* r : roots_)
    if (r->persistent_) out.push_back(r);
  for (GameObject* r : roots_)
    if (!r->persistent_) out.push_back(r);
  return out;
}

GameObject* Runtime::FindByPath(std::string_view path) const { return FindInRoots(Roots(), path); }

void Runtime::ForEachObject(const std::function<void(GameObject&)>& f) const {
  std::function<void(GameObject&)> walk = [&](GameObject& go) {
    f(go);
    for (Transform* c : std::vector<Transform*>(go.transform().children())) walk(c->gameObject());
  };
  for (GameObject* r : Roots()) walk(*r);
}

void Runtime::SendApplicationPause(bool paused) {
  for (auto* c : FindObjectsOfType<Component>())
    if (c->isActiveAndEnabled()) GuardedFor(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  LogSink::Get().Flush();  // a paused app may be killed without another frame
}

void Runtime::SendApplicationQuit() {
  for (auto* c : FindObjectsOfType<Component>())
    if (c->isActiveAndEnabled()) GuardedFor(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  LogSink::Get().Flush();
}

// ---- scenes -----------------------------------------------------------------------------------------

bool Runtime::HasScene(std::string_view name) const { return content_ && content_->HasScene(name); }

// The load happens at the end of Step. A later valid call in the same frame replaces the earlier
// one, while an unknown name leaves it standing.
void Runtime::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Debug::LogErrorf(
        "Scene '{}' couldn't be loaded because it has not been added to the build settings or the AssetBundle has "
        "not been loaded.",
        name);
    return;
  }
  pendingScene_ = std::string(name);
  loadPending_ = true;
}

// Loads before returning, without waiting for the end of a frame, and throws on an unknown name
// where LoadScene logs.
void Runtime::LoadSceneNow(std::string_view name) {
  if (!HasScene(name)) throw ContentError(fmt::format("no scene named '{}'", name));
  DoLoadScene(std::string(name));
}

void Runtime::DoLoadScene(const std::string& name) {
  for (std::size_t i = 0; i < subsystems_.size(); ++i) Guarded("a subsystem", [&] { subsystems_[i]->OnSceneUnloading(); });
  for (GameObject* r : std::vector<GameObject*>(roots_))
    if (!r->persistent_ && Object::Resolve(r->handle())) DestroyNow(*r);
  // Finishes destroys still queued, including those requested while the old scene went, before the
  // new scene is built.
  ProcessDestroys();
  scheduler_.Purge();
  sceneName_ = name;
  ++sceneLoads_;
  try {
    std::vector<GameObject*> built = content_->BuildScene(*this, name);
    // Attached only after the whole scene is built, so no Awake runs while a later root is still
    // missing.
    for (GameObject* root : built) Attach(*root, nullptr);
  } catch (const ContentError& e) {
    // Content is validated at start-up, so this is a programming error, not a player-facing one.
    Debug::LogErrorf("Scene '{}' failed to load: {}", name, e.what());
  }
  for (std::size_t i = 0; i < subsystems_.size(); ++i) Guarded("a subsystem", [&] { subsystems_[i]->OnSceneLoaded(); });
}

// ---- engine-style statics ---------------------------------------------------------------------------

float Time::deltaTime() {
  // Inside a fixed step the caller gets the constant step, so the same code works in FixedUpdate
  // and Update.
  const Clock& c = Runtime::Current().clock();
  return static_cast<float>(c.inFixedStep ? Clock::kFixedStep : c.deltaTime);
}
float Time::time() {
  const Clock& c = Runtime::Current().clock();
  return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
double Time::timeAsDouble() { return Runtime::Current().clock().time; }
std::uint64_t Time::frameCount() { return Runtime::Current().clock().frameCount; }

// Like the other statics here, this throws std::logic_error when no runtime is alive.
Random& Random::Current() { return Runtime::Current().random(); }
TweenManager& Tweens::Manager() { return Runtime::Current().tweens(); }

}  // namespace vh
