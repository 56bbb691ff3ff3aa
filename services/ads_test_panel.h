// The developer panel for adverts, reachable only with the command-line flag: the test provider
// draws what is asked, and a small panel at the top right asks the scene's facade for a banner,
// an interstitial or to hide the banner. It lives for the whole run.
#pragma once

namespace platform {
class Engine;
}

namespace sniper {

// Installs the test provider and adds the panel (kept across scene loads).
void addAdsTestPanel(platform::Engine& engine);

}  // namespace sniper
