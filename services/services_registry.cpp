/*
 * Passes one registry through the push message, ad and frame rate registrations, so that a caller
 * needs a single call.
 */
#include "services/services_registry.h"

#include "services/ad_placements.h"
#include "services/fps_reader.h"
#include "services/messaging_initial.h"
#include "services/zorvane_ads.h"

namespace sniper {

void registerServicesComponents(platform::Registry& reg) {
  registerMessagingInitialComponents(reg);
  registerZorvaneAdsComponents(reg);
  registerAdPlacementComponents(reg);
  registerFpsReaderComponents(reg);
}

}  // namespace sniper
