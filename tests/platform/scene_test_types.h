// Small component and record types for the scene file tests, and a registry that knows them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "support/temp_folder.h"

namespace scene_test {

using namespace platform;

// The names and numbers are written again in registerTestTypes, so a new value has to be added in
// both places.
enum class Mode { Off = 0, On = 1, Auto = 2 };

// Reached through Probe's groups, this puts references two lists deep, and extras adds a third.
// Problems then name nested fields such as "groups.entries.object".
struct Entry {
  bool flag = false;
  Mode mode = Mode::Off;
  Ref<GameObject> object;
  TemplateRef prefab;
  std::vector<Ref<GameObject>> extras;
};

struct Group {
  std::string name;
  std::vector<Entry> entries;
};

// Scene-wide settings and not a component: registerTestTypes ties it to gFog.
struct Fog {
  bool on = false;
  Color colour = Color::white();
};

// A component with a field of every kind, whose operations record their calls.
struct Probe : Component {
  int count = 0;
  float speed = 1.5f;
  double precise = 0;
  bool armed = false;
  std::string label;
  Color tint = Color::white();
  Vec2 size;
  Vec3 offset;
  Quat turn;
  Mode mode = Mode::Off;
  Ref<GameObject> target;
  Ref<Probe> partner;
  TemplateRef spawn;
  std::vector<int> numbers;
  std::vector<Group> groups;
  // Not registered as a field, so scene files cannot set it. A test points it at its own list,
  // which must outlive the calls; while it is null, calls are not recorded.
  std::vector<std::string>* calls = nullptr;

  // Puts the object's name first: Add(2) on an object named Door records "Door: Add 2".
  void note(std::string what) {
    if (calls) calls->push_back(gameObject().name() + ": " + what);
  }
  // The operations differ in their argument: none, int, float, bool and text.
  void Bump() { note("Bump"); }
  void Add(int n) { note("Add " + std::to_string(n)); }
  // std::to_string writes six decimals, so 1.5 is recorded as "SetSpeed 1.500000".
  void SetSpeed(float s) { note("SetSpeed " + std::to_string(s)); }
  void Arm(bool on) { note(on ? "Arm on" : "Arm off"); }
  void Say(const std::string& text) { note("Say " + text); }
};

// A button-like component: its click lists run their entries in order.
struct Clicker : Component {
  std::vector<Binding> onClick;
  // Each entry must hold a function, since calling an empty std::function throws.
  std::vector<std::function<void()>> onHold;
  void click() {
    for (const auto& b : onClick) b();
  }
  void hold() {
    for (const auto& f : onHold) f();
  }
};

// One value for the whole process, shared by all engines: what one load sets stays until something
// else sets it.
inline Fog gFog;

// The names given here are the ones scene files use. Probe is registered before the enum and the
// records its fields need, so those may follow later in the same function.
inline void registerTestTypes(Registry& reg) {
  reg.component<Probe>("Probe")
      .field("count", &Probe::count)
      .field("speed", &Probe::speed)
      .field("precise", &Probe::precise)
      .field("armed", &Probe::armed)
      .field("label", &Probe::label)
      .field("tint", &Probe::tint)
      .field("size", &Probe::size)
      .field("offset", &Probe::offset)
      .field("turn", &Probe::turn)
      .field("mode", &Probe::mode)
      .field("target", &Probe::target)
      .field("partner", &Probe::partner)
      .field("spawn", &Probe::spawn)
      .field("numbers", &Probe::numbers)
      .field("groups", &Probe::groups)
      .op("Bump", &Probe::Bump)
      .op("Add", &Probe::Add)
      .op("SetSpeed", &Probe::SetSpeed)
      .op("Arm", &Probe::Arm)
      .op("Say", &Probe::Say)
      .message("OnHit")
      .check([](const Probe& p, CheckReport& r) {
        // Zero passes. The problem is filed under the registered field name, so the two strings
        // must agree.
        if (p.count < 0) r.problem("count", "must not be negative");
      });
  reg.component<Clicker>("Clicker")
      .field("onClick", &Clicker::onClick)
      .field("onHold", &Clicker::onHold);
  reg.enumeration<Mode>("Mode", {{"Off", 0}, {"On", 1}, {"Auto", 2}});
  reg.record<Entry>("Entry")
      .field("flag", &Entry::flag)
      .field("mode", &Entry::mode)
      .field("object", &Entry::object)
      .field("prefab", &Entry::prefab)
      .field("extras", &Entry::extras);
  reg.record<Group>("Group").field("name", &Group::name).field("entries", &Group::entries);
  reg.record<Fog>("Fog").field("on", &Fog::on).field("colour", &Fog::colour);
  reg.settings<Fog>(
      "fog", [](Engine&, const Fog& f) { gFog = f; }, [](Engine&) { return gFog; });
}

using testsupport::TempFolder;

// Loads scene text inside a build and keeps the objects when it succeeds.
inline SceneLoad loadText(Engine& engine, const Registry& reg, const std::string& text,
                          const std::filesystem::path& folder = ".", LoadOptions options = {}) {
  // Declared outside the lambda so that the problems survive when the build is discarded.
  SceneLoad load;
  engine.buildOrDiscard([&] {
    load = loadSceneText(engine, reg, text, "test.scene.json", folder, options);
    // Returning false tells the engine to discard what was built, so a failed load leaves no
    // objects behind.
    return load.ok();
  });
  return load;
}

}  // namespace scene_test
