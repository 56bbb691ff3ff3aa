/*
 * Opens the address set in the scene and, when the opener refuses it, logs a warning with the
 * object's name so the button can be found.
 */
#include "menus/link_button.h"

#include "platform/app/url_opener.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

void LinkButton::Open() {
  if (!engine().app().openUrl(url))
    engine().log().warning("LinkButton on '" + gameObject().name() + "': link not opened");
}

void registerLinkButtonComponents(platform::Registry& reg) {
  reg.component<LinkButton>("LinkButton")
      .field("url", &LinkButton::url)
      .op("Open", &LinkButton::Open)
      .check([](const LinkButton& b, platform::CheckReport& r) {
        // Filled in by isSafeUrl, so the report can say why the address was refused.
        std::string why;
        if (!platform::isSafeUrl(b.url, &why))
          r.problem("url", "is not an http or https link: " + why);
      });
}

}  // namespace sniper
