/*
 * Keeps two lists that are worked through once per frame: named timed calls, and routines resumed
 * when their wait is over. Awaiting something does not resume anything by itself; it stores a
 * request or pushes a nested step into the shared RoutineState, and advance() acts on that once
 * control returns to it. Callbacks may schedule, start, cancel or stop while a list is being
 * walked, so entries are then only marked, and compact() erases them after the outermost pass.
 */
#include "platform/time/scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/log/log.h"
#include "platform/object/component.h"

namespace platform {

// ---- Awaiters ---------------------------------------------------------------------------

void Routine::await_suspend(Handle caller) {
  RoutineState* state = caller.promise().state;
  // The stack takes over the child's frame: release() empties this Routine, so its destructor
  // cannot destroy the frame a second time.
  Handle child = release();
  child.promise().state = state;
  state->stack.push_back(child);
  state->wait = {};  // the runner resumes the nested step at once
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineState* state = h.promise().state;
  state->wait = std::move(request);
}

WaitAwaiter nextFrame() { return {WaitRequest{WaitKind::NextFrame, 0, {}}}; }
WaitAwaiter waitSeconds(double seconds) {
  return {WaitRequest{WaitKind::ScaledSeconds, seconds, {}}};
}
WaitAwaiter waitRealSeconds(double seconds) {
  return {WaitRequest{WaitKind::RealSeconds, seconds, {}}};
}
WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {WaitRequest{WaitKind::Until, 0, std::move(condition)}};
}

// ---- Timed calls ------------------------------------------------------------------------

void TimedCalls::schedule(Component* owner, std::string name, double delay, double interval,
                          std::function<void()> fn, double now) {
  // A negative delay counts as 0. The life token lets later passes notice a dead owner without
  // touching the owner pointer.
  calls_.push_back(Call{owner, owner ? owner->lifeToken() : nullptr, std::move(name),
                        now + std::max(0.0, delay), interval, nextSequence_++, std::move(fn)});
}

void TimedCalls::cancel(const Component* owner, std::string_view name) {
  for (Call& c : calls_)
    if (c.owner == owner && c.name == name) c.cancelled = true;
  // runDue() holds indices into calls_, so erasing waits until it has finished.
  if (!running_) compact();
}

void TimedCalls::cancelAll(const Component* owner) {
  // Called for every component that leaves (the whole scene at the end): most have no call.
  bool any = false;
  for (Call& c : calls_)
    if (c.owner == owner) any = c.cancelled = true;
  if (any && !running_) compact();
}

bool TimedCalls::isPending(const Component* owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == owner && c.name == name &&
           (!c.ownerLife || c.ownerLife->alive);
  });
}

bool TimedCalls::anyPending(const Component* owner) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner == owner; });
}

// Picks the due calls first and then runs them, so a call scheduled by a callback waits for the
// next pass even with a delay of 0.
void TimedCalls::runDue(double now, Log& log) {
  due_.clear();
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    Call& c = calls_[i];
    if (c.ownerLife && !c.ownerLife->alive) c.cancelled = true;
    if (!c.cancelled && c.due <= now) due_.push_back(i);
  }
  std::sort(due_.begin(), due_.end(), [this](std::size_t a, std::size_t b) {
    const Call& x = calls_[a];
    const Call& y = calls_[b];
    return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
  });
  running_ = true;
  // An earlier callback in this pass may have cancelled this call or ended its owner, so both are
  // checked again.
  for (std::size_t index : due_) {
    // Calls scheduled meanwhile may grow the vector: index, never hold a reference across fn.
    if (calls_[index].cancelled || (calls_[index].ownerLife && !calls_[index].ownerLife->alive))
      continue;
    if (calls_[index].interval > 0) {
      calls_[index].due += calls_[index].interval;
      // Missed repeats are skipped, not caught up: with interval 0.5 and due 1.0, a pass at 1.2
      // sets 1.5, but a pass at 1.7 sets 2.2.
      if (calls_[index].due <= now) calls_[index].due = now + calls_[index].interval;
    } else {
      // Marked before it runs, so inside its own callback a one-time call no longer counts as
      // pending.
      calls_[index].cancelled = true;
    }
    // The function runs from a local, since a callback that schedules may reallocate calls_
    // beneath it; a repeating call keeps its own copy.
    std::function<void()> fn =
        calls_[index].interval > 0 ? calls_[index].fn : std::move(calls_[index].fn);
    Component* owner = calls_[index].owner;
    try {
      fn();
    } catch (const std::exception& e) {
      log.error(describeFailure(owner, calls_[index].name.c_str(), e.what()));
    }
  }
  running_ = false;
  compact();
}

void TimedCalls::compact() {
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

// ---- Routines ---------------------------------------------------------------------------

RoutineRunner::~RoutineRunner() {
  // Coroutine handles do not free their frames, so suspended routines must be destroyed here.
  for (auto& s : states_) destroyState(*s);
}

RoutineId RoutineRunner::start(Component* owner, Routine routine, Log& log) {
  if (!routine.valid()) return {};
  auto state = std::make_unique<RoutineState>();
  state->id = RoutineId{nextId_++};
  state->owner = owner;
  state->ownerLife = owner ? owner->lifeToken() : nullptr;
  Routine::Handle h = routine.release();
  h.promise().state = state.get();
  state->stack.push_back(h);
  // This reference survives growth of states_, which moves only the unique_ptrs; advance() raises
  // depth_, so no compact() can erase the state during the run.
  RoutineState& s = *state;
  states_.push_back(std::move(state));
  advance(s, log);
  if (s.finished || s.stopRequested) {
    destroyState(s);
    if (depth_ == 0) compact();
    return {};
  }
  return s.id;
}

void RoutineRunner::stop(RoutineId id) {
  for (auto& s : states_)
    if (s->id == id) {
      s->stopRequested = true;
      // A routine that stops itself is still executing in its frame; it is only flagged, and its
      // frame is destroyed after advance() returns.
      if (!s->running) destroyState(*s);
    }
  if (depth_ == 0) compact();
}

void RoutineRunner::stopAll(const Component* owner) {
  bool any = false;
  for (auto& s : states_)
    if (s->owner == owner) {
      any = s->stopRequested = true;
      if (!s->running) destroyState(*s);
    }
  if (any && depth_ == 0) compact();
}

bool RoutineRunner::isRunning(RoutineId id) const {
  return std::any_of(states_.begin(), states_.end(), [&](const auto& s) {
    return s->id == id && !s->finished && !s->stopRequested;
  });
}

std::size_t RoutineRunner::count(const Component* owner) const {
  return static_cast<std::size_t>(std::count_if(states_.begin(), states_.end(), [&](const auto& s) {
    return s->owner == owner && !s->finished && !s->stopRequested;
  }));
}

bool RoutineRunner::isDue(RoutineState& s) const {
  switch (s.wait.kind) {
    case WaitKind::None: return true;
    case WaitKind::NextFrame: return time_.frameCount > s.suspendedFrame;
    case WaitKind::ScaledSeconds:
      // The frame check makes even a wait of 0 seconds last until a later frame.
      return time_.time >= s.waitUntilTime && time_.frameCount > s.suspendedFrame;
    case WaitKind::RealSeconds:
      return time_.unscaledTime >= s.waitUntilTime && time_.frameCount > s.suspendedFrame;
    // An empty condition counts as met.
    case WaitKind::Until: return !s.wait.condition || s.wait.condition();
  }
  return true;
}

void RoutineRunner::resumeDue(Log& log) {
  // A raised depth_ holds back compact(), so the indices below stay valid when a routine stops
  // others.
  ++depth_;
  // Routines started during this pass wait for the next frame: count fixed at the start.
  const std::size_t n = states_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineState& s = *states_[i];
    if (s.finished || s.stopRequested) continue;
    if (s.ownerLife && !s.ownerLife->alive) {
      destroyState(s);
      continue;
    }
    bool due = false;
    // The condition is caller code; if it throws, only this routine ends and the pass goes on.
    try {
      due = isDue(s);
    } catch (const std::exception& e) {
      log.error(describeFailure(s.owner, "routine condition", e.what()));
      destroyState(s);
      continue;
    }
    if (due) advance(s, log);
    if (s.finished || s.stopRequested) destroyState(s);
  }
  --depth_;
  if (depth_ == 0) compact();
}

// Resumes the innermost step and keeps going, through new nested steps and back into callers,
// until one waits, the stack empties, or a stop or error ends the routine.
void RoutineRunner::advance(RoutineState& s, Log& log) {
  s.running = true;
  ++depth_;
  while (!s.stack.empty() && !s.stopRequested) {
    Routine::Handle top = s.stack.back();
    // Cleared before resuming, so a wait already met cannot stay in force.
    s.wait = {};
    top.resume();
    if (top.promise().error) {
      std::exception_ptr error = top.promise().error;
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        log.error(describeFailure(s.owner, "routine", e.what()));
      } catch (...) {
        log.error(describeFailure(s.owner, "routine", "unknown error"));
      }
      // An exception in a nested step is not passed to its caller: the whole routine stops.
      s.stopRequested = true;
      break;
    }
    if (s.stack.back() != top) continue;  // a nested step was pushed: run it at once
    if (!top.done()) break;               // waiting
    // final_suspend() keeps a finished frame alive, so it is destroyed here; the loop then resumes
    // its caller.
    top.destroy();
    s.stack.pop_back();
  }
  --depth_;
  s.running = false;
  if (s.stack.empty()) s.finished = true;
  s.suspendedFrame = time_.frameCount;
  // The deadline counts from the clock at suspension: a 0.5 second wait begun at time 10 is due at
  // 10.5.
  if (s.wait.kind == WaitKind::ScaledSeconds) s.waitUntilTime = time_.time + s.wait.seconds;
  if (s.wait.kind == WaitKind::RealSeconds) s.waitUntilTime = time_.unscaledTime + s.wait.seconds;
}

void RoutineRunner::destroyState(RoutineState& s) {
  if (s.running) {
    s.stopRequested = true;
    return;
  }
  // Innermost first, since a nested step may refer to locals in its caller's frame. Clearing the
  // stack makes a repeated call harmless.
  for (auto it = s.stack.rbegin(); it != s.stack.rend(); ++it) it->destroy();
  s.stack.clear();
  s.finished = true;
}

void RoutineRunner::compact() {
  std::erase_if(states_, [](const auto& s) { return s->finished && !s->running; });
}

}  // namespace platform
