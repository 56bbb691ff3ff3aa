// Timed calls by name and the routine runner. Both run on scaled time unless a wait says real
// time, and both are driven by the engine once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/ref.h"
#include "platform/time/routine.h"
#include "platform/time/time.h"

namespace platform {

class Component;
class Log;

// Calls keyed by (owner, name). A call is due once scaled time reaches its due time; due calls
// run in due-time order, ties in the order they were scheduled. A repeating call runs at most
// once per frame. Calls of a destroyed owner are dropped.
class TimedCalls {
 public:
  void schedule(Component* owner, std::string name, double delay, double interval,
                std::function<void()> fn, double now);
  void cancel(const Component* owner, std::string_view name);
  void cancelAll(const Component* owner);
  bool isPending(const Component* owner, std::string_view name) const;
  bool anyPending(const Component* owner) const;
  void runDue(double now, Log& log);
  std::size_t size() const { return calls_.size(); }

 private:
  struct Call {
    Component* owner;
    std::shared_ptr<LifeToken> ownerLife;
    std::string name;
    double due;
    double interval;  // <= 0: once
    std::uint64_t sequence;
    std::function<void()> fn;
    bool cancelled = false;
  };
  void compact();

  std::vector<Call> calls_;
  std::vector<std::size_t> due_;
  std::uint64_t nextSequence_ = 1;
  bool running_ = false;
};

// Every running routine with the stack of its nested steps.
struct RoutineState {
  RoutineId id;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerLife;
  std::vector<Routine::Handle> stack;  // outermost first
  WaitRequest wait;
  double waitUntilTime = 0;
  std::int64_t suspendedFrame = 0;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

class RoutineRunner {
 public:
  explicit RoutineRunner(const Time& time) : time_(time) {}
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the routine up to its first wait; returns an empty id when it finished at once.
  RoutineId start(Component* owner, Routine routine, Log& log);
  void stop(RoutineId id);
  void stopAll(const Component* owner);
  bool isRunning(RoutineId id) const;
  std::size_t count(const Component* owner) const;
  void resumeDue(Log& log);
  std::size_t size() const { return states_.size(); }

 private:
  bool isDue(RoutineState& s) const;
  void advance(RoutineState& s, Log& log);
  void destroyState(RoutineState& s);
  void compact();

  const Time& time_;
  std::vector<std::unique_ptr<RoutineState>> states_;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;
};

}  // namespace platform
