#include "platform/engine/engine.h"

#include <algorithm>
#include <atomic>

#include "platform/app/url_opener.h"
#include "platform/log/assert.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/random/random.h"

namespace platform {

namespace {
Engine* gCurrent = nullptr;
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
}  // namespace

Engine* Engine::current() { return gCurrent; }

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      log_(std::make_unique<Log>()),
      routines_(time_),
      scenes_(*this) {
  previous_ = gCurrent;
  gCurrent = this;
  log_->setTerminal(options_.logToTerminal);
  if (!options_.logFile.empty())
    log_->setFile(options_.logFile, Log::kDefaultFileCap, LogFileWrites::InBlocks);
  prefs_ = std::make_unique<PrefStore>(options_.dataDir, *log_);
  if (!options_.dataDir.empty()) prefs_->load();
  random_ = std::make_unique<Random>(options_.seed);
  urls_ = std::make_unique<UrlOpener>(*log_,
                                      options_.openUrlsForReal ? UrlMode::System : UrlMode::Record);
  app_.urls_ = urls_.get();
  app_.dataPath_ = options_.assetsDir;
  app_.persistentDataPath_ = options_.dataDir;
}

Engine::~Engine() {
  ending_ = true;
  // Tear the scene down with its lifecycle, so that components can let go of what they hold.
  for (const auto& o : objects_)
    if (o && o->live_ && !o->parentObject()) destroy(*o);
  removeDestroyed();
  discardAllHeld();
  // Quitting waits for the writer and saves what is left.
  if (!options_.dataDir.empty()) prefs_->flush();
  moduleSlots_.clear();
  frameBegins_.clear();
  fixedSteps_.clear();
  frameEnds_.clear();
  modules_.clear();
  for (auto& o : objects_)
    if (o) letGo(o);
  objects_.clear();
  // A scratch engine (the scene checker's) hands the process back to the one it displaced.
  if (gCurrent == this) gCurrent = previous_;
}

// ---- The frame ------------------------------------------------------------------------------

void Engine::step(double realSeconds) {
  double real = std::max(0.0, realSeconds);
  ++time_.frameCount;
  time_.unscaledDeltaTime = real;
  time_.unscaledTime += real;
  time_.deltaTime = std::min(real, time_.maximumDeltaTime) * std::max(0.0, time_.timeScale);
  time_.time += time_.deltaTime;

  input_.snapshot();
  runModules(frameBegins_, EngineModule::kFrameBegin, [](EngineModule& m) { m.frameBegin(); });
  runStartPass();
  runFixedSteps();
  runPass(PassHook::Update, "onUpdate", &Component::onUpdate);
  timedCalls_.runDue(time_.time, *log_);
  routines_.resumeDue(*log_);
  runPass(PassHook::LateUpdate, "onLateUpdate", &Component::onLateUpdate);
  runPass(PassHook::Gui, "onGui", &Component::onGui);
  removeDestroyed();
  scenes_.applyPending();
  removeDestroyed();
  runModules(frameEnds_, EngineModule::kFrameEnd, [](EngineModule& m) { m.frameEnd(); });
  if (!options_.dataDir.empty()) prefs_->startFlush();
  if (urls_->runningChildren() > 0) urls_->reapChildren();
  if (liveHasHoles_) compactComponents();
  // The log file is written in blocks: a line held back is on disk within its age limit.
  log_->flushIfDue();
}

template <class F>
void Engine::runModules(std::vector<EngineModule*>& list, unsigned char hook, F&& call) {
  // By index: a hook may make a module, which joins every list at its end and is called in
  // this same walk, as it is on the list of all modules.
  for (std::size_t i = 0; i < list.size();) {
    EngineModule& m = *list[i];
    call(m);
    if (m.leftAlone_ & hook) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    else ++i;
  }
}

void Engine::runStartPass() {
  // Components born during the pass wait for the next frame; they are last in the order.
  const std::size_t bornBefore = live_.size();
  notStarted_.begin();
  while (Component* c = notStarted_.next()) {
    if (c->liveIndex_ >= bornBefore) break;
    if (c->started_ || c->destroyed_) continue;
    c->started_ = true;
    guarded(*c, "onStart", [c] { c->onStart(); });
  }
  notStarted_.eraseIf([](const Component* c) { return c->started_; });
}

void Engine::runFixedSteps() {
  const double step = time_.fixedDeltaTime;
  if (step <= 0) return;
  const double frameDelta = time_.deltaTime;
  // The accumulator is bounded by the clamped frame time, so a stall costs a few steps at most.
  while (time_.fixedTime + step <= time_.time + 1e-9) {
    time_.fixedTime += step;
    time_.deltaTime = step;
    time_.inFixedStep = true;
    runPass(PassHook::FixedStep, "onFixedStep", &Component::onFixedStep);
    runModules(fixedSteps_, EngineModule::kFixedStep,
               [step](EngineModule& m) { m.fixedStep(step); });
    time_.inFixedStep = false;
  }
  time_.deltaTime = frameDelta;
}

void Engine::runPass(PassHook hook, const char* name, void (Component::*fn)()) {
  PassList& list = passes_[static_cast<std::size_t>(hook)];
  const std::size_t bornBefore = live_.size();
  list.begin();
  while (Component* c = list.next()) {
    if (c->liveIndex_ >= bornBefore) break;
    if (!c->started_ || c->destroyed_) continue;
    guarded(*c, name, [c, fn] { (c->*fn)(); });
    // The type's hook is the empty default, which touched nothing: it is still the last visited.
    if (c->hookIsEmpty(hook)) list.eraseLast();
  }
}

void Engine::joinPasses(Component& c) {
  if (!c.started_) notStarted_.insert(c);
  for (int h = 0; h < kPassHookCount; ++h)
    if (!c.hookIsEmpty(static_cast<PassHook>(h))) passes_[static_cast<std::size_t>(h)].insert(c);
}

void Engine::leavePasses(Component& c) {
  notStarted_.erase(c);
  for (PassList& list : passes_) list.erase(c);
}

void Engine::reportFailure(Component& c, const char* hook, const char* what) {
  log_->error(describeFailure(&c, hook, what));
}

// ---- Lifecycle ------------------------------------------------------------------------------

void Engine::callCreate(Component& c) {
  if (c.created_ || c.destroyed_) return;
  c.created_ = true;
  guarded(c, "onCreate", [&c] { c.onCreate(); });
}

void Engine::callEnable(Component& c) {
  if (!c.created_ || c.enabledCalled_ || !c.enabled_ || c.destroyed_) return;
  if (!c.object_->activeInHierarchy_) return;
  c.enabledCalled_ = true;
  joinPasses(c);
  guarded(c, "onEnable", [&c] { c.onEnable(); });
}

void Engine::callDisable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  leavePasses(c);
  guarded(c, "onDisable", [&c] { c.onDisable(); });
}

void Engine::onComponentAttached(Component& c) {
  GameObject& o = *c.object_;
  if (!o.live_) return;
  c.liveIndex_ = live_.size();
  live_.push_back(&c);
  if (o.activeInHierarchy_) {
    callCreate(c);
    callEnable(c);
  }
}

void Engine::onEnabledChanged(Component& c) {
  if (!c.object_->live_) return;
  if (c.enabled_) callEnable(c);
  else callDisable(c);
}

void Engine::onActiveChanged(GameObject& o) {
  GameObject* parent = o.parentObject();
  bool now = o.activeSelf_ && (!parent || parent->activeInHierarchy_);
  if (now == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = now;
  // Callbacks below may re-parent or destroy things: walk the children the object had at the
  // start (those still its children when their turn comes), kept on the walk's stack. Deeper
  // levels and other objects' walks stack above them and are gone again by the time they
  // return; the stack may move as it grows, so it is read by index.
  const std::size_t first = activeWalk_.size();
  const Transform::ChildList& children = o.transform_.children_;
  activeWalk_.insert(activeWalk_.end(), children.begin(), children.end());
  const std::size_t end = activeWalk_.size();
  auto walkChildren = [&] {
    for (std::size_t i = first; i < end; ++i) {
      Transform* t = activeWalk_[i];
      if (t->parent_ == &o.transform_) onActiveChanged(t->owner_);
    }
  };
  if (now) {
    if (o.live_) awaken(o);
    walkChildren();
  } else {
    walkChildren();
    if (o.live_) deactivate(o);
  }
  activeWalk_.resize(first);
}

void Engine::awaken(GameObject& o) {
  const std::size_t n = o.components_.size();
  for (std::size_t i = 0; i < n && o.activeInHierarchy_; ++i) {
    Component& c = *o.components_[i];
    callCreate(c);
    if (o.activeInHierarchy_) callEnable(c);
  }
}

void Engine::deactivate(GameObject& o) {
  const std::size_t n = o.components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component& c = *o.components_[i];
    callDisable(c);
    routines_.stopAll(&c);
  }
}

void Engine::markLive(GameObject& o) {
  if (o.live_ || o.destroyed_) return;
  o.live_ = true;
  for (auto& c : o.components_) {
    c->liveIndex_ = live_.size();
    live_.push_back(c.get());
  }
  for (Transform* t : o.transform_.children_) markLive(t->owner_);
}

void Engine::birth(const std::vector<GameObject*>& roots) {
  // Everything is findable before the first onCreate runs, as in a loaded scene.
  // Each tree is woken from its top; an object still under another newborn wakes with it.
  std::vector<Ref<GameObject>> refs;
  for (GameObject* r : roots)
    if (!r->parentObject() || r->parentObject()->live_) refs.emplace_back(r);
  for (GameObject* r : roots) markLive(*r);
  std::function<void(GameObject&)> wake = [&](GameObject& o) {
    if (o.destroyed_ || !o.activeInHierarchy_) return;
    awaken(o);
    std::vector<Ref<GameObject>> children;
    for (Transform* t : o.transform_.children_) children.emplace_back(&t->owner_);
    for (auto& child : children)
      if (GameObject* c = child.get()) wake(*c);
  };
  for (auto& r : refs)
    if (GameObject* o = r.get()) wake(*o);
}

// ---- Objects --------------------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  o.slot_ = objects_.size() - 1;
  transformChanges_.roomFor(objects_.size());
  if (parent) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
    o.activeInHierarchy_ = parent->owner_.activeInHierarchy_;
  }
  // In a build every object is noted, also one under a newborn parent: the build may move it.
  if (isBuilding()) pendingBirth_.push_back(&o);
  else if (!parent || parent->owner_.live_) markLive(o);
  return o;
}

void Engine::build(const std::function<void()>& fn) {
  buildOrDiscard([&] {
    fn();
    return true;
  });
}

bool Engine::buildHeld(const std::function<bool()>& fn, std::vector<GameObject*>& born) {
  const std::size_t firstObject = objects_.size();
  const std::size_t firstPending = pendingBirth_.size();
  ++buildDepth_;
  bool ok = false;
  try {
    ok = fn();
  } catch (const std::exception& e) {
    log_->error(std::string("Error while building objects: ") + e.what());
  }
  --buildDepth_;
  if (!ok) {
    for (std::size_t i = objects_.size(); i-- > firstObject;) unlinkForDiscard(*objects_[i]);
    objects_.resize(firstObject);
    pendingBirth_.resize(firstPending);
    return false;
  }
  born.assign(pendingBirth_.begin() + static_cast<std::ptrdiff_t>(firstPending),
              pendingBirth_.end());
  pendingBirth_.resize(firstPending);
  return true;
}

void Engine::unlinkForDiscard(GameObject& o) {
  o.transform_.detach();
  for (Transform* t : o.transform_.children_) t->parent_ = nullptr;
  o.transform_.children_.clear();
}

bool Engine::buildAndHold(const std::function<bool()>& fn, HeldObjects& held) {
  PLATFORM_ASSERT(held.empty(), "held objects are not overwritten");
  const std::size_t firstObject = objects_.size();
  std::vector<GameObject*> born;
  if (!buildHeld(fn, born)) return false;
  // A build only appends objects, so the ones it made are the last ones, in creation order.
  held.objects_.reserve(objects_.size() - firstObject);
  for (std::size_t i = firstObject; i < objects_.size(); ++i)
    held.objects_.push_back(std::move(objects_[i]));
  objects_.resize(firstObject);
  if (!held.empty()) {
    held.engine_ = this;
    held_.push_back(&held);
  }
  return true;
}

void Engine::adopt(HeldObjects& held) {
  PLATFORM_ASSERT(isBuilding(), "held objects are adopted by a build");
  PLATFORM_ASSERT(held.empty() || held.engine_ == this, "held objects join their own engine");
  std::erase(held_, &held);
  held.engine_ = nullptr;
  objects_.reserve(objects_.size() + held.objects_.size());
  for (auto& o : held.objects_) {
    o->slot_ = objects_.size();
    pendingBirth_.push_back(o.get());
    objects_.push_back(std::move(o));
  }
  held.objects_.clear();
}

void Engine::discard(HeldObjects& held) {
  PLATFORM_ASSERT(held.empty() || held.engine_ == this, "held objects are freed by their engine");
  std::erase(held_, &held);
  held.engine_ = nullptr;
  for (std::size_t i = held.objects_.size(); i-- > 0;) unlinkForDiscard(*held.objects_[i]);
  for (auto& o : held.objects_) letGo(o);
  held.objects_.clear();
}

void Engine::discardAllHeld() {
  while (!held_.empty()) discard(*held_.back());
}

HeldObjects::~HeldObjects() {
  if (engine_) engine_->discard(*this);
}

bool Engine::buildOrDiscard(const std::function<bool()>& fn) {
  std::vector<GameObject*> born;
  if (!buildHeld(fn, born)) return false;
  if (isBuilding()) pendingBirth_.insert(pendingBirth_.end(), born.begin(), born.end());
  else birth(born);
  return true;
}

GameObject* Engine::instantiate(const Template& tmpl, Vec3 position, Quat rotation,
                                Transform* parent) {
  GameObject* root = nullptr;
  bool ok = buildOrDiscard([&] {
    root = tmpl.build ? tmpl.build(*this) : nullptr;
    if (!root) return false;
    if (parent) root->transform().setParent(parent, false);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    return true;
  });
  if (!ok) {
    log_->error("Could not copy the template '" + tmpl.name + "'");
    return nullptr;
  }
  return root;
}

GameObject* Engine::instantiate(const Template& tmpl) {
  GameObject* root = nullptr;
  bool ok = buildOrDiscard([&] {
    root = tmpl.build ? tmpl.build(*this) : nullptr;
    return root != nullptr;
  });
  if (!ok) log_->error("Could not copy the template '" + tmpl.name + "'");
  return ok ? root : nullptr;
}

void Engine::destroy(GameObject& object, double delay) {
  if (object.destroyed_) return;
  if (delay > 0) {
    Ref<GameObject> target(&object);
    timedCalls_.schedule(
        nullptr, "destroy", delay, 0,
        [this, target] {
          if (GameObject* o = target.get()) destroy(*o);
        },
        time_.time);
    return;
  }
  // Every object of the tree is queued, not only its top: a child taken off before the end of
  // the frame is still removed.
  // A plain recursive call: the engine's end marks every object of the scene this way.
  auto mark = [this](auto& self, GameObject& o) -> void {
    o.destroyed_ = true;
    destroyQueue_.emplace_back(&o);
    for (Transform* t : o.transform_.children_) self(self, t->owner_);
  };
  mark(mark, object);
}

void Engine::destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  hierarchyChanged();
  componentDestroyQueue_.emplace_back(&component);
}

void Engine::keepAcrossLoads(GameObject& object) {
  GameObject* root = &object;
  while (root->parentObject()) root = root->parentObject();
  if (root != &object)
    log_->warning("Only root objects are kept across loads; keeping '" + root->name() + "'");
  root->keptAcrossLoads_ = true;
}

void Engine::removeDestroyed() {
  if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
  // Destroying during onDestroy queues more: loop until nothing is left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (auto& ref : components) {
      Component* c = ref.get();
      if (!c) continue;
      callDisable(*c);
      if (c->created_) guarded(*c, "onDestroy", [c] { c->onDestroy(); });
      timedCalls_.cancelAll(c);
      routines_.stopAll(c);
      if (c->liveIndex_ != kNoSlot) {
        live_[c->liveIndex_] = nullptr;
        liveHasHoles_ = true;
      }
      auto& list = c->object_->components_;
      auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
      PLATFORM_ASSERT(it != list.end(), "a component queued for removal is on its object's list");
      list.erase(it);
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects)
      if (GameObject* o = ref.get()) removeObjectTree(*o);
  }
  // Only the slots from the first emptied one on move: a scene of thousands of objects losing a
  // few at its end is not walked whole.
  std::size_t out = std::min(firstEmptiedSlot_, objects_.size());
  for (std::size_t i = out; i < objects_.size(); ++i) {
    if (!objects_[i]) continue;
    objects_[i]->slot_ = out;
    if (i != out) objects_[out] = std::move(objects_[i]);
    ++out;
  }
  objects_.resize(out);
  firstEmptiedSlot_ = kNoSlot;
}

bool Engine::neverWoke(const GameObject& o) const {
  for (const auto& c : o.components_)
    if (c->created_) return false;
  for (const Transform* t : o.transform_.children_)
    if (!neverWoke(t->owner_)) return false;
  return true;
}

void Engine::removeSleepingTree(GameObject& o) {
  for (Transform* t : o.transform_.children_) removeSleepingTree(t->owner_);
  for (auto& c : o.components_) c->destroyed_ = true;
  forgetComponents(o);
  letGoSlot(o);
}

void Engine::removeObjectTree(GameObject& root) {
  // At the end of an engine that ends with the process, a tree none of whose components ever
  // woke (the scene's many inactive objects) has no hook left to run, and none can reach into it
  // once its top is gone: its objects are let go as one, without the walk below that keeps a
  // teardown safe from its hooks. Only its top leaves its parent, as any child does.
  if (ending_ && options_.endsWithProcess && neverWoke(root)) {
    hierarchyChanged();
    root.transform_.detach();
    removeSleepingTree(root);
    return;
  }
  // Children go first, so that a parent's onDestroy still finds itself whole. The children the
  // object had at the start are stacked as Refs: a hook may move one of them into a subtree
  // torn down before its turn, and the Ref then reads as gone. Deeper levels stack above this
  // one and are gone again when they return; the stack may move as it grows, so it is read by
  // index.
  const std::size_t first = destroyWalk_.size();
  for (Transform* t : root.transform_.children_) destroyWalk_.emplace_back(&t->owner_);
  const std::size_t end = destroyWalk_.size();
  for (std::size_t i = first; i < end; ++i)
    if (GameObject* c = destroyWalk_[i].get()) removeObjectTree(*c);
  destroyWalk_.resize(first);
  // By index: a hook may add a component to the object it is leaving.
  for (std::size_t i = 0; i < root.components_.size(); ++i) {
    Component& c = *root.components_[i];
    callDisable(c);
    hierarchyChanged();
    if (c.created_ && !c.destroyed_) {
      c.destroyed_ = true;
      guarded(c, "onDestroy", [&c] { c.onDestroy(); });
    }
    c.destroyed_ = true;
  }
  freeObject(root);
}

void Engine::forgetComponents(GameObject& o) {
  for (auto& c : o.components_) {
    timedCalls_.cancelAll(c.get());
    routines_.stopAll(c.get());
    if (c->liveIndex_ != kNoSlot) {
      live_[c->liveIndex_] = nullptr;
      liveHasHoles_ = true;
    }
  }
}

void Engine::letGoSlot(GameObject& o) {
  // The slot is erased after the removal pass.
  if (o.slot_ < objects_.size() && objects_[o.slot_].get() == &o) {
    firstEmptiedSlot_ = std::min(firstEmptiedSlot_, o.slot_);
    letGo(objects_[o.slot_]);
  }
}

void Engine::freeObject(GameObject& o) {
  forgetComponents(o);
  o.transform_.detach();
  // Children left by now were put under the object by its own teardown hooks: they outlive it
  // as roots, so their kept world poses and the bodies their colliders found are worked out
  // again.
  for (Transform* t : o.transform_.children_) {
    t->parent_ = nullptr;
    t->touched();
    hierarchyChanged();
  }
  o.transform_.children_.clear();
  letGoSlot(o);
}

namespace {

// The objects of engines that ended with the process, reachable from here so that a leak checker
// does not count them as lost.
std::vector<GameObject*>& leftToExit() {
  static auto* objects = new std::vector<GameObject*>;
  return *objects;
}

}  // namespace

void Engine::letGo(std::unique_ptr<GameObject>& slot) {
  if (!options_.endsWithProcess || !ending_) {
    slot.reset();
    return;
  }
  // Of the destructors of an object and its components, these two steps are all that others
  // can see: the rest gives memory back (a collider has left the physics world by the time its
  // object is let go, in onDisable or onDestroy).
  GameObject& o = *slot;
  if (o.transform_.changeSlot_ != TransformChanges::kNotListed)
    transformChanges_.remove(o.transform_);
  for (auto& c : o.components_) c->markGone();
  o.markGone();
  leftToExit().push_back(slot.release());
}

void Engine::compactComponents() {
  std::size_t out = 0;
  for (Component* c : live_) {
    if (!c) continue;
    c->liveIndex_ = out;
    live_[out++] = c;
  }
  live_.resize(out);
  liveHasHoles_ = false;
  notStarted_.renumber();
  for (PassList& list : passes_) list.renumber();
}

void Engine::unloadSceneObjects() {
  for (const auto& o : objects_)
    if (o && o->live_ && !o->destroyed_ && !o->parentObject() && !o->keptAcrossLoads_) destroy(*o);
  removeDestroyed();
}

// ---- Lookups --------------------------------------------------------------------------------

GameObject* Engine::find(std::string_view nameOrPath) const {
  std::size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  for (const auto& o : objects_) {
    if (!o || !o->live_ || o->destroyed_ || !o->activeInHierarchy_ || o->name_ != first) continue;
    if (slash == std::string_view::npos) return o.get();
    if (o->parentObject()) continue;  // a path starts at a root
    Transform* t = o->transform_.find(nameOrPath.substr(slash + 1));
    if (t && t->owner_.activeInHierarchy_) return &t->owner_;
  }
  return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o && o->isLiveAndActive() && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::findObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && o->isLiveAndActive() && o->tag_ == tag) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->destroyed_ && !o->parentObject()) out.push_back(o.get());
  return out;
}

// ---- Modules --------------------------------------------------------------------------------

std::size_t Engine::nextModuleSlot() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1);
}

void Engine::addModule(std::size_t slot, std::unique_ptr<EngineModule> module) {
  if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1, nullptr);
  moduleSlots_[slot] = module.get();
  frameBegins_.push_back(module.get());
  fixedSteps_.push_back(module.get());
  frameEnds_.push_back(module.get());
  modules_.push_back(std::move(module));
}

}  // namespace platform
