// Guarded reads of the per-mission and per-environment arrays that scenes fill in.
//
// The scene content is meant to cover every mission that is played, but a scene that falls short
// must not read past an array. A read outside an array is an error line naming the component,
// its object, the array and the index, and the caller skips only the step that needed the entry.
#pragma once

#include <concepts>
#include <cstddef>
#include <string_view>

namespace platform {
class Component;
}

namespace sniper {

// True when `index` is a valid entry of an array of `size` entries; otherwise logs
// "<Component> on '<object path>': <array> has no entry <index> (it has <size>)" as an error.
bool hasEntry(const platform::Component& owner, std::string_view array, std::size_t size,
              int index);

// The same, for an array whose name takes putting together ("AllObjectives[4].All"): `array()`
// gives the name and is called only when the entry is missing, so that a lookup that finds its
// entry builds no text.
template <std::invocable NameOf>
bool hasEntry(const platform::Component& owner, NameOf&& array, std::size_t size, int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < size) return true;
  return hasEntry(owner, std::string_view(array()), size, index);
}

// Logs "<Component> on '<object path>': <message>" as an error.
void reportProblem(const platform::Component& owner, std::string_view message);

}  // namespace sniper
