/*
 * Steps through the skins and puts the chosen pair of textures on the mesh. The index lives in the
 * preference store and not in the component, so Next and Prev read it, move it by one with
 * wrap-around, store it and then call apply. onCreate applies the stored choice, or 0 when there
 * is none.
 */
#include "core/texture_selection.h"

#include <string>

#include "core/pref_keys.h"
#include "levels/entry_check.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/renderer.h"
#include "platform/scene/registry.h"

namespace sniper {

void TextureSelection::onCreate() { apply(engine().prefs().getInt(prefkeys::SelectedTexture, 0)); }

void TextureSelection::Next() {
  int index = engine().prefs().getInt(prefkeys::SelectedTexture, 0) + 1;
  // Also past the end, so a stored index beyond the list comes back to the first skin.
  if (index >= static_cast<int>(Skins.size())) index = 0;
  // Stored before it is applied, so the choice is kept even if apply returns early.
  engine().prefs().setInt(prefkeys::SelectedTexture, index);
  apply(index);
}

void TextureSelection::Prev() {
  int index = engine().prefs().getInt(prefkeys::SelectedTexture, 0) - 1;
  // With three skins, stepping back from 0 gives -1 and wraps to 2.
  if (index < 0) index = static_cast<int>(Skins.size()) - 1;
  engine().prefs().setInt(prefkeys::SelectedTexture, index);
  apply(index);
}

// A stored index that no skin matches (another build's list, a damaged store) keeps the
// textures the mesh has, and says so.
void TextureSelection::apply(int index) {
  // Both lists are checked before either material changes, so a new skin is not left with the old
  // head.
  if (!hasEntry(*this, "Skins", Skins.size(), index) ||
      !hasEntry(*this, "Heads", Heads.size(), index))
    return;
  const auto& materials = Mesh->materials();
  // Both materials are tested up front for the same reason.
  if (materials.size() < 2 || !materials[0] || !materials[1]) {
    reportProblem(*this, "Mesh needs material 0 (skin) and material 1 (head)");
    return;
  }
  materials[0]->setMainTexture(Skins[static_cast<std::size_t>(index)]);
  materials[1]->setMainTexture(Heads[static_cast<std::size_t>(index)]);
}

void registerTextureSelectionComponents(platform::Registry& reg) {
  reg.component<TextureSelection>("TextureSelection")
      .field("Mesh", &TextureSelection::Mesh)
      .field("Skins", &TextureSelection::Skins)
      .field("Heads", &TextureSelection::Heads)
      .op("Next", &TextureSelection::Next)
      .op("Prev", &TextureSelection::Prev)
      .check([](const TextureSelection& t, platform::CheckReport& r) {
        // The else keeps an unset Mesh from being dereferenced for its material count.
        if (!t.Mesh) r.problem("Mesh", "must be set");
        else if (t.Mesh->materials().size() < 2)
          r.problem("Mesh", "needs material 0 (skin) and material 1 (head)");
        if (t.Skins.size() != t.Heads.size())
          r.problem("Heads",
                    "must have as many entries as Skins (" + std::to_string(t.Skins.size()) + ")");
        if (t.Skins.empty()) r.problem("Skins", "needs at least one skin");
      });
}

}  // namespace sniper
