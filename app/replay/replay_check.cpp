/*
 * Sets a run up with the recorded preferences and settings, then compares its state with the
 * recording at each checkpoint. The recorded values are rebuilt step by step from the changes, and
 * they serve to name the first difference once a hash fails to match. The checker keeps a
 * reference to the replay file, which must outlive it. Frames must be checked in rising order
 * without skipping one that has a checkpoint.
 */
#include "app/replay/replay_check.h"

#include "app/headless_runner.h"
#include "app/replay/game_state.h"
#include "core/game_settings.h"
#include "core/settings_file.h"
#include "platform/prefs/pref_store.h"

namespace sniper {

namespace {

// Long values (a component's array) are cut in the report, which must stay one readable line.
std::string shortened(const std::string& value) {
  // A value of 130 characters is shown as its first 120 followed by three dots.
  constexpr std::size_t kMax = 120;
  return value.size() <= kMax ? value : value.substr(0, kMax) + "...";
}

// The entries as the recorder wrote them, each with the type it had.
void storeEntries(const std::vector<platform::PrefStore::Entry>& entries,
                  platform::PrefStore& store) {
  for (const platform::PrefStore::Entry& e : entries) {
    if (e.isString) store.setString(e.key, e.stringValue);
    else store.setInt(e.key, e.intValue);
  }
}

}  // namespace

void ReplayCheck::begin(platform::Engine& engine) {
  platform::PrefStore& prefs = engine.prefs();
  // Emptied first, so no preference that the recording lacks can stay behind and change the run.
  prefs.deleteAll();
  storeEntries(file_.prefs, prefs);
  // The recorded settings, for this run only: the replay's folder keeps no settings of its own.
  platform::PrefStore recorded({}, engine.log(), "settings.json");
  storeEntries(file_.settings, recorded);
  const Settings settings = readSettings(recorded, engine.log());
  engine.module<GameSettings>().start(settings, settings, nullptr);
}

double ReplayCheck::frameSeconds(std::int64_t frame) const {
  auto it = file_.frameSeconds.find(frame);
  return it == file_.frameSeconds.end() ? kHeadlessFrameSeconds : it->second;
}

bool ReplayCheck::check(std::int64_t frame, platform::Engine& engine, std::string& report) {
  bool checked = false;
  GameState now;
  // One frame can hold two checkpoints: a run that ends on frame 120 with a check every 60 has
  // both a "hash" and an "end" for it. If a checkpoint's frame is passed over, next_ stays on it
  // and the end is never reached.
  while (next_ < file_.checkpoints.size() && file_.checkpoints[next_].frame == frame) {
    const ReplayCheckpoint& cp = file_.checkpoints[next_++];
    // Applied even when the hash will match, because a later report needs the full recorded state
    // and each checkpoint holds only its changes.
    for (const auto& [name, value] : cp.changes) {
      if (value) recorded_[name] = *value;
      else recorded_.erase(name);
    }
    // Captured once for all checkpoints of the frame, and not at all on frames without one.
    if (!checked) now = captureGameState(engine);
    checked = true;
    if (next_ == file_.checkpoints.size()) endChecked_ = true;
    if (hashGameState(now) == cp.hash) continue;

    const std::string at = "the replay diverges at frame " + std::to_string(frame) + ": ";
    // A copy to strike names from: whatever remains after the loop was recorded but no longer
    // exists.
    std::map<std::string, std::string, std::less<>> left = recorded_;
    for (const auto& [name, mine] : now) {
      auto it = left.find(name);
      if (it == left.end()) {
        report = at + "'" + name + "' is " + shortened(mine) + ", and was not in the recording";
        return false;
      }
      if (it->second != mine) {
        report = at + "'" + name + "' was " + shortened(it->second) + " in the recording, is " +
                 shortened(mine) + " now";
        return false;
      }
      left.erase(it);
    }
    // The map is sorted, so the missing value named here is the first by name, not by scene order.
    if (!left.empty()) {
      report = at + "'" + left.begin()->first + "' was " + shortened(left.begin()->second) +
               " in the recording, and is gone now";
      return false;
    }
    report = at +
             "the state's hash differs from the recording's although every value is the same (the "
             "file was edited)";
    return false;
  }
  return true;
}

bool ReplayCheck::endedWhereRecorded(std::int64_t frame, std::string& report) const {
  if (frame == file_.endFrame && endChecked_) return true;
  report = "the replay ended at frame " + std::to_string(frame) + ", the recording at frame " +
           std::to_string(file_.endFrame);
  return false;
}

}  // namespace sniper
