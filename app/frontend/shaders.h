// GLSL sources of the renderer's programs.
#pragma once

namespace sniper::frontend::shaders {

// Lit, textured, fogged surfaces; the unlit flag skips light and fog. The fragment shader is
// compiled once for each LIGHT_COUNT (0 to 4) and FOG_MODE (-1 none, 0 linear, 1 exponential,
// 2 exponential squared): the software rasteriser pays for a loop or a branch on a uniform in
// every pixel even when it does nothing.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
// The vertex shader of every full-screen pass (the sky, the blur, the finish): one triangle
// covering the screen, uv in 0..1, on the far plane so that the depth test keeps the sky behind
// everything already drawn (the passes over the finished picture draw without a depth test).
extern const char* const kFullScreenVertex;
// The sky behind everything: a gradient or the skybox material, fading into the fog.
extern const char* const kSkyFragment;
// The grade() function the surface and sky programs end with: the camera's grayscale and
// vignette, for frames with no pass over the finished picture. Goes after the #version line.
extern const char* const kGrade;
// One direction of a separable Gaussian blur.
extern const char* const kBlurFragment;
// Grayscale, then vignette with chromatic aberration, onto the screen.
extern const char* const kFinishFragment;

}  // namespace sniper::frontend::shaders
