// Arbitrary bytes as a scene file: the loader must report problems, never crash or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"

namespace {

using namespace platform;

enum class Kind { A, B };
// Holds a list of its own type, so that an input can nest records inside records.
struct Item {
  int n = 0;
  Kind kind = Kind::A;
  Ref<GameObject> object;
  std::vector<Item> items;
};
// The fields spread over the kinds of value the loader has to read: numbers, text, colour,
// vectors, references, a template, nested records and bindings. Both ops are empty, so running a
// binding to them exercises the call alone.
struct Thing : Component {
  int count = 0;
  float speed = 0;
  std::string label;
  Color tint;
  Vec3 offset;
  Quat turn;
  Ref<GameObject> target;
  Ref<Thing> partner;
  TemplateRef spawn;
  std::vector<Item> items;
  std::vector<Binding> onClick;
  void Poke() {}
  void Add(int) {}
};

// The fuzzer calls its entry point many times in one process, so the registry is filled on the
// first call and reused after that.
const Registry& registry() {
  static Registry reg;
  static bool made = false;
  if (!made) {
    made = true;
    reg.component<Thing>("Thing")
        .field("count", &Thing::count)
        .field("speed", &Thing::speed)
        .field("label", &Thing::label)
        .field("tint", &Thing::tint)
        .field("offset", &Thing::offset)
        .field("turn", &Thing::turn)
        .field("target", &Thing::target)
        .field("partner", &Thing::partner)
        .field("spawn", &Thing::spawn)
        .field("items", &Thing::items)
        .field("onClick", &Thing::onClick)
        .op("Poke", &Thing::Poke)
        .op("Add", &Thing::Add);
    reg.enumeration<Kind>("Kind", {{"A", 0}, {"B", 1}});
    reg.record<Item>("Item")
        .field("n", &Item::n)
        .field("kind", &Item::kind)
        .field("object", &Item::object)
        .field("items", &Item::items);
  }
  return reg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A new engine for each input, so that no object of an earlier input can influence this one.
  Engine engine;
  LoadOptions options;
  options.limits.maxObjects = 2000;
  options.runChecks = true;
  engine.buildOrDiscard([&] {
    return loadSceneText(engine, registry(), text, "fuzz.scene.json", "/nonexistent", options).ok();
  });
  // Runs the bindings that loading produced, since one may parse well and still fail when called.
  // With no objects the loop does nothing.
  for (std::size_t i = 0; i < engine.objectCount(); ++i)
    if (Thing* t = engine.objectAt(i).getComponent<Thing>())
      for (const auto& b : t->onClick) b();
  return 0;
}
