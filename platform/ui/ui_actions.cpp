/*
 * Keeps named actions in order and runs them from a copy of the list, so that one that edits the
 * list or throws does not stop the rest. Both list classes share one template runner, which takes
 * the list by value; they differ only in the call they pass it, with or without a value.
 */
#include "platform/ui/ui_actions.h"

#include <algorithm>
#include <exception>

#include "platform/log/log.h"

namespace platform {

namespace {

void reportFailed(Log& log, std::string_view owner, const std::string& name, const char* what) {
  log.error(std::string(owner) + ": action '" + name + "' failed: " + what);
}

// Runs the actions as they were when the call started: one may change the list it is in.
template <class Action, class Call>
void runAll(std::vector<Action> snapshot, Log& log, std::string_view owner, Call call) {
  for (const Action& a : snapshot) {
    // Calling an empty std::function would throw, so an entry without a function is skipped with
    // no log line.
    if (!a.run) continue;
    try {
      call(a);
    } catch (const std::exception& e) {
      reportFailed(log, owner, a.name, e.what());
    } catch (...) {
      reportFailed(log, owner, a.name, "unknown error");
    }
  }
}

}  // namespace

void UiActionList::add(std::string name, std::function<void()> fn) {
  actions_.push_back({std::move(name), std::move(fn)});
}

void UiActionList::insert(std::size_t index, std::string name, std::function<void()> fn) {
  // Clamped because an iterator past end() is undefined: index 5 in a list of 2 appends.
  index = std::min(index, actions_.size());
  actions_.insert(actions_.begin() + static_cast<std::ptrdiff_t>(index),
                  {std::move(name), std::move(fn)});
}

void UiActionList::invoke(Log& log, std::string_view owner) const {
  runAll(actions_, log, owner, [](const UiAction& a) { a.run(); });
}

void UiValueActionList::add(std::string name, std::function<void(float)> fn) {
  actions_.push_back({std::move(name), std::move(fn)});
}

void UiValueActionList::insert(std::size_t index, std::string name, std::function<void(float)> fn) {
  index = std::min(index, actions_.size());
  actions_.insert(actions_.begin() + static_cast<std::ptrdiff_t>(index),
                  {std::move(name), std::move(fn)});
}

void UiValueActionList::invoke(float value, Log& log, std::string_view owner) const {
  // The value is captured by copy, so later actions get this call's number even when an earlier
  // one moves the slider again.
  runAll(actions_, log, owner, [value](const UiValueAction& a) { a.run(value); });
}

}  // namespace platform
