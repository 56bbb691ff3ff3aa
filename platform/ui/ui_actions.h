// Ordered lists of named actions: what a button does when clicked, what a slider does when it
// moves. Scene files bind them to components' operations; code adds lambdas.
//
// Every action runs once per call, in the order added. An action may change the list or
// destroy the widget: the call runs the actions as they were when it started. An action that
// throws is logged with its name and the rest still run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log;

struct UiAction {
  std::string name;  // for log lines ("GameManager.Pause")
  std::function<void()> run;
};

struct UiValueAction {
  std::string name;
  std::function<void(float)> run;
};

class UiActionList {
 public:
  void add(std::string name, std::function<void()> fn);
  // Before the entry at `index` (at the end when past it).
  void insert(std::size_t index, std::string name, std::function<void()> fn);
  void clear() { actions_.clear(); }
  std::size_t size() const { return actions_.size(); }
  bool empty() const { return actions_.empty(); }
  const std::vector<UiAction>& actions() const { return actions_; }
  // `owner` names the widget in failure lines.
  void invoke(Log& log, std::string_view owner) const;

 private:
  std::vector<UiAction> actions_;
};

class UiValueActionList {
 public:
  void add(std::string name, std::function<void(float)> fn);
  void insert(std::size_t index, std::string name, std::function<void(float)> fn);
  void clear() { actions_.clear(); }
  std::size_t size() const { return actions_.size(); }
  bool empty() const { return actions_.empty(); }
  const std::vector<UiValueAction>& actions() const { return actions_; }
  void invoke(float value, Log& log, std::string_view owner) const;

 private:
  std::vector<UiValueAction> actions_;
};

}  // namespace platform
