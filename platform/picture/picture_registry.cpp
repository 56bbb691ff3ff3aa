/*
 * Teaches the scene registry to turn a texture name into a texture and back. A name is looked up
 * in the library first; failing that, a picture path is read and decoded on the calling thread,
 * without the worker of Pictures, and added to the library.
 */
#include "platform/picture/picture_registry.h"

#include <string>

#include "platform/app/safe_path.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/picture/pictures.h"
#include "platform/render/textures.h"
#include "platform/scene/registry.h"

namespace platform {

namespace {

// The match is case-sensitive: "a.png" passes, "a.PNG" does not.
bool looksLikePictureFile(const std::string& name) {
  for (const char* ext : {".png", ".jpg", ".jpeg"})
    if (name.ends_with(ext)) return true;
  return false;
}

bool resolveTexture(Engine& e, const std::string& name, TextureRef& out) {
  Textures& library = e.module<Textures>();
  if ((out = library.find(name))) return true;
  // Returns without logging, unlike the failures below, which log their reason.
  if (!looksLikePictureFile(name)) return false;
  // Scene files name pictures under the assets folder only, never elsewhere on the machine.
  if (!isPlainRelativePath(name)) {
    e.log().error("texture '" + name + "' is not a plain path inside the assets folder");
    return false;
  }
  Pictures& pictures = e.module<Pictures>();
  DecodedPicture d = readPicture(pictures.folder() / name, pictures.limits(), name);
  if (!d.error.empty()) {
    e.log().error(d.error);
    return false;
  }
  // The texture takes the path as its name, so the second callback below writes back the same text
  // that was read.
  out = std::make_shared<Texture>(name, d.width, d.height, std::move(d.pixels));
  library.add(out);
  return true;
}

}  // namespace

void registerPictureAssets(Registry& reg) {
  reg.asset<TextureRef>(
      "texture",
      [](Engine& e, std::string_view name, TextureRef& out) {
        return resolveTexture(e, std::string(name), out);
      },
      [](const TextureRef& t) { return t ? t->name() : std::string(); });
}

}  // namespace platform
