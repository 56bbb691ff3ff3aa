/*
 * Turns the running engine into an ordered list of name and value texts, and that list into one
 * 64-bit hash. The clocks come first, then the scene as the scene writer prints it, then the
 * preferences. The recorder and the replay check both go through these two functions, so a change
 * to a name, a number format or the order makes earlier recordings diverge.
 */
#include "app/replay/game_state.h"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_writer.h"

namespace sniper {

namespace {

using nlohmann::json;

// Seventeen significant digits are enough for any double to be read back as the same double.
std::string exact(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Flattens a value that is not an object of the scene (settings, component fields) into
// "prefix.key" entries; arrays stay whole, as one value.
void flatten(const json& value, const std::string& prefix, GameState& out) {
  // An empty object adds no entry at all, while an empty array adds one with the value [].
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it)
      flatten(it.value(), prefix + "." + it.key(), out);
    return;
  }
  out.emplace_back(prefix, value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Adds one object, then its components, then its children by recursion. The map of seen paths is
// shared by the whole scene, because names need not be unique even among siblings.
void addObject(const json& object, const std::string& parentPath, std::map<std::string, int>& seen,
               GameState& out) {
  std::string path = object.value("name", std::string());
  if (!parentPath.empty()) path = parentPath + "/" + path;
  // The first "Enemy" keeps its plain path, the second becomes "Enemy#1". Children build on the
  // numbered path, so they read "Enemy#1/Gun".
  if (int n = seen[path]++; n > 0) path += "#" + std::to_string(n);
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    if (key == "name" || key == "children" || key == "components") continue;
    out.emplace_back(path + " " + key,
                     it.value().dump(-1, ' ', false, json::error_handler_t::replace));
  }
  if (auto comps = object.find("components"); comps != object.end() && comps->is_array()) {
    // Counted afresh for each object, so a second component of one type on the same object gets
    // "#1".
    std::map<std::string, int> types;
    for (const json& c : *comps) {
      std::string type = c.value("type", std::string("?"));
      std::string name = path + ":" + type;
      if (int n = types[type]++; n > 0) name += "#" + std::to_string(n);
      out.emplace_back(name, c.value("enabled", true) ? "enabled" : "disabled");
      if (auto fields = c.find("fields"); fields != c.end()) flatten(*fields, name, out);
    }
  }
  if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
    for (const json& child : *kids) addObject(child, path, seen, out);
}

}  // namespace

GameState captureGameState(platform::Engine& engine) {
  GameState out;
  const platform::Time& t = engine.time();
  out.emplace_back("time.frame", std::to_string(t.frameCount));
  out.emplace_back("time.time", exact(t.time));
  out.emplace_back("time.scale", exact(t.timeScale));
  out.emplace_back("scene", engine.scenes().activeName());

  // Parsed without exceptions. If the text is not valid JSON the scene's values are left out, and
  // the clocks and preferences are still captured.
  const json scene = json::parse(platform::writeScene(engine, platform::componentRegistry()),
                                 nullptr, false, true);
  if (!scene.is_discarded()) {
    if (auto settings = scene.find("settings"); settings != scene.end())
      flatten(*settings, "settings", out);
    std::map<std::string, int> seen;
    if (auto objects = scene.find("objects"); objects != scene.end() && objects->is_array())
      for (const json& o : *objects) addObject(o, "", seen, out);
  }

  // String values are dumped as JSON and so keep their quotes: the string 5 is stored as "5" and
  // the integer as 5, which hash differently.
  for (const platform::PrefStore::Entry& e : engine.prefs().entries())
    out.emplace_back("pref." + e.key,
                     e.isString
                         ? json(e.stringValue).dump(-1, ' ', false, json::error_handler_t::replace)
                         : std::to_string(e.intValue));
  return out;
}

// Order counts: the same entries in another sequence give another hash.
std::uint64_t hashGameState(const GameState& state) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const std::string& s) {
    // Read as unsigned, since a negative char would be widened with ones and flip the upper bits
    // of the hash too.
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    h ^= 0xff;  // a separator no text holds, so "ab","c" and "a","bc" differ
    h *= 1099511628211ull;
  };
  for (const auto& [name, value] : state) {
    mix(name);
    mix(value);
  }
  return h;
}

}  // namespace sniper
