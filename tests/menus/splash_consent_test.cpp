// The start scene's controller: the consent flow, the main-menu wait, the game identifier as a
// folder name, pictures that cannot be read, and the consent reaching the ad provider.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/product.h"
#include "core/pref_keys.h"
#include "menus/ads_consent_first_controller.h"
#include "menus/game_id.h"
#include "platform/app/data_dirs.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/picture/pictures.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/image.h"
#include "services/ad_service.h"
#include "services/zorvane_ads.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"

namespace sniper {
namespace {

namespace fs = std::filesystem;
using platform::GameObject;
using ::testing::Contains;
using ::testing::HasSubstr;

// Runs the splash controller in a start scene built by hand, with a one-object menu behind it, and
// steps time to see when the menu takes over. A stored consent of 1 leads straight to the splash
// and its six-second wait; otherwise the consent panels come first and the wait begins once the
// player confirms. The fixture puts three real pictures under good_id, and the identifier given to
// start decides whether they are found. Results are read from the panels, the store, the ad
// provider and the log.
constexpr double kFrame = 1.0 / 60.0;

class SplashTest : public ::testing::Test {
 protected:
  SplashTest() : engine(testsupport::optionsFor(data.path())) {
    engine.log().startCapture();
    fs::create_directories(pictures.path() / "good_id");
    // Copies of the shipped pictures are used so that they can really be decoded.
    for (const char* f : {"UserSplash.jpg", "ConsentS1.jpg", "ConsentS2.jpg"})
      fs::copy_file(platform::resolveAssetsDir(sniper::kProduct) / "zorvane_sniper" / f,
                    pictures.path() / "good_id" / f);
    engine.module<platform::Pictures>().setFolder(pictures.path());
  }

  // The start scene at index 0 and a stand-in main menu at index 1.
  void start(const std::string& id, bool ads = true) {
    // Kept in members because the scene builder runs later, inside loadNow, and reads them there.
    // Each call can thus change the identifier without registering the scenes again.
    gameId = id;
    withAds = ads;
    // A test may call start several times; adding the scenes again would give the same names
    // further indices.
    if (engine.scenes().count() == 0) addScenes();
    ASSERT_TRUE(engine.scenes().loadNow(0));
  }
  void addScenes() {
    engine.scenes().add("start", [this](platform::Engine& e, std::string&) {
      // Without this object the controller's banner call fails, which is how a test brings about
      // that failure.
      if (withAds) e.createObject("Ads").addComponent<ZorvaneAds>();
      e.createObject("Game Id").addComponent<GameId>().gameid = gameId;
      // The panels start with a colour but no sprite, so hasPicture turns true only when a file
      // has been loaded into one.
      auto panel = [&](const char* name, bool active) {
        GameObject& o = e.createObject(name);
        o.addComponent<platform::Image>().setColor(platform::Color{0.1f, 0.2f, 0.3f, 1});
        o.setActive(active);
        return &o;
      };
      splash = panel("UserSplash", true);
      untick = panel("Untick", false);
      tick = panel("Tick", false);
      controller = &e.createObject("Start").addComponent<AdsConsentFirstController>();
      controller->UserSplash = splash;
      controller->consentad_untickpanel = untick;
      controller->consenttad_tickpanel = tick;
      return true;
    });
    engine.scenes().add("menu", [](platform::Engine& e, std::string&) {
      e.createObject("Menu Root");
      return true;
    });
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.step(kFrame);
  }
  bool hasPicture(GameObject* o) { return o->getComponent<platform::Image>()->sprite() != nullptr; }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const auto& l : engine.log().captured()) out.push_back(l.text);
    return out;
  }

  // The folders come before the engine, whose options need data.path(), and they outlast it when
  // the fixture is destroyed.
  testsupport::TempFolder data{"sniper-splash"};
  testsupport::TempFolder pictures{"sniper-splash-pictures"};
  platform::Engine engine;
  std::string gameId;
  bool withAds = true;
  // Set anew on each load of the start scene and owned by it, so the tests use them only until the
  // menu replaces that scene.
  AdsConsentFirstController* controller = nullptr;
  GameObject *splash = nullptr, *untick = nullptr, *tick = nullptr;
};

TEST_F(SplashTest, AnAgreedPlayerSeesOnlyTheSplashAndTheMenuSixSecondsLater) {
  engine.prefs().setInt(prefkeys::ConsentAd, 1);
  start("good_id");
  run(0.1);
  EXPECT_TRUE(splash->activeSelf());
  EXPECT_TRUE(hasPicture(splash));
  EXPECT_FALSE(untick->activeSelf());
  EXPECT_FALSE(tick->activeSelf());
  EXPECT_THAT(lines(), Contains("Ads: banner for placement 0 (consent 1)"));
  // 6 frames have run already, and these 348 make 354, just under the 360 of six seconds. The next
  // 12 pass it.
  run(5.8);
  EXPECT_EQ(engine.scenes().activeName(), "start");
  run(0.2);
  EXPECT_EQ(engine.scenes().activeName(), "menu");
}

TEST_F(SplashTest, FirstLaunchAsksForConsentAndStoresItBeforeTheWait) {
  start("good_id");
  run(0.1);
  EXPECT_FALSE(splash->activeSelf());
  EXPECT_TRUE(untick->activeSelf());
  EXPECT_TRUE(hasPicture(untick));
  EXPECT_TRUE(hasPicture(tick));
  EXPECT_EQ(controller->imagePath1, (pictures.path() / "good_id/ConsentS1.jpg").string());
  EXPECT_EQ(controller->imagePath2, (pictures.path() / "good_id/ConsentS2.jpg").string());

  controller->On_tickbutton();
  EXPECT_TRUE(tick->activeSelf());
  EXPECT_FALSE(untick->activeSelf());
  controller->On_Untickbutton();
  controller->On_tickbutton();
  // Five times the normal wait, to show that moving between the two panels does not start it.
  run(30);
  EXPECT_EQ(engine.scenes().activeName(), "start") << "no wait before the player confirms";

  controller->On_consentokbutton();
  EXPECT_EQ(engine.prefs().getInt(prefkeys::ConsentAd), 1);
  EXPECT_TRUE(engine.module<AdService>().provider().consent()) << "the provider hears at once";
  EXPECT_TRUE(splash->activeSelf());
  EXPECT_FALSE(tick->activeSelf());
  // The wait counts from the confirmation, not from the launch: 366 frames after it, the menu is
  // up.
  run(6.1);
  EXPECT_EQ(engine.scenes().activeName(), "menu");
}

TEST_F(SplashTest, WithdrawingBringsTheConsentScreenBackAndTellsTheProvider) {
  engine.prefs().setInt(prefkeys::ConsentAd, 1);
  start("good_id");
  run(0.1);
  // Withdrawing must reach both the store and the provider in the same call, since no frame is
  // stepped before the checks.
  controller->On_withdraw();
  EXPECT_EQ(engine.prefs().getInt(prefkeys::ConsentAd), 0);
  EXPECT_FALSE(engine.module<AdService>().provider().consent());
  // The consent screen's other OK handler has to store and pass on the choice just as
  // On_consentokbutton does.
  controller->On_consentokMainbutton();
  EXPECT_EQ(engine.prefs().getInt(prefkeys::ConsentAd), 1);
  EXPECT_TRUE(engine.module<AdService>().provider().consent());
}

// Names that would leave the picture folder, or are not one plain name, read nothing at all:
// the screens keep the scene's images, the consent screen still comes up.
TEST_F(SplashTest, AGameIdThatIsNotAPlainNameReadsNoFileAndKeepsTheScreens) {
  for (const char* id : {"", "..", "../good_id", "good_id/..", "/etc", "a b", "good.id", "-x",
                         "good_id\n", "%2e%2e", "file:///good_id"}) {
    SCOPED_TRACE(id);
    start(id);  // a fresh start scene each round
    // Cleared after the load but before any frame, so the message checked below comes from this
    // round's identifier.
    engine.log().clearCapture();
    run(0.1);
    // Nothing may even be queued for reading, which is stricter than a read that fails.
    EXPECT_EQ(engine.module<platform::Pictures>().pending(), 0u);
    EXPECT_TRUE(controller->imagePath1.empty());
    EXPECT_TRUE(untick->activeSelf()) << "the consent screen with its scene image";
    EXPECT_FALSE(hasPicture(untick));
    EXPECT_THAT(lines(), Contains(HasSubstr("is not a plain name")));
  }
  // Underscores and inner hyphens are allowed, though a leading hyphen is refused above. A name of
  // 65 characters is too long even if each one is allowed.
  EXPECT_TRUE(isPlainGameId("Sniper_QV-38"));
  EXPECT_FALSE(isPlainGameId(std::string(65, 'a')));
}

TEST_F(SplashTest, AMissingPictureLeavesTheSceneImageAndTheFlowGoesOn) {
  // This is a plain name, so it passes the check and the pictures are looked for; the folder just
  // does not exist.
  start("other_id");
  run(0.1);
  EXPECT_TRUE(untick->activeSelf()) << "not an empty screen";
  EXPECT_FALSE(hasPicture(untick));
  EXPECT_THAT(lines(), Contains(HasSubstr("filenotfound ")));
  controller->On_tickbutton();
  controller->On_consentokbutton();
  run(6.1);
  EXPECT_EQ(engine.scenes().activeName(), "menu");
}

TEST_F(SplashTest, AFailingBannerIsLoggedAndTheMenuStillLoads) {
  engine.prefs().setInt(prefkeys::ConsentAd, 1);
  // The menu must still arrive after the usual six seconds, so the failed banner call may not stop
  // the wait.
  start("good_id", /*withAds=*/false);
  run(6.1);
  EXPECT_THAT(lines(), Contains("Pre Splash Screen Fail ShowBigBannerTopLeft"));
  EXPECT_EQ(engine.scenes().activeName(), "menu");
}

}  // namespace
}  // namespace sniper
