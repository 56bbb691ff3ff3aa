/*
 * Runs the start screen in one of two ways, chosen by the stored consent value. A non-zero value
 * is passed on to the ads, and the splash is shown until the main menu loads; zero hides the
 * splash and brings up the unticked consent panel once its picture load has ended. The tick
 * buttons swap the two panels, and the OK button stores the consent and joins the same splash
 * wait. Picture loading runs in its own routines beside this flow, so the wait for the menu does
 * not depend on it.
 */
#include "menus/ads_consent_first_controller.h"

#include <exception>
#include <stdexcept>

#include "core/pref_keys.h"
#include "menus/game_id.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/picture/pictures.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"
#include "platform/ui/image.h"
#include "services/zorvane_ads.h"

namespace sniper {

using namespace platform;

namespace {

constexpr double kSplashSeconds = 6;
constexpr int kMainMenuIndex = 1;

void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

}  // namespace

void AdsConsentFirstController::onStart() {
  // Any non-zero value skips the consent screens, but only 1 counts as agreement: a stored 2 goes
  // on to the menu with consent passed on as false.
  if (engine().prefs().getInt(prefkeys::ConsentAd, 0) != 0) {
    applyAdConsent(engine(), engine().prefs().getInt(prefkeys::ConsentAd, 0) == 1);
    setActive(consentad_untickpanel, false);
    startRoutine(LoadPicture(Picture::Splash, UserSplash));
    startRoutine(WaitForMainMenu());
    return;
  }
  startRoutine(LoadPicture(Picture::Splash, UserSplash));
  // The splash picture is requested even though the splash is hidden here, so that it can be in
  // place when On_consentokbutton shows it.
  setActive(UserSplash, false);
  startRoutine(LoadPicture(Picture::Consent1, consentad_untickpanel));
  startRoutine(LoadPicture(Picture::Consent2, consenttad_tickpanel));
}

std::string AdsConsentFirstController::picturePath(const char* file) const {
  std::string id = engine().prefs().getString(prefkeys::GameId);
  if (!isPlainGameId(id)) return {};
  return id + "/" + file;
}

Routine AdsConsentFirstController::LoadPicture(Picture which, Ref<GameObject> target) {
  const char* file = which == Picture::Splash     ? "UserSplash.jpg"
                     : which == Picture::Consent1 ? "ConsentS1.jpg"
                                                  : "ConsentS2.jpg";
  std::string path = picturePath(file);
  if (path.empty()) {
    engine().log().warning("filenotfound the game identifier '" +
                           engine().prefs().getString(prefkeys::GameId) +
                           "' is not a plain name; the scene's images stay");
    // No load will end on this path, so the panel is brought up here; otherwise nothing would show
    // it and the player could not go on.
    if (which == Picture::Consent1) consentPictureDone();
    co_return;
  }
  Pictures& pictures = engine().module<Pictures>();
  std::string location = (pictures.folder() / path).string();
  if (which == Picture::Consent2) imagePath2 = location;
  else imagePath1 = location;

  PictureHandle load = pictures.load(path);
  const PictureLoad* state = load.get();  // kept alive by `load` for the whole routine
  co_await waitUntil([state] { return state->isDone(); });
  if (load->failed()) {
    engine().log().debug("filenotfound " + load->error());
  } else if (GameObject* o = target.get()) {
    if (auto* image = o->getComponent<Image>()) {
      image->setEnabled(true);
      // The scene's colour stands in for a missing picture; a picture shows untinted.
      image->setColor(Color::white());
      image->setSprite(load->texture());
    }
  }
  // The unticked screen comes up with its picture, or with the scene's image when the picture
  // cannot be read: a failed picture must not leave the player on an empty screen.
  if (which == Picture::Consent1) consentPictureDone();
}

// The choice is read again because the load takes time: a consent stored in the meantime must not
// put the panel over the splash.
void AdsConsentFirstController::consentPictureDone() {
  if (engine().prefs().getInt(prefkeys::ConsentAd, 0) == 0) setActive(consentad_untickpanel, true);
}

Routine AdsConsentFirstController::WaitForMainMenu() {
  setActive(UserSplash, true);
  setActive(consentad_untickpanel, false);
  setActive(consenttad_tickpanel, false);
  // The banner is optional: a missing facade is thrown into the same handler as a failing call,
  // which logs it, and the splash wait then runs as usual.
  try {
    ZorvaneAds* ads = ZorvaneAds::Instance();
    if (!ads) throw std::runtime_error("no ZorvaneAds in the scene");
    ads->ShowSmartBanner(0);
  } catch (const std::exception&) {
    engine().log().debug("Pre Splash Screen Fail ShowBigBannerTopLeft");
  }
  co_await waitSeconds(kSplashSeconds);
  engine().scenes().load(kMainMenuIndex);
}

void AdsConsentFirstController::On_tickbutton() {
  setActive(consenttad_tickpanel, true);
  setActive(consentad_untickpanel, false);
}

void AdsConsentFirstController::On_Untickbutton() {
  setActive(consenttad_tickpanel, false);
  setActive(consentad_untickpanel, true);
}

// Stores the consent before the wait begins, so the next start takes the branch without consent
// screens.
void AdsConsentFirstController::On_consentokbutton() {
  setActive(UserSplash, true);
  setActive(consentad_untickpanel, false);
  setActive(consenttad_tickpanel, false);
  engine().prefs().setInt(prefkeys::ConsentAd, 1);
  applyAdConsent(engine(), true);
  startRoutine(WaitForMainMenu());
}

// Zero means no choice is stored, so onStart asks again at the next start; the current screen is
// left alone.
void AdsConsentFirstController::On_withdraw() {
  engine().prefs().setInt(prefkeys::ConsentAd, 0);
  applyAdConsent(engine(), false);
}

// Makes the same record as On_consentokbutton, without touching the panels or starting the menu
// wait.
void AdsConsentFirstController::On_consentokMainbutton() {
  engine().prefs().setInt(prefkeys::ConsentAd, 1);
  applyAdConsent(engine(), true);
}

void registerAdsConsentComponents(Registry& reg) {
  reg.component<AdsConsentFirstController>("AdsConsentFirstController")
      .field("UserSplash", &AdsConsentFirstController::UserSplash)
      .field("consentad_untickpanel", &AdsConsentFirstController::consentad_untickpanel)
      .field("consenttad_tickpanel", &AdsConsentFirstController::consenttad_tickpanel)
      .op("On_tickbutton", &AdsConsentFirstController::On_tickbutton)
      .op("On_Untickbutton", &AdsConsentFirstController::On_Untickbutton)
      .op("On_consentokbutton", &AdsConsentFirstController::On_consentokbutton)
      .op("On_withdraw", &AdsConsentFirstController::On_withdraw)
      .op("On_consentokMainbutton", &AdsConsentFirstController::On_consentokMainbutton)
      .check([](const AdsConsentFirstController& c, CheckReport& r) {
        if (!c.UserSplash) r.problem("UserSplash", "must be set");
        if (!c.consentad_untickpanel) r.problem("consentad_untickpanel", "must be set");
        if (!c.consenttad_tickpanel) r.problem("consenttad_tickpanel", "must be set");
      });
}

}  // namespace sniper
