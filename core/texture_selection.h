// Chooses the player character's skin: material 0 of the mesh takes the chosen entry of Skins,
// material 1 the same entry of Heads. The choice is kept under "SelectedTexture".
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/render/texture.h"

namespace platform {
class Registry;
class SkinnedMeshRenderer;
}  // namespace platform

namespace sniper {

class TextureSelection final : public platform::Component {
 public:
  platform::Ref<platform::SkinnedMeshRenderer> Mesh;
  // Of equal length: entry i of each belongs to skin i.
  std::vector<platform::TextureRef> Skins;
  std::vector<platform::TextureRef> Heads;

  void Next();
  void Prev();

 protected:
  void onCreate() override;

 private:
  void apply(int index);
};

void registerTextureSelectionComponents(platform::Registry& reg);

}  // namespace sniper
