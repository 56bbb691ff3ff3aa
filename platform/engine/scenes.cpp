/*
 * Holds the list of scenes and turns requests to load one into a switch. A direct request only
 * stores an index and an asynchronous one joins a queue, both carried out by applyPending, while
 * loadNow does not wait. These paths meet in activate, which builds the new scene before unloading
 * the old one.
 */
#include "platform/engine/scenes.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"

namespace platform {

namespace {
// Gives nameOf something to refer to for an index out of range, such as the -1 of active_ before
// the first load.
const std::string kNoScene;
// Progress per frame of an asynchronous load until it is ready at 0.9.
constexpr float kAsyncProgressStep = 0.3f;
}  // namespace

int Scenes::add(std::string name, SceneBuilder builder) {
  list_.push_back(Entry{std::move(name), std::move(builder)});
  return count() - 1;
}

int Scenes::indexOf(std::string_view name) const {
  for (int i = 0; i < count(); ++i)
    if (list_[static_cast<std::size_t>(i)].name == name) return i;
  return -1;
}

const std::string& Scenes::nameOf(int index) const {
  if (index < 0 || index >= count()) return kNoScene;
  return list_[static_cast<std::size_t>(index)].name;
}

const std::string& Scenes::activeName() const { return nameOf(active_); }

void Scenes::load(int index) {
  if (index < 0 || index >= count()) {
    engine_.log().error("Scene with build index " + std::to_string(index) +
                        " is not in the build list");
    return;
  }
  requested_ = index;
}

void Scenes::load(std::string_view name) {
  int index = indexOf(name);
  if (index < 0) {
    engine_.log().error("Scene '" + std::string(name) + "' is not in the build list");
    return;
  }
  requested_ = index;
}

// A bad index still yields a handle, already done and failed and never queued, so callers need no
// null check.
std::shared_ptr<AsyncLoad> Scenes::loadAsync(int index) {
  auto op = std::make_shared<AsyncLoad>();
  if (index < 0 || index >= count()) {
    engine_.log().error("Scene with build index " + std::to_string(index) +
                        " is not in the build list");
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  op->sceneIndex_ = index;
  async_.push_back(op);
  return op;
}

std::shared_ptr<AsyncLoad> Scenes::loadAsync(std::string_view name) {
  int index = indexOf(name);
  if (index < 0) {
    engine_.log().error("Scene '" + std::string(name) + "' is not in the build list");
    auto op = std::make_shared<AsyncLoad>();
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  return loadAsync(index);
}

bool Scenes::loadNow(int index) {
  if (index < 0 || index >= count()) {
    lastError_ = "Scene with build index " + std::to_string(index) + " is not in the build list";
    engine_.log().error(lastError_);
    return false;
  }
  return activate(index);
}

bool Scenes::loadNow(std::string_view name) {
  int index = indexOf(name);
  if (index < 0) {
    lastError_ = "Scene '" + std::string(name) + "' is not in the build list";
    engine_.log().error(lastError_);
    return false;
  }
  return activate(index);
}

void Scenes::applyPending() {
  if (requested_ >= 0) {
    int index = requested_;
    // Cleared before activating, so that a load requested by a hook of the new scene survives
    // until the next call.
    requested_ = -1;
    activate(index);
  }
  if (async_.empty()) return;
  // One activation per frame; loads wait in the order they were asked for.
  for (std::size_t i = 0; i < async_.size(); ++i) {
    // Refers to the load, not its slot in the vector: a hook run by activate may queue another
    // load and move the slots.
    AsyncLoad& op = *async_[i];
    if (op.progress_ < 0.9f) {
      // From 0 this gives 0.3, 0.6 and 0.9 in three calls, so activation comes in the fourth at
      // the earliest.
      op.progress_ = std::min(0.9f, op.progress_ + kAsyncProgressStep);
      continue;
    }
    // A load at the front with activation held back also blocks those behind it, though their
    // progress still advances.
    if (i == 0 && op.allowSceneActivation) {
      bool ok = activate(op.sceneIndex_);
      op.failed_ = !ok;
      // A failed load is done but stays at 0.9, so completion shows in isDone(), not in progress.
      op.progress_ = ok ? 1.0f : op.progress_;
      op.done_ = true;
    }
  }
  std::erase_if(async_, [](const auto& op) { return op->done_; });
}

bool Scenes::activate(int index) {
  if (saveFirst_) {
    saveFirst_ = false;
    if (!engine_.options().dataDir.empty()) engine_.prefs().flush();
  }
  // What the last load held back for later copies is of no use to this one.
  engine_.discardAllHeld();
  const Entry& entry = list_[static_cast<std::size_t>(index)];
  std::vector<GameObject*> born;
  std::string error;
  bool ok = engine_.buildHeld([&] { return entry.build && entry.build(engine_, error); }, born);
  if (!ok) {
    lastError_ = "Scene '" + entry.name + "' failed to load: " +
                 (error.empty() ? std::string("its builder gave up") : error);
    engine_.log().error(lastError_);
    return false;
  }
  lastError_.clear();
  engine_.unloadSceneObjects();
  // Set between unloading and birth, so that the new components' onCreate and onEnable already see
  // their own scene as the active one.
  active_ = index;
  engine_.birth(born);
  // By index: a hook may make a module (a component asking for one), which grows the list.
  for (std::size_t i = 0; i < engine_.modules_.size(); ++i) engine_.modules_[i]->sceneLoaded();
  return true;
}

}  // namespace platform
