// GLSL sources of the renderer's programs.
#pragma once

namespace sniper::frontend::shaders {

// Lit, textured, fogged surfaces; the unlit flag skips light and fog.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
// The full-screen triangle of the sky, on the far plane so that the depth test keeps it behind
// everything already drawn.
extern const char* const kSkyVertex;
// The sky behind everything: a gradient or the skybox material, fading into the fog.
extern const char* const kSkyFragment;
// One direction of a separable Gaussian blur.
extern const char* const kBlurFragment;
// Grayscale, then vignette with chromatic aberration, onto the screen.
extern const char* const kFinishFragment;

}  // namespace sniper::frontend::shaders
