/*
 * Keeps a label in step with the stored advertising consent: the text is chosen from the
 * preferences on each enable and after each toggle, so no copy of the choice is held here.
 */
#include "menus/consent_setting.h"

#include "core/pref_keys.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"
#include "services/zorvane_ads.h"

namespace sniper {

void ConsentSetting::onEnable() { Refresh(); }

void ConsentSetting::Refresh() {
  bool agreed = engine().prefs().getInt(prefkeys::ConsentAd, 0) == 1;
  if (platform::Text* t = label.get()) t->setText(agreed ? agreedText : declinedText);
}

void ConsentSetting::Toggle() {
  // Only a stored 1 counts as agreed, so 0, a missing entry or another number such as 2 toggles to
  // 1.
  bool agreed = engine().prefs().getInt(prefkeys::ConsentAd, 0) != 1;
  engine().prefs().setInt(prefkeys::ConsentAd, agreed ? 1 : 0);
  applyAdConsent(engine(), agreed);
  Refresh();
}

void registerConsentSettingComponents(platform::Registry& reg) {
  reg.component<ConsentSetting>("ConsentSetting")
      .field("label", &ConsentSetting::label)
      .field("agreedText", &ConsentSetting::agreedText)
      .field("declinedText", &ConsentSetting::declinedText)
      .op("Toggle", &ConsentSetting::Toggle)
      .op("Refresh", &ConsentSetting::Refresh);
}

}  // namespace sniper
