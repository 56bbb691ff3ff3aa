/*
 * Draws the engine's objects as the rendering camera sees them: solid surfaces, then the sky, then
 * see-through surfaces. For each call, draw gathers the visible renderers into two sorted lists,
 * picks the surface program built for the current number of lights and fog mode, and loads that
 * program's per-frame values before any item is drawn. The chosen program and its uniform
 * locations are shared through surface_ and su_, so setFrameUniforms must come before drawItems.
 * init has to succeed first, with a GL context current.
 */
#include "app/frontend/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "app/frontend/draw_order.h"
#include "app/frontend/shaders.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"

namespace sniper::frontend {

using namespace platform;

namespace {

// setFrameUniforms can count up to this many lights and picks a program by that count, so
// kLightVariants has to be at least one more.
constexpr int kMaxLights = 4;

bool visible(const GameObject& o) { return o.isLiveAndActive(); }

// The inverse-transpose of the model's 3x3 part, so normals stay perpendicular under uneven
// scale: rotation times the reciprocal scale.
void normalMatrix(Quat rotation, Vec3 scale, float out[9]) {
  // A scale of (2, 1, 1) becomes (0.5, 1, 1). An axis flattened to about zero yields 0 rather than
  // an infinity that would spoil the whole matrix.
  auto inv = [](float s) { return std::abs(s) > 1e-8f ? 1.0f / s : 0.0f; };
  Mat4 m = Mat4::trs({}, rotation, {inv(scale.x), inv(scale.y), inv(scale.z)});
  // Written column by column, the layout glUniformMatrix3fv reads when told not to transpose.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = m.at(r, c);
}

// Keeps the fraction only: 2.75 and -0.25 both give 0.75. Whole steps make no difference to a
// repeating texture, and small offsets keep their float precision however long a texture scrolls.
float wrap(float v) { return v - std::floor(v); }

// Null when either the material or its shader is absent; callers then treat the surface as solid,
// single-sided and with shading 0.
const Shader* shaderOf(const Renderer& r) {
  const MaterialRef& m = r.material();
  return m && m->shader() ? m->shader().get() : nullptr;
}

// The fragment source with `defines` and grade() after its #version line.
std::string fragmentSource(const char* source, const std::string& defines) {
  // GLSL wants #version ahead of everything but comments and blank space, so the source must carry
  // it on its very first line; the defines go in after the first line break.
  std::string s = source;
  s.insert(s.find('\n') + 1, defines + shaders::kGrade);
  return s;
}

}  // namespace

bool SceneRenderer::init(std::string& error) {
  for (int lights = 0; lights < kLightVariants; ++lights)
    for (int fog = 0; fog < kFogVariants; ++fog) {
      // Slot 0 of the fog variants means no fog and compiles as FOG_MODE -1; slot 1 is mode 0, and
      // so on. setFrameUniforms adds the same 1 when it looks up a program.
      std::string defines = "#define LIGHT_COUNT " + std::to_string(lights) +
                            "\n#define FOG_MODE " + std::to_string(fog - 1) + "\n";
      SurfaceProgram& p = surfaces_[static_cast<std::size_t>(lights * kFogVariants + fog)];
      std::string source = fragmentSource(shaders::kSurfaceFragment, defines);
      if (!p.program.build("surface", shaders::kSurfaceVertex, source.c_str(), error)) return false;
      const GlProgram& s = p.program;
      // Filled by position, so the order here must match the order of the fields; a swap still
      // compiles but sends values to the wrong uniforms.
      p.uniforms = {
          s.uniform("uViewProj"),     s.uniform("uModel"),      s.uniform("uNormalMatrix"),
          s.uniform("uTexTransform"), s.uniform("uTexture"),    s.uniform("uColor"),
          s.uniform("uEmission"),     s.uniform("uShading"),    s.uniform("uCameraPos"),
          s.uniform("uAmbient"),      s.uniform("uSunDir"),     s.uniform("uSunColor"),
          s.uniform("uLightPos"),     s.uniform("uLightColor"), s.uniform("uFogColor"),
          s.uniform("uFogParams"),    s.uniform("uGrade"),      s.uniform("uGradeScreen"),
          s.uniform("uGradeTint")};
    }
  std::string sky = fragmentSource(shaders::kSkyFragment, "");
  if (!sky_.build("sky", shaders::kFullScreenVertex, sky.c_str(), error)) return false;
  const GlProgram& k = sky_;
  ku_ = {k.uniform("uInverseViewProj"),
         k.uniform("uTop"),
         k.uniform("uHorizon"),
         k.uniform("uUseSkybox"),
         k.uniform("uSkyTexture"),
         k.uniform("uSkyColor"),
         k.uniform("uFog"),
         k.uniform("uFogColor"),
         k.uniform("uFogHeight"),
         k.uniform("uSolid"),
         k.uniform("uSolidColor"),
         k.uniform("uGrade"),
         k.uniform("uGradeScreen"),
         k.uniform("uGradeTint")};
  // Made here rather than with the object, because the meshes need a context.
  meshes_ = std::make_unique<PrimitiveMeshes>();
  glGenVertexArrays(1, &emptyVao_);
  // Four floats per light, sized once for the largest count, so the uploads can always send the
  // full arrays.
  lightPos_.resize(kMaxLights * 4);
  lightColor_.resize(kMaxLights * 4);
  return true;
}

void SceneRenderer::collect(const Engine& engine, const Camera& camera, const Mat4& viewProj) {
  // Items hold plain pointers to renderers, so the lists are good only while the scene stays
  // unchanged; they are rebuilt on every draw.
  opaque_.clear();
  transparent_.clear();
  Vec3 eye = camera.transform().position();
  std::uint32_t mask = camera.cullingMask();
  Frustum frustum = frustumOf(viewProj);
  for (std::size_t i = 0; i < engine.objectCount(); ++i) {
    const GameObject& o = engine.objectAt(i);
    if (!visible(o)) continue;
    int layer = o.layer();
    // Layer 5 is drawn only if bit 5 of the mask is set. Layers outside 0 to 31 have no bit and
    // are drawn regardless; the range check also keeps the shift within the mask's width.
    if (layer >= 0 && layer < 32 && !(mask & (1u << layer))) continue;
    // Walks all components, so an object with several renderers gets an item for each.
    for (int c = 0; c < o.componentCount(); ++c) {
      const auto* r = dynamic_cast<const Renderer*>(o.component(c));
      if (!r || !r->enabled() || r->isDestroyed()) continue;
      const Transform& t = o.transform();
      Vec3 scale = t.lossyScale();
      float radius = boundingRadius(r->shape(), scale);
      // The test uses a sphere about the object's position, so rotation need not be considered.
      if (!inFrustum(frustum, t.position(), radius)) continue;
      Item item{r, Mat4::trs(t.position(), t.rotation(), scale), {}, 0};
      normalMatrix(t.rotation(), scale, item.normal);
      float d = distance(t.position(), eye);
      const Shader* s = shaderOf(*r);
      bool clear = s && s->transparent;
      // Both lists sort ascending. Negating the distance puts a see-through surface 10 away (-10)
      // before one 3 away (-3), which is the back-to-front order blending needs.
      item.order = clear ? -d : opaqueOrder(d, radius);
      (clear ? transparent_ : opaque_).push_back(item);
    }
  }
  // Solid surfaces front to back, so hidden pixels are never shaded; see-through ones back to
  // front, so each blends over what is behind it.
  auto byOrder = [](const Item& a, const Item& b) { return a.order < b.order; };
  std::sort(opaque_.begin(), opaque_.end(), byOrder);
  std::sort(transparent_.begin(), transparent_.end(), byOrder);
}

void SceneRenderer::setFrameUniforms(Engine& engine, const Mat4& viewProj, Vec3 eye) {
  int count = 0;
  // Takes the first enabled lights in object order, not the nearest or brightest; those past the
  // limit are ignored.
  for (std::size_t i = 0; i < engine.objectCount() && count < kMaxLights; ++i) {
    const GameObject& o = engine.objectAt(i);
    if (!visible(o)) continue;
    const Light* l = o.getComponent<Light>();
    if (!l || !l->enabled()) continue;
    bool point = l->type() == LightType::Point;
    // The same three floats hold a position for a point light and a direction for any other type;
    // the fourth tells them apart, 1 for a position and 0 for a direction.
    Vec3 p = point ? o.transform().position() : o.transform().forward();
    float* pos = &lightPos_[static_cast<std::size_t>(count) * 4];
    float* col = &lightColor_[static_cast<std::size_t>(count) * 4];
    pos[0] = p.x, pos[1] = p.y, pos[2] = p.z, pos[3] = point ? 1.0f : 0.0f;
    Color c = l->color();
    col[0] = c.r * l->intensity(), col[1] = c.g * l->intensity(), col[2] = c.b * l->intensity();
    col[3] = l->range();
    ++count;
  }
  const RenderValues& rv = engine.module<RenderSettings>().values();
  // The clamp keeps an out-of-range mode inside the table, since the index below adds 1. Two
  // lights with fog mode 0 select slot 2 * kFogVariants + 1.
  int fogMode = rv.fog ? std::clamp(static_cast<int>(rv.fogMode), 0, kFogVariants - 2) : -1;
  const SurfaceProgram& variant =
      surfaces_[static_cast<std::size_t>(count * kFogVariants + fogMode + 1)];
  surface_ = &variant.program;
  su_ = variant.uniforms;
  // Uniform calls write to the program in use, so this must precede them. The values stay with
  // that program, which lets draw return to it after the sky without sending them again.
  surface_->use();
  glUniformMatrix4fv(su_.viewProj, 1, GL_FALSE, viewProj.data());
  glUniform3f(su_.cameraPos, eye.x, eye.y, eye.z);
  glUniform3f(su_.ambient, rv.ambientLight.r, rv.ambientLight.g, rv.ambientLight.b);
  Vec3 sun = normalized(rv.sunDirection);
  glUniform3f(su_.sunDir, sun.x, sun.y, sun.z);
  float k = rv.sunIntensity;
  glUniform3f(su_.sunColor, rv.sunColor.r * k, rv.sunColor.g * k, rv.sunColor.b * k);
  glUniform3f(su_.fogColor, rv.fogColor.r, rv.fogColor.g, rv.fogColor.b);
  glUniform3f(su_.fogParams, rv.fogDensity, rv.fogStartDistance, rv.fogEndDistance);
  glUniform1i(su_.texture, 0);
  setGrade(su_.grade, su_.gradeScreen, su_.gradeTint);
  // Slots past the count may hold lights from an earlier frame; the chosen program was built with
  // LIGHT_COUNT equal to the count.
  glUniform4fv(su_.lightPos, kMaxLights, lightPos_.data());
  glUniform4fv(su_.lightColor, kMaxLights, lightColor_.data());
}

// Writes to whichever program is in use, so the caller selects it first. The divisions rely on
// draw having raised both sizes to at least 1.
void SceneRenderer::setGrade(int gradeUniform, int screenUniform, int tintUniform) const {
  glUniform2f(gradeUniform, grade_.gray, grade_.vignette);
  glUniform3fv(tintUniform, 1, grade_.tint);
  float w = static_cast<float>(width_), h = static_cast<float>(height_), aspect = w / h;
  // The last value is one over the distance from centre to corner, measured in screen heights, so
  // a scaled corner lies at 1. At 16:9 that distance is about 1.02 and the factor about 0.98.
  glUniform4f(screenUniform, 1 / w, 1 / h, aspect, 2 / std::sqrt(aspect * aspect + 1));
}

void SceneRenderer::drawSky(Engine& engine, const Mat4& viewProj, const Camera& camera) {
  const RenderValues& rv = engine.module<RenderSettings>().values();
  sky_.use();
  setGrade(ku_.grade, ku_.gradeScreen, ku_.gradeTint);
  bool solid = camera.clearMode() == CameraClear::SolidColor;
  glUniform1i(ku_.solid, solid ? 1 : 0);
  Color bg = camera.backgroundColor();
  glUniform3f(ku_.solidColor, bg.r, bg.g, bg.b);
  // The inverse lets the shader turn a screen point back into a direction in the world.
  Mat4 inv = inverse(viewProj);
  glUniformMatrix4fv(ku_.inverseViewProj, 1, GL_FALSE, inv.data());
  glUniform3f(ku_.top, rv.skyTopColor.r, rv.skyTopColor.g, rv.skyTopColor.b);
  glUniform3f(ku_.horizon, rv.skyHorizonColor.r, rv.skyHorizonColor.g, rv.skyHorizonColor.b);
  glUniform1i(ku_.useSkybox, rv.skybox ? 1 : 0);
  Color skyColor = rv.skybox ? rv.skybox->color() : Color::white();
  glUniform3f(ku_.skyColor, skyColor.r, skyColor.g, skyColor.b);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.get(rv.skybox ? rv.skybox->mainTexture() : nullptr));
  glUniform1i(ku_.skyTexture, 0);
  glUniform1i(ku_.fog, rv.fog ? 1 : 0);
  glUniform3f(ku_.fogColor, rv.fogColor.r, rv.fogColor.g, rv.fogColor.b);
  // Thicker fog climbs higher up the sky.
  glUniform1f(ku_.fogHeight, std::clamp(rv.fogDensity * 12.0f, 0.05f, 0.9f));
  // The full-screen triangle need not follow the meshes' winding. Culling stays off afterwards,
  // which drawItems allows for by setting it again on its first item.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::drawItems(const std::vector<Item>& items, bool transparent) {
  // Neighbours in the list often share a material and a shape; the driver revalidates on every
  // binding, even an unchanged one, so only changes are sent.
  int cull = -1, shading = -1, shape = -1;
  unsigned texture = 0;
  glActiveTexture(GL_TEXTURE0);
  for (const Item& item : items) {
    const MaterialRef& m = item.renderer->material();
    const Shader* s = shaderOf(*item.renderer);
    int wantCull = s && s->twoSided ? 0 : 1;
    // cull starts at -1, which matches neither choice, so the first item sets the state whatever
    // an earlier pass left behind.
    if (wantCull != cull) {
      if (wantCull) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
      cull = wantCull;
    }
    glUniformMatrix4fv(su_.model, 1, GL_FALSE, item.model.data());
    glUniformMatrix3fv(su_.normalMatrix, 1, GL_FALSE, item.normal);
    Vec2 scale = m ? m->mainTextureScale() : Vec2{1, 1};
    Vec2 offset = m ? m->mainTextureOffset() : Vec2{};
    glUniform4f(su_.texTransform, scale.x, scale.y, wrap(offset.x), wrap(offset.y));
    Color c = m ? m->color() : Color::white();
    // Solid surfaces write full alpha whatever their colour says; only the blended pass uses the
    // material's own.
    glUniform4f(su_.color, c.r, c.g, c.b, transparent ? c.a : 1.0f);
    Color e = m && m->hasEmission() ? m->emission() : Color::black();
    glUniform3f(su_.emission, e.r, e.g, e.b);
    // Heat wins over unlit when a shader has both.
    int wantShading = !s ? 0 : s->heat ? 2 : s->unlit ? 1 : 0;
    if (wantShading != shading) glUniform1i(su_.shading, shading = wantShading);
    unsigned wantTexture = textures_.get(m ? m->mainTexture() : nullptr);
    if (wantTexture != texture) glBindTexture(GL_TEXTURE_2D, texture = wantTexture);
    PrimitiveShape wantShape = item.renderer->shape();
    if (static_cast<int>(wantShape) != shape) {
      meshes_->bind(wantShape);
      shape = static_cast<int>(wantShape);
    }
    // Relies on the binding above, which is skipped when the previous item had the same shape;
    // nothing in this loop may bind another vertex array in between.
    meshes_->drawBound(wantShape);
  }
}

void SceneRenderer::draw(Engine& engine, int width, int height, ScreenGrade grade) {
  glViewport(0, 0, width, height);
  grade_ = grade;
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  // glClear leaves the depth buffer alone while depth writes are masked, so the mask must be open
  // before either clear below.
  glDepthMask(GL_TRUE);
  const Camera* camera = Camera::rendering(engine);
  // With no camera the picture is plain black, and neither sky nor grading is applied.
  if (!camera) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  Color bg = camera->backgroundColor();
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const Transform& ct = camera->transform();
  float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  // The quality level draws nearer: the far plane comes in, and what lies beyond it is left out
  // by the same test that leaves out what is behind the camera.
  const float farClip = std::min(camera->farClip(), engine.app().drawDistance());
  // The view is applied first, then the projection. This one matrix serves culling, surfaces and
  // sky alike, so all three agree on the shortened far plane.
  Mat4 viewProj = Mat4::perspective(camera->fieldOfView(), aspect, camera->nearClip(), farClip) *
                  Mat4::view(ct.position(), ct.rotation());
  collect(engine, *camera, viewProj);
  glEnable(GL_DEPTH_TEST);
  // Depth is cleared to the far value, and a strict less-than would reject a sky drawn at exactly
  // that depth.
  glDepthFunc(GL_LEQUAL);
  // Meshes are wound counter-clockwise about their outward normals in a left-handed world,
  // which puts their front faces clockwise on the screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  setFrameUniforms(engine, viewProj, ct.position());
  glDisable(GL_BLEND);
  drawItems(opaque_, false);
  // The sky lies on the far plane behind the solid surfaces, so it is shaded only where none
  // of them is; see-through surfaces then blend over both. A plain background needs it only
  // to be graded.
  bool graded = grade.gray > 0 || grade.vignette > 0;
  if (camera->clearMode() != CameraClear::SolidColor || graded) drawSky(engine, viewProj, *camera);
  if (!transparent_.empty()) {
    // drawSky may have switched programs, and drawItems writes its uniforms to the one in use.
    surface_->use();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so solid surfaces hide what is behind them, but see-through ones
    // leave no depth that could block each other.
    glDepthMask(GL_FALSE);
    drawItems(transparent_, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // Hands back a plain state, with culling, depth testing and blending off and no vertex array
  // bound.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace sniper::frontend
