// An engine module: a service the engine owns (physics, audio, UI routing, ...) that takes part
// in the frame at fixed points. Modules are made on first use through Engine::module<T>() and
// keep that order for their hooks, so runs stay repeatable.
#pragma once

namespace platform {

class Engine;

class EngineModule {
 public:
  explicit EngineModule(Engine& engine) : engine_(engine) {}
  virtual ~EngineModule() = default;
  EngineModule(const EngineModule&) = delete;
  EngineModule& operator=(const EngineModule&) = delete;

  Engine& engine() const { return engine_; }

  // After the input snapshot, before the first-run pass.
  virtual void frameBegin() { leftAlone_ |= kFrameBegin; }
  // After every onFixedStep of one physics step; `dt` is the fixed step in scaled seconds.
  virtual void fixedStep(double /*dt*/) { leftAlone_ |= kFixedStep; }
  // Last thing in a frame.
  virtual void frameEnd() { leftAlone_ |= kFrameEnd; }
  // After a new scene has been brought to life.
  virtual void sceneLoaded() {}

 private:
  friend class Engine;
  // The frame hooks a type leaves alone mark themselves when first called, and the engine
  // calls them no more.
  enum : unsigned char { kFrameBegin = 1, kFixedStep = 2, kFrameEnd = 4 };

  Engine& engine_;
  unsigned char leftAlone_ = 0;
};

}  // namespace platform
