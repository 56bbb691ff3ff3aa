// The build list and scene loading.
//
// A load requested during a frame is applied at the end of that frame (see engine.h). A scene
// is built completely before the old one is torn down: if building fails, nothing of the new
// scene stays, the old scene goes on, and the error is logged and kept in lastError().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

// Builds a scene's objects into the engine; returns false with `error` set when it cannot.
using SceneBuilder = std::function<bool(Engine&, std::string& error)>;

// The handle of an asynchronous load. Progress reaches 0.9 when the scene is ready; with
// activation held back it waits there until allowSceneActivation is set, and is done (1.0)
// once the scene has been activated.
class AsyncLoad {
 public:
  bool allowSceneActivation = true;
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }

 private:
  friend class Scenes;
  int sceneIndex_ = -1;
  int framesWaited_ = 0;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

class Scenes {
 public:
  explicit Scenes(Engine& engine) : engine_(engine) {}

  // Appends to the build list and returns the scene's build index.
  int add(std::string name, SceneBuilder builder);
  int count() const { return static_cast<int>(list_.size()); }
  // -1 when there is no such scene.
  int indexOf(std::string_view name) const;
  const std::string& nameOf(int index) const;

  // Request a load at the end of the current frame; a later request in the same frame wins.
  // An unknown index or name is logged and ignored.
  void load(int index);
  void load(std::string_view name);
  std::shared_ptr<AsyncLoad> loadAsync(int index);
  std::shared_ptr<AsyncLoad> loadAsync(std::string_view name);
  // The next load waits, before it is applied, until the preference store's writer has put
  // everything on disk (progress that must not be lost if the new scene cannot be built).
  void saveBeforeLoad() { saveFirst_ = true; }
  // Loads at once, outside a frame (start-up and tests). Returns false when the build failed.
  bool loadNow(int index);
  bool loadNow(std::string_view name);

  int activeIndex() const { return active_; }
  const std::string& activeName() const;
  const std::string& lastError() const { return lastError_; }
  bool loadPending() const { return requested_ >= 0 || !async_.empty(); }
  // A direct load asked for this frame, applied at its end (and then forgotten, whether or not
  // the scene could be built).
  bool loadRequested() const { return requested_ >= 0; }

  // Called by the engine at step 9 of a frame.
  void applyPending();

 private:
  struct Entry {
    std::string name;
    SceneBuilder build;
  };
  bool activate(int index);

  Engine& engine_;
  std::vector<Entry> list_;
  std::vector<std::shared_ptr<AsyncLoad>> async_;
  int requested_ = -1;
  int active_ = -1;
  bool saveFirst_ = false;
  std::string lastError_;
};

}  // namespace platform
