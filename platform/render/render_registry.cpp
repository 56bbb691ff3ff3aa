/*
 * Ties the render types to the scene format through the registry: member pointers for records and
 * components, number tables for enumerations, and pairs of functions that turn asset names into
 * handles and back. The two settings blocks have such a pair too, one applying a record to the
 * engine and one building it from the current state. Applying materials changes the shared library
 * directly, while applying render values only stages them in RenderSettings until the scene is
 * loaded.
 */
#include "platform/render/render_registry.h"

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/image_effects.h"
#include "platform/render/light.h"
#include "platform/render/materials.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"
#include "platform/render/textures.h"
#include "platform/scene/registry.h"

namespace platform {

namespace {

// One entry of a scene's "materials" settings: the look of a library material. Renderers name
// materials before the settings are applied, so a name resolves to the library's handle at
// once (made white when new) and the entry fills it in afterwards. An entry starts as a new
// Material looks, so the defaults a file may leave out are Material's own.
struct MaterialDef {
  // Serves both directions: the default argument supplies a new material's look, and the settings
  // reader passes a live material to copy its look into an entry.
  explicit MaterialDef(const Material& m = Material{})
      : name(m.name()),
        color(m.color()),
        mainTexture(m.mainTexture()),
        mainTextureOffset(m.mainTextureOffset()),
        mainTextureScale(m.mainTextureScale()),
        shader(m.shader()),
        emissive(m.hasEmission()),
        emission(m.emission()) {}

  std::string name;
  Color color;
  TextureRef mainTexture;
  Vec2 mainTextureOffset;
  Vec2 mainTextureScale;
  ShaderRef shader;
  // Kept apart from the colour, because a material that has stopped glowing still holds its last
  // emission colour.
  bool emissive;
  Color emission;
};

// Wraps the list in a struct so that it can be registered as a record and used as the value of one
// settings block.
struct MaterialDefs {
  std::vector<MaterialDef> list;
};

// Gives each asset type two functions, name to handle and handle to name. An empty handle becomes
// an empty name, so a missing material or shader can still be written out.
void registerAssets(Registry& reg) {
  reg.asset<MaterialRef>(
      "material",
      [](Engine& e, std::string_view name, MaterialRef& out) {
        // This lookup cannot fail: an unknown name makes a material, so the order in which
        // renderers and settings mention it does not matter.
        out = e.module<Materials>().getOrCreate(name);
        return true;
      },
      [](const MaterialRef& m) { return m ? m->name() : std::string(); });
  reg.asset<ShaderRef>(
      "shader",
      [](Engine& e, std::string_view name, ShaderRef& out) {
        // Unlike materials, shaders are not made on demand. An unknown name leaves the handle
        // null, logs a warning in find and returns false.
        out = e.module<Shaders>().find(name);
        return out != nullptr;
      },
      [](const ShaderRef& s) { return s ? s->name : std::string(); });
}

void registerMaterials(Registry& reg) {
  reg.record<MaterialDef>("Material")
      .field("name", &MaterialDef::name)
      .field("color", &MaterialDef::color)
      .field("mainTexture", &MaterialDef::mainTexture)
      .field("mainTextureOffset", &MaterialDef::mainTextureOffset)
      .field("mainTextureScale", &MaterialDef::mainTextureScale)
      .field("shader", &MaterialDef::shader)
      .field("emissive", &MaterialDef::emissive)
      .field("emission", &MaterialDef::emission);
  reg.record<MaterialDefs>("Materials").field("list", &MaterialDefs::list);
  reg.settings<MaterialDefs>(
      "materials",
      [](Engine& e, const MaterialDefs& defs) {
        // Entries apply in list order, so when two share a name the later one decides every
        // property.
        for (const MaterialDef& d : defs.list) {
          // The existing object is filled in, not replaced, so renderers that already hold this
          // handle take on the new look.
          MaterialRef m = e.module<Materials>().getOrCreate(d.name);
          m->setColor(d.color);
          m->setMainTexture(d.mainTexture);
          m->setMainTextureOffset(d.mainTextureOffset);
          m->setMainTextureScale(d.mainTextureScale);
          // A left-out shader is set to the standard one explicitly, which also undoes a switch
          // made to this material in an earlier scene.
          m->setShader(d.shader ? d.shader : e.module<Shaders>().standard());
          // setEmission raises the glow flag as well as storing the colour, so it must not be
          // called for an entry that does not glow; that entry's colour is dropped.
          if (d.emissive) m->setEmission(d.emission);
          else m->clearEmission();
        }
      },
      [](Engine& e) {
        MaterialDefs defs;
        // The library map is ordered by name, so the entries come out in name order whatever order
        // they were added in.
        for (const auto& entry : e.module<Materials>().all()) defs.list.emplace_back(*entry.second);
        return defs;
      },
      SettingsBase::Defaults);
}

void registerRenderValues(Registry& reg) {
  // The numbers equal the enumerators' own values, so reordering FogMode means changing this table
  // too.
  reg.enumeration<FogMode>("FogMode",
                           {{"Linear", 0}, {"Exponential", 1}, {"ExponentialSquared", 2}});
  reg.record<RenderValues>("RenderValues")
      .field("fog", &RenderValues::fog)
      .field("fogColor", &RenderValues::fogColor)
      .field("fogMode", &RenderValues::fogMode)
      .field("fogDensity", &RenderValues::fogDensity)
      .field("fogStartDistance", &RenderValues::fogStartDistance)
      .field("fogEndDistance", &RenderValues::fogEndDistance)
      .field("ambientLight", &RenderValues::ambientLight)
      .field("sunDirection", &RenderValues::sunDirection)
      .field("sunColor", &RenderValues::sunColor)
      .field("sunIntensity", &RenderValues::sunIntensity)
      .field("skybox", &RenderValues::skybox)
      .field("skyTopColor", &RenderValues::skyTopColor)
      .field("skyHorizonColor", &RenderValues::skyHorizonColor);
  // The two functions touch different state: applying fills the staged values, reading returns
  // those in force. A read between applying and sceneLoaded therefore still gives the previous
  // settings.
  reg.settings<RenderValues>(
      "render",
      [](Engine& e, const RenderValues& v) { e.module<RenderSettings>().stageSceneValues(v); },
      [](Engine& e) { return e.module<RenderSettings>().values(); });
}

}  // namespace

void registerRenderComponents(Registry& reg) {
  registerAssets(reg);
  registerMaterials(reg);
  registerRenderValues(reg);
  reg.enumeration<PrimitiveShape>("PrimitiveShape", {{"Box", 0},
                                                     {"Sphere", 1},
                                                     {"Capsule", 2},
                                                     {"Cylinder", 3},
                                                     {"Cone", 4},
                                                     {"Plane", 5},
                                                     {"Quad", 6}});
  // The shared fields are listed once on the base, and both renderer components below take them
  // over with inherit.
  reg.base<Renderer>("Renderer")
      .field("shape", &Renderer::shape_)
      .field("materials", &Renderer::materials_)
      .field("castShadows", &Renderer::castShadows_);
  reg.component<MeshRenderer>("MeshRenderer").inherit<Renderer>();
  reg.component<SkinnedMeshRenderer>("SkinnedMeshRenderer").inherit<Renderer>();

  reg.enumeration<CameraClear>("CameraClear", {{"Skybox", 0}, {"SolidColor", 1}, {"DepthOnly", 2}});
  reg.component<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView_)
      .field("nearClip", &Camera::near_)
      .field("farClip", &Camera::far_)
      .field("depth", &Camera::depth_)
      .field("clearMode", &Camera::clear_)
      .field("backgroundColor", &Camera::background_)
      .check([](const Camera& c, CheckReport& r) {
        // The member is bound directly, so setFieldOfView's clamp plays no part here and the range
        // is checked instead. The condition is written as a negated "in range" test so that NaN,
        // which fails each comparison, is reported too.
        if (!(c.fieldOfView_ >= 1 && c.fieldOfView_ <= 179))
          r.problem("fieldOfView", "must be 1 to 179 degrees");
        // Equal distances are refused as well: near 5 with far 5 is a problem, near 0.3 with far
        // 1000 passes.
        if (!(c.near_ > 0 && c.far_ > c.near_))
          r.problem("farClip", "clip planes must satisfy 0 < nearClip < farClip");
      });
  reg.component<BlurEffect>("BlurEffect")
      .field("strength", &BlurEffect::strength_)
      .field("iterations", &BlurEffect::iterations_);
  reg.component<GrayscaleEffect>("GrayscaleEffect")
      .field("amount", &GrayscaleEffect::amount_)
      .field("tint", &GrayscaleEffect::tint_);
  reg.component<VignetteEffect>("VignetteEffect")
      .field("intensity", &VignetteEffect::intensity_)
      .field("chromaticAberration", &VignetteEffect::aberration_);
  reg.enumeration<LightType>("LightType", {{"Directional", 0}, {"Point", 1}});
  reg.component<Light>("Light")
      .field("type", &Light::type_)
      .field("color", &Light::color_)
      .field("intensity", &Light::intensity_)
      .field("range", &Light::range_);
}

}  // namespace platform
