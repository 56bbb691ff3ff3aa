/*
 * Writes a run to a text file while it is played, storing differences rather than full snapshots.
 * The calls must come in the order open, begin, afterLoad, afterFrame for each frame, finish.
 * Input is compared with the keys, axes, pointer and screen size remembered from the frame before,
 * and the game's state with the list kept from the last checkpoint. The line formats must match
 * what the parser in replay_file.cpp accepts.
 */
#include "app/replay/recorder.h"

#include <cstdio>
#include <map>

#include "app/build_info.h"
#include "app/headless_runner.h"
#include "app/replay/replay_file.h"
#include "core/game_settings.h"
#include "core/settings_file.h"
#include "platform/prefs/pref_store.h"

namespace sniper {

namespace {

// Floats to round-trip precision, so the replay feeds the game the very same numbers.
std::string exact(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// Padded to sixteen digits, the most the parser takes for a hash.
std::string hex(std::uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

std::unique_ptr<ReplayRecorder> ReplayRecorder::open(const std::string& path, std::string& error) {
  // An existing file at this path is emptied as soon as it is opened.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write the replay file '" + path + "'";
    return nullptr;
  }
  return std::unique_ptr<ReplayRecorder>(new ReplayRecorder(path, std::move(out)));
}

void ReplayRecorder::begin(const RecordStart& start, platform::Engine& engine) {
  // Must not be zero, as afterFrame divides by it; the parser also refuses a value below 1.
  every_ = start.every;
  out_ << "sniper-replay\t1\n"
       << "version\t" << escapeField(kBuildVersion) << '\n'
       << "commit\t" << escapeField(kBuildCommit) << '\n'
       << "seed\t" << start.seed << '\n'
       << "scene\t" << escapeField(start.scene) << '\n'
       << "autoplay\t" << (start.autoplay ? 1 : 0) << '\n'
       << "every\t" << start.every << '\n'
       << "mission\t" << start.mission << '\n';
  writeEntries("pref", engine.prefs().entries());
  // The keys, the aim and the motion the game is played with shape what the input does.
  platform::PrefStore settings({}, engine.log(), "settings.json");
  writeSettings(engine.module<GameSettings>().current(), settings);
  writeEntries("setting", settings.entries());
  // The starting size is written as an event of frame 1 and remembered, so recordInput writes a
  // screen line only when the size changes.
  screen_ = engine.input().screenSize();
  out_ << "in\t1 screen " << exact(screen_.x) << ' ' << exact(screen_.y) << '\n';
}

void ReplayRecorder::writeEntries(const char* kind,
                                  const std::vector<platform::PrefStore::Entry>& entries) {
  for (const platform::PrefStore::Entry& e : entries) {
    out_ << kind << '\t' << escapeField(e.key) << '\t';
    if (e.isString) out_ << "string\t" << escapeField(e.stringValue) << '\n';
    else out_ << "int\t" << e.intValue << '\n';
  }
}

// Nothing has been remembered yet, so this checkpoint lists every value of the state. Later ones
// list only what changed since.
void ReplayRecorder::afterLoad(platform::Engine& engine) { checkpoint(0, engine, "hash"); }

void ReplayRecorder::afterFrame(std::int64_t frame, double seconds, platform::Engine& engine) {
  recordInput(frame, engine.input());
  if (seconds != kHeadlessFrameSeconds) {
    // Hexadecimal floating point holds the double's exact bits, and strtod reads it back on
    // replay.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a", seconds);
    out_ << "dt\t" << frame << '\t' << buf << '\n';
  }
  // With every_ at 60, checkpoints fall on frames 60, 120, 180 and so on. They come after the
  // frame's input and length lines.
  if (frame % every_ == 0) checkpoint(frame, engine, "hash");
}

// What this frame's snapshot held that the previous one did not, as input-script lines: they
// give the replayed frame the same snapshot.
void ReplayRecorder::recordInput(std::int64_t frame, const platform::Input& input) {
  const std::string at = "in\t" + std::to_string(frame) + ' ';
  if (input.screenSize() != screen_) {
    screen_ = input.screenSize();
    out_ << at << "screen " << exact(screen_.x) << ' ' << exact(screen_.y) << '\n';
  }
  // The remembered keys start as released, so a key already held in the first recorded frame gets
  // its "down" line there.
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    const auto key = static_cast<platform::Key>(k);
    if (input.key(key) == keys_[k]) continue;
    keys_[k] = input.key(key);
    out_ << at << "key " << platform::keyName(key) << (keys_[k] ? " down\n" : " up\n");
  }
  for (const auto& [name, value] : input.axes()) {
    auto it = axes_.find(name);
    if (it != axes_.end() && it->second == value) continue;
    axes_[name] = value;
    out_ << at << "axis " << escapeField(name) << ' ' << exact(value) << '\n';
  }
  // A replayed click also moves the pointer to it; the pointer line comes after, if it moved on.
  platform::Vec2 pointerAfter = pointer_;
  // If the pointer was at 0,0 and a click at 5,5 leaves it there, only the click line is written.
  // If it ended at 8,5, a pointer line follows the click.
  for (const platform::PointerClick& c : input.clicks()) {
    out_ << at << "click " << exact(c.position.x) << ' ' << exact(c.position.y) << '\n';
    pointerAfter = c.position;
  }
  if (input.pointer() != pointerAfter)
    out_ << at << "pointer " << exact(input.pointer().x) << ' ' << exact(input.pointer().y) << '\n';
  pointer_ = input.pointer();
}

// Writes the changed values, then the names that went away, then the line with the hash. The
// parser relies on this order, since the hash line closes the group of values.
void ReplayRecorder::checkpoint(std::int64_t frame, platform::Engine& engine, const char* kind) {
  // A frame gets one "hash" line at most. An "end" line is still written on a frame already
  // checkpointed, without repeating the values.
  if (frame == lastCheckpoint_ && std::string_view(kind) == "hash") return;
  GameState now = captureGameState(engine);
  if (frame != lastCheckpoint_) {
    // These views point into the strings of last_, so last_ may be replaced only after both loops
    // are done.
    std::map<std::string_view, std::string_view> before;
    for (const auto& [name, value] : last_) before.emplace(name, value);
    for (const auto& [name, value] : now) {
      auto it = before.find(name);
      if (it == before.end() || it->second != value)
        out_ << "state\t" << frame << '\t' << escapeField(name) << '\t' << escapeField(value)
             << '\n';
      // Names found in the new state are struck off, which leaves in the map just those that have
      // disappeared.
      if (it != before.end()) before.erase(it);
    }
    for (const auto& [name, value] : before)
      out_ << "gone\t" << frame << '\t' << escapeField(std::string(name)) << '\n';
  }
  out_ << kind << '\t' << frame << '\t' << hex(hashGameState(now)) << '\n';
  // Flushed at each checkpoint, so a run that dies leaves its lines up to here in the file.
  out_.flush();
  last_ = std::move(now);
  lastCheckpoint_ = frame;
}

bool ReplayRecorder::finish(std::int64_t frame, platform::Engine& engine, std::string& error) {
  checkpoint(frame, engine, "end");
  // Closing writes out what is still buffered. The stream's error state sticks, so the test after
  // it also catches a write that failed earlier in the run.
  out_.close();
  if (!out_) {
    error = "the replay file '" + path_ + "' could not be written completely";
    return false;
  }
  return true;
}

}  // namespace sniper
