// The render settings of the loaded scene: fog, ambient light, the sun and the sky.
//
// Each scene starts from its own values: when a scene has been brought to life (the modules'
// sceneLoaded), the settings become the values the scene's loader staged while building it, or
// the defaults below when it staged none. So set them from a component's onStart or later, not
// from onCreate or onEnable of a scene's own objects, which run before that reset.
#pragma once

#include <optional>

#include "platform/engine/module.h"
#include "platform/math/vec.h"
#include "platform/render/material.h"

namespace platform {

// Linear: from start to end distance. Exponential: 1 - exp(-density * d). Exponential squared:
// 1 - exp(-(density * d)^2), the game's fog.
enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderValues {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;  // per metre
  float fogStartDistance = 0;
  float fogEndDistance = 300;

  Color ambientLight{0.21f, 0.23f, 0.26f, 1};
  // The direction the sunlight travels in (from the sun towards the ground), unit length.
  Vec3 sunDirection{-0.3f, -0.9f, 0.3f};
  Color sunColor{1, 0.96f, 0.88f, 1};
  float sunIntensity = 1;

  // The sky: a material (its texture, or its colour) when set, else a gradient of the two
  // colours from the horizon up.
  MaterialRef skybox;
  Color skyTopColor{0.32f, 0.5f, 0.78f, 1};
  Color skyHorizonColor{0.75f, 0.82f, 0.9f, 1};
};

class RenderSettings : public EngineModule {
 public:
  explicit RenderSettings(Engine& engine) : EngineModule(engine) {}

  RenderValues& values() { return values_; }
  const RenderValues& values() const { return values_; }

  // The short way to what the game changes.
  void setFog(bool on) { values_.fog = on; }
  void setFogColor(Color c) { values_.fogColor = c; }
  void setFogDensity(float d) { values_.fogDensity = d < 0 ? 0 : d; }
  void setSkybox(MaterialRef m) { values_.skybox = std::move(m); }

  // Called by a scene's loader while it builds the scene: these become the settings once the
  // scene is brought to life. A build that fails leaves them unused.
  void stageSceneValues(RenderValues v) { staged_ = std::move(v); }
  // Back to the defaults now.
  void reset() { values_ = RenderValues{}; }

  void sceneLoaded() override;
  void frameEnd() override { staged_.reset(); }

 private:
  RenderValues values_;
  std::optional<RenderValues> staged_;
};

}  // namespace platform
