// The engine: owns the scene objects, the clocks, the scheduler, the scenes and the services,
// and runs frames.
//
// ONE FRAME, in this order (Engine::step):
//   1. Input snapshot; modules' frameBegin (the UI routes this frame's pointer clicks here).
//   2. First run: onStart of every component that is alive, enabled, on an active object and
//      not yet started (components brought to life during a frame start on the next one).
//   3. Fixed steps, as many as scaled time allows (none while the time scale is 0): each runs
//      every onFixedStep, then the modules' fixedStep (physics integrates, then delivers its
//      trigger and collision callbacks).
//   4. Frame step: every onUpdate.
//   5. Due timed calls (delayed destroys among them), then due routines are resumed.
//   6. Every onLateUpdate ("after all frame updates").
//   7. Interface pass: every onGui.
//   8. Destroyed objects and components removed: onDisable (if enabled) and onDestroy,
//      children before their parent, then freed.
//   9. A requested scene load is applied: the new scene is built, then the objects of the old
//      scene that are not kept across loads are destroyed in creation order, then the new
//      scene's objects are brought to life (onCreate, onEnable), parents before children.
//  10. Modules' frameEnd, then the preference store's writes of the frame are handed to its
//      writer thread, which puts them on disk a few milliseconds later (quitting waits for it).
//
// Within a pass, components run in the order they were brought to life; components added
// during a pass first act on the next one. Each pass keeps its own list of the components it
// visits (enabled ones on active objects that have the hook; for the first run, the ones not yet
// started), kept up to date as components are added, enabled, disabled and destroyed, so that
// a frame costs nothing for components without the hook. Every hook runs inside a guard: an
// exception (such as MissingReference) is logged with the component and object and the frame goes
// on.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/module.h"
#include "platform/engine/pass_list.h"
#include "platform/engine/scenes.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/object/template.h"
#include "platform/time/scheduler.h"
#include "platform/time/time.h"

namespace platform {

class Log;
class PrefStore;
class Random;
class UrlOpener;

// Objects a build made and held back: they exist but are not the engine's objects (not found,
// not alive, no lifecycle call made) until a later build adopts them. They are freed by
// Engine::discard, by their own end, or at the latest when the next scene load starts or the
// engine ends.
class HeldObjects {
 public:
  HeldObjects() = default;
  HeldObjects(const HeldObjects&) = delete;
  HeldObjects& operator=(const HeldObjects&) = delete;
  ~HeldObjects();

  bool empty() const { return objects_.empty(); }
  std::size_t size() const { return objects_.size(); }
  // The first object made, the root of a tree built from the top.
  GameObject* first() const { return objects_.empty() ? nullptr : objects_.front().get(); }

 private:
  friend class Engine;
  Engine* engine_ = nullptr;  // while objects are held
  std::vector<std::unique_ptr<GameObject>> objects_;
};

struct EngineOptions {
  std::uint64_t seed = 1;
  // Where the preference store, the log file and the event log live. Empty: a fresh temporary
  // folder is not made for you; the runner resolves one (see platform/app/data_dirs.h).
  std::filesystem::path dataDir;
  // The development log file. Empty: none (the program names one in the desktop's state folder,
  // or in the data folder when one was named for the run). Written in blocks (platform/log).
  std::filesystem::path logFile;
  // Read-only folder of the installed assets (scenes, templates, pictures).
  std::filesystem::path assetsDir;
  bool logToTerminal = false;
  // Open URLs with the system's opener; otherwise they are only recorded.
  bool openUrlsForReal = false;
  bool headless = true;
  // The process ends with this engine (the program's own run, not a test's): at the end the
  // scene is still torn down with every hook, in the same order, and each object still reads as
  // gone to every Ref and leaves the physics' list of moved transforms as it goes, but its memory
  // is left for the exit to take back instead of being freed piece by piece.
  bool endsWithProcess = false;
};

class Engine {
  // What the find functions see: live objects not destroyed, and only active ones unless
  // `includeInactive`. First in the class, so that the templates below find it.
  static bool findable(const GameObject& o, bool includeInactive) {
    return includeInactive ? o.live_ && !o.destroyed_ : o.isLiveAndActive();
  }

 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process, for code that has no object at hand (static game helpers).
  static Engine* current();

  // Runs one frame of `realSeconds` of real time.
  void step(double realSeconds);

  const EngineOptions& options() const { return options_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Log& log() { return *log_; }
  PrefStore& prefs() { return *prefs_; }
  Random& random() { return *random_; }
  Application& app() { return app_; }
  TimedCalls& timedCalls() { return timedCalls_; }
  RoutineRunner& routines() { return routines_; }
  // The transforms changed since the physics world last looked.
  TransformChanges& transformChanges() { return transformChanges_; }
  // Grows with every change that can change what a lookup up or down the hierarchy finds: a
  // component added to an object or destroyed, a transform given another parent. What such a
  // lookup found holds for as long as this stands still.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  // ---- Objects --------------------------------------------------------------------------------
  // A new object, active, under `parent` if given. Outside a build it is alive at once.
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  // Destroys at the end of this frame, or after `delay` seconds of scaled time.
  void destroy(GameObject& object, double delay = 0);
  void destroy(Component& component);
  // Keeps a root object (and its children) when another scene is loaded.
  void keepAcrossLoads(GameObject& object);

  // Lookups see live objects that are active in their hierarchy, in creation order.
  // find accepts a name or a path "Root/Child/Grandchild". A pointer they return stays valid
  // until its object is removed: at the end of the frame it is destroyed in, or at the scene
  // load that unloads it. Hold a Ref (platform/object/ref.h) to keep one across frames.
  GameObject* find(std::string_view nameOrPath) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_)
      if (o && findable(*o, includeInactive))
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects_)
      if (o && findable(*o, includeInactive))
        for (const auto& c : o->components_)
          if (auto* t = componentAs<T>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    return out;
  }
  // Every object that exists, including inactive and not yet live ones, in creation order.
  std::size_t objectCount() const { return objects_.size(); }
  GameObject& objectAt(std::size_t i) const { return *objects_[i]; }
  std::vector<GameObject*> roots() const;

  // Copies a template at a world position and rotation and brings the copy to life.
  // Returns nullptr (and logs why) when the template cannot be built.
  GameObject* instantiate(const Template& tmpl, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  GameObject* instantiate(const Template& tmpl);
  TemplateLibrary& templates() { return templates_; }

  // Runs `fn` with the lifecycle held back: objects it creates come to life together when it
  // returns (onCreate and onEnable of all of them, parents first), as a loaded scene does.
  void build(const std::function<void()>& fn);
  // As build, but when `fn` returns false (or throws) every object it made is discarded
  // without any lifecycle call, and false is returned.
  bool buildOrDiscard(const std::function<bool()>& fn);
  bool isBuilding() const { return buildDepth_ > 0; }
  // As buildOrDiscard, but the objects of a build that succeeds are held back in `held` (which
  // must be empty) instead of coming to life.
  bool buildAndHold(const std::function<bool()>& fn, HeldObjects& held);
  // Inside a build: the held objects join it as if it had made them now, in the order they
  // were made, and come to life with it.
  void adopt(HeldObjects& held);
  // Frees held objects without any lifecycle call, as a discarded build is.
  void discard(HeldObjects& held);

  // ---- Scenes ---------------------------------------------------------------------------------
  Scenes& scenes() { return scenes_; }

  // ---- Modules (physics, audio, UI, ...) ---------------------------------------------------
  template <class T>
  T& module() {
    const std::size_t slot = moduleSlot<T>();
    if (slot < moduleSlots_.size() && moduleSlots_[slot])
      return static_cast<T&>(*moduleSlots_[slot]);
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    addModule(slot, std::move(made));
    return ref;
  }
  // nullptr when the module was never made; a module lives as long as the engine.
  template <class T>
  T* findModule() const {
    const std::size_t slot = moduleSlot<T>();
    return slot < moduleSlots_.size() ? static_cast<T*>(moduleSlots_[slot]) : nullptr;
  }

 private:
  friend class Scenes;
  friend class GameObject;
  friend class Transform;
  friend class Component;
  friend class ComponentHooks;

  void hierarchyChanged() { ++hierarchyVersion_; }

  // Told by GameObject and Component of the changes the pass lists follow; hooks run through
  // guarded() from them too.
  void onComponentAttached(Component& c);
  void onActiveChanged(GameObject& root);
  void onEnabledChanged(Component& c);
  // Runs a component hook inside the failure guard.
  template <class F>
  void guarded(Component& c, const char* hook, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      reportFailure(c, hook, e.what());
    }
  }
  void reportFailure(Component& c, const char* hook, const char* what);

  // Every module type has a small number of its own, given the first time any engine asks for
  // it and the same in every engine of the process: the scripts look their modules up every
  // frame, and an index costs nothing where a search would compare type names.
  static std::size_t nextModuleSlot();
  template <class T>
  static std::size_t moduleSlot() {
    static const std::size_t slot = nextModuleSlot();
    return slot;
  }
  void addModule(std::size_t slot, std::unique_ptr<EngineModule> module);
  template <class F>
  static void runModules(std::vector<EngineModule*>& list, unsigned char hook, F&& call);

  bool buildHeld(const std::function<bool()>& fn, std::vector<GameObject*>& born);
  static void unlinkForDiscard(GameObject& o);
  void discardAllHeld();
  void birth(const std::vector<GameObject*>& roots);
  void markLive(GameObject& object);
  void awaken(GameObject& object);
  void deactivate(GameObject& object);
  void callCreate(Component& c);
  void callEnable(Component& c);
  void callDisable(Component& c);
  void runStartPass();
  void runFixedSteps();
  void runPass(PassHook hook, const char* name, void (Component::*fn)());
  void joinPasses(Component& c);
  void leavePasses(Component& c);
  void removeDestroyed();
  void removeObjectTree(GameObject& root);
  // No component of the object or below it has woken (onCreate has not run).
  bool neverWoke(const GameObject& object) const;
  // Lets go of a tree that never woke, below a top that is let go too (removeObjectTree).
  void removeSleepingTree(GameObject& object);
  void freeObject(GameObject& object);
  // The object's components leave the timed calls, the routines and the pass order.
  void forgetComponents(GameObject& object);
  // The object's slot is emptied: it is freed, or left to the exit.
  void letGoSlot(GameObject& object);
  // Frees the object in `slot`, or leaves it to the process's exit (EngineOptions).
  void letGo(std::unique_ptr<GameObject>& slot);
  void compactComponents();
  void unloadSceneObjects();

  EngineOptions options_;
  Time time_;
  Input input_;
  std::unique_ptr<Log> log_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<UrlOpener> urls_;
  Application app_;
  TimedCalls timedCalls_;
  RoutineRunner routines_;
  TemplateLibrary templates_;
  Scenes scenes_;
  TransformChanges transformChanges_;  // outlives the objects, which leave it as they go
  std::uint64_t hierarchyVersion_ = 1;

  std::vector<std::unique_ptr<GameObject>> objects_;
  // The lowest slot of objects_ emptied since the removal pass last closed the gaps: the slots
  // below it hold their objects in place.
  std::size_t firstEmptiedSlot_ = static_cast<std::size_t>(-1);
  std::vector<Component*> live_;  // brought to life, in that order; nullptr once removed
  std::array<PassList, kPassHookCount> passes_;
  PassList notStarted_;
  std::vector<GameObject*> pendingBirth_;
  std::vector<HeldObjects*> held_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  // The children each level of a walk of onActiveChanged started with, stacked, so that a
  // change of activity copies no list once the stack has grown to the deepest tree.
  std::vector<Transform*> activeWalk_;
  // The same for the walk that tears a destroyed tree down, children first.
  std::vector<Ref<GameObject>> destroyWalk_;
  int buildDepth_ = 0;
  bool liveHasHoles_ = false;
  bool ending_ = false;         // in the destructor
  Engine* previous_ = nullptr;  // the current engine when this one was made

  // In the order they were made, the order of their hooks; moduleSlots_ finds them by type.
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::vector<EngineModule*> moduleSlots_;
  // The modules each frame hook still calls, in the same order.
  std::vector<EngineModule*> frameBegins_, fixedSteps_, frameEnds_;
};

}  // namespace platform
