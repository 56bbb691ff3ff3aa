/*
 * Two operations switch three objects between opposite states: opening shows the view and its
 * close button and hides the button that opens it, and closing reverses each of these.
 */
#include "menus/privacypolicy.h"

#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

void privacypolicy::OnPrivacyButtonClicked() {
  scrollview->setActive(true);
  crossbt->setActive(true);
  privacyButton->setActive(false);
}

void privacypolicy::OnExitButtonClicked() {
  scrollview->setActive(false);
  crossbt->setActive(false);
  privacyButton->setActive(true);
}

void registerPrivacyPolicyComponents(platform::Registry& reg) {
  using P = privacypolicy;
  reg.component<P>("privacypolicy")
      .field("scrollview", &P::scrollview)
      .field("crossbt", &P::crossbt)
      .field("privacyButton", &P::privacyButton)
      .op("OnPrivacyButtonClicked", &P::OnPrivacyButtonClicked)
      .op("OnExitButtonClicked", &P::OnExitButtonClicked)
      .check([](const P& p, platform::CheckReport& r) {
        // Both operations use the three references without testing them, so a scene has to set
        // every one.
        if (!p.scrollview) r.problem("scrollview", "must be set");
        if (!p.crossbt) r.problem("crossbt", "must be set");
        if (!p.privacyButton) r.problem("privacyButton", "must be set");
      });
}

}  // namespace sniper
