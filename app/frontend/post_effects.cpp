/*
 * Turns the rendering camera's effects into settings and applies them to a picture of the scene
 * held in a texture. After a successful init, each frame calls beginScene, draws the scene into
 * the bound target, then calls finish, which blurs through two half-size targets if asked and
 * writes the graded result to the default framebuffer. The targets keep the size of the last
 * beginScene, and finish derives its steps and aspect from that size, not from the screen's.
 */
#include "app/frontend/post_effects.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "app/frontend/shaders.h"
#include "platform/render/camera.h"
#include "platform/render/image_effects.h"

namespace sniper::frontend {

using namespace platform;

EffectSettings effectsOf(const Engine& engine) {
  EffectSettings e;
  const Camera* camera = Camera::rendering(engine);
  // Without a camera the defaults stand, for which any() is false.
  if (!camera) return e;
  const GameObject& o = camera->gameObject();
  // A strength of zero counts as no blur, so it costs no passes.
  if (const auto* b = o.getComponent<BlurEffect>(); b && b->enabled() && b->strength() > 0) {
    e.blur = true;
    e.blurStrength = b->strength();
    e.blurIterations = b->iterations();
  }
  if (const auto* g = o.getComponent<GrayscaleEffect>(); g && g->enabled()) {
    e.gray = g->amount();
    Color t = g->tint();
    e.grayTint[0] = t.r, e.grayTint[1] = t.g, e.grayTint[2] = t.b;
  }
  if (const auto* v = o.getComponent<VignetteEffect>(); v && v->enabled()) {
    e.vignette = v->intensity();
    e.aberration = v->chromaticAberration();
  }
  return e;
}

PostEffects::~PostEffects() {
  freeTargets();
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Stops at the first program that fails to build and leaves the reason in error. Needs a current
// GL context.
bool PostEffects::init(std::string& error) {
  if (!blur_.build("blur", shaders::kFullScreenVertex, shaders::kBlurFragment, error) ||
      !finish_.build("finish", shaders::kFullScreenVertex, shaders::kFinishFragment, error))
    return false;
  blurImage_ = blur_.uniform("uImage");
  blurStep_ = blur_.uniform("uStep");
  finImage_ = finish_.uniform("uImage");
  finGray_ = finish_.uniform("uGray");
  finGrayTint_ = finish_.uniform("uGrayTint");
  finVignette_ = finish_.uniform("uVignette");
  finAberration_ = finish_.uniform("uAberration");
  finAspect_ = finish_.uniform("uAspect");
  // Holds no attributes: a core-profile context refuses to draw without a bound vertex array, even
  // when the vertex shader needs no buffers.
  glGenVertexArrays(1, &vao_);
  return true;
}

void PostEffects::freeTargets() {
  // Zero names are skipped and each target is reset, so this may run before any target exists and
  // again from the destructor.
  for (Target* t : {&scene_, &half_[0], &half_[1]}) {
    if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    if (t->color) glDeleteTextures(1, &t->color);
    if (t->depth) glDeleteRenderbuffers(1, &t->depth);
    *t = {};
  }
}

void PostEffects::makeTarget(Target& t, int width, int height, bool depth) {
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and this texture has only level 0.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Blur taps past the border repeat the edge pixel instead of bringing in the opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (!depth) return;
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
}

void PostEffects::makeTargets(int width, int height) {
  freeTargets();
  makeTarget(scene_, width, height, true);
  // Halving a size of 1 gives 0, hence the floor of one pixel.
  for (Target& t : half_) makeTarget(t, std::max(width / 2, 1), std::max(height / 2, 1), false);
  width_ = width;
  height_ = height;
}

void PostEffects::beginScene(int width, int height) {
  // The stored size starts at 0 × 0, so the first real size also lands here.
  if (width != width_ || height != height_) makeTargets(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, width, height);
}

void PostEffects::finish(const EffectSettings& e, int screenWidth, int screenHeight) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  unsigned image = scene_.color;
  if (e.blur) {
    blur_.use();
    glUniform1i(blurImage_, 0);
    glViewport(0, 0, std::max(width_ / 2, 1), std::max(height_ / 2, 1));
    // The nine taps span four steps each way, so a step of a quarter radius covers the radius.
    float radius = e.blurStrength * static_cast<float>(height_) / 360.0f;
    // Strength 4 on a 720-line scene gives a radius of 8 pixels and a step of 2. The floor keeps
    // the taps at least one scene pixel apart.
    float step = std::max(radius / 4.0f, 1.0f);
    for (int pass = 0; pass < e.blurIterations * 2; ++pass) {
      bool horizontal = pass % 2 == 0;
      // Even passes write half_[0] and odd ones half_[1], so a pass never reads the texture it
      // writes. Two iterations make four passes and end in half_[1]; none leaves image on the
      // scene.
      Target& into = half_[pass % 2];
      glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
      glBindTexture(GL_TEXTURE_2D, image);
      glUniform2f(blurStep_, horizontal ? step / static_cast<float>(width_) : 0,
                  horizontal ? 0 : step / static_cast<float>(height_));
      glDrawArrays(GL_TRIANGLES, 0, 3);
      image = into.color;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  finish_.use();
  glUniform1i(finImage_, 0);
  glUniform1f(finGray_, e.gray);
  glUniform3fv(finGrayTint_, 1, e.grayTint);
  glUniform1f(finVignette_, e.vignette);
  // A shift of 3.6 gives 0.005 of the height; dividing by the aspect makes the horizontal shift
  // equally long in pixels.
  float shift = e.aberration / 720.0f;  // uv per 720-line pixel, vertically
  float aspect = static_cast<float>(width_) / static_cast<float>(std::max(height_, 1));
  glUniform2f(finAberration_, shift / aspect, shift);
  glUniform1f(finAspect_, aspect);
  glBindTexture(GL_TEXTURE_2D, image);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace sniper::frontend
