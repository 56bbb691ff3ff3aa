// The ads facade and its placements: what reaches the provider and in which order, the consent
// flag, the missing facade, the icon refresh, the test provider's panels and the link buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/ui/button.h"
#include "services/ad_placements.h"
#include "services/ad_service.h"
#include "services/ads_test_panel.h"
#include "services/test_ad_provider.h"
#include "services/zorvane_ads.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"

namespace sniper {
namespace {

using platform::GameObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr double kFrame = 1.0 / 60.0;

// Every request the facade hands over, as "kind placement".
class RecordingProvider : public AdProvider {
 public:
  // The list belongs to the test and is held by reference, so it stays readable whatever becomes
  // of the provider.
  RecordingProvider(platform::Engine& e, std::vector<std::string>& calls)
      : AdProvider(e), calls_(calls) {}
  void initialize(bool consent) override {
    // The base class is called as well, so it learns of the consent as it would without the
    // recording. The show and hide requests below are only recorded.
    AdProvider::initialize(consent);
    calls_.push_back(std::string("init ") + (consent ? "1" : "0"));
  }
  void setConsent(bool consent) override {
    AdProvider::setConsent(consent);
    calls_.push_back(std::string("consent ") + (consent ? "1" : "0"));
  }
  void showBanner(int p) override { calls_.push_back("banner " + std::to_string(p)); }
  void hideBanner() override { calls_.push_back("hide"); }
  void showInterstitial(int p) override { calls_.push_back("interstitial " + std::to_string(p)); }
  void showIcon(GameObject&, int p) override { calls_.push_back("icon " + std::to_string(p)); }
  void hideIcon(GameObject&, int p) override { calls_.push_back("hideicon " + std::to_string(p)); }
  std::string rateUsUrl() const override { return rateUrl; }
  std::string moreAppsUrl() const override { return moreUrl; }
  std::string rateUrl = "https://example.org/rate";
  std::string moreUrl = "https://example.org/more";

 private:
  std::vector<std::string>& calls_;
};

class AdsTest : public ::testing::Test {
 protected:
  // The data folder is declared before the engine, so it exists when the engine's options are made
  // from it and is removed only after the engine is gone.
  AdsTest() : engine(testsupport::optionsFor(data.path())) {
    // The flag is static and would carry over from an earlier test, where a showing may already
    // have set it.
    BackToMainMenuAd::isBack = false;
    engine.log().startCapture();
    auto p = std::make_unique<RecordingProvider>(engine, calls);
    // Ownership moves to the ad service. This plain pointer is for changing the addresses later,
    // and counts only while this provider is the installed one.
    provider = p.get();
    engine.module<AdService>().setProvider(std::move(p));
  }
  // The frame lets the facade start, which sends its own requests. They are cleared, so a test
  // sees only what it causes itself.
  ZorvaneAds& addFacade() {
    auto& ads = engine.createObject("Ads").addComponent<ZorvaneAds>();
    engine.step(kFrame);
    calls.clear();
    return ads;
  }
  template <class T>
  T& placement(const char* name = "Panel") {
    GameObject& o = engine.createObject(name);
    // The object is made inactive before the component is added, so the test can set the
    // placement's fields first and start the showing with setActive(true).
    o.setActive(false);
    return o.addComponent<T>();
  }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const auto& l : engine.log().captured()) out.push_back(l.text);
    return out;
  }

  testsupport::TempFolder data{"sniper-ads"};
  platform::Engine engine;
  std::vector<std::string> calls;
  RecordingProvider* provider = nullptr;
};

TEST_F(AdsTest, TheProviderHearsConsentOnlyWhenThePlayerAndTheSceneAgree) {
  // The expected request at the start is atInit, with 1 only when both flags are true.
  struct Case {
    bool sceneConsent;
    bool player;
    const char* atInit;
  };
  for (Case c : {Case{true, false, "init 0"}, Case{true, true, "init 1"},
                 Case{false, true, "init 0"}, Case{false, false, "init 0"}}) {
    engine.module<AdService>().setPlayerConsent(c.player);
    // Cleared after the player's choice is set, so the list begins with what the new facade sends.
    calls.clear();
    GameObject& o = engine.createObject("Ads");
    o.addComponent<ZorvaneAds>().userConsent = c.sceneConsent;
    engine.step(kFrame);
    // The player's choice is then reversed. With scene true and player false, the start sends
    // "init 0" and the change sends "consent 1"; with the scene against it, both stay 0.
    applyAdConsent(engine, !c.player);
    EXPECT_THAT(calls, ElementsAre(c.atInit, "hide",
                                   c.sceneConsent && !c.player ? "consent 1" : "consent 0"))
        << c.sceneConsent << " " << c.player;
    // The facade has to be gone before the next round, because a second one would remove itself.
    engine.destroy(o);
    engine.step(kFrame);
  }
}

TEST_F(AdsTest, TheDefaultProviderLogsEachRequestWithItsPlacementAndTheConsent) {
  engine.module<AdService>().setProvider(std::make_unique<AdProvider>(engine));
  // The consent is given before the facade starts, so the lines below carry consent 1 until it is
  // withdrawn.
  engine.module<AdService>().setPlayerConsent(true);
  ZorvaneAds& ads = addFacade();
  engine.log().clearCapture();
  ads.ShowSmartBanner(3);
  ads.ShowInterstitial(4);
  applyAdConsent(engine, false);
  ads.ShowInterstitial(5);
  // Showing a banner first hides the old one, which is why a hide line comes before the facade's
  // own line. After the change the same request is still made, but with consent 0.
  EXPECT_THAT(lines(),
              ElementsAre("Ads: hide banner (consent 1)", "ZorvaneAds.ShowSmartBanner",
                          "Ads: banner for placement 3 (consent 1)", "ZorvaneAds.ShowInterstitial",
                          "Ads: interstitial for placement 4 (consent 1)",
                          "Ads: consent changed (consent 0)", "ZorvaneAds.ShowInterstitial",
                          "Ads: interstitial for placement 5 (consent 0)"));
}

TEST_F(AdsTest, PlacementsAskInTheirOrder) {
  addFacade();
  auto& back = placement<BackToMainMenuAd>();
  back.sceneIndex = 2;
  // The first showing gives a hide and a banner. Going inactive asks for nothing, and the second
  // showing puts an interstitial before its hide and banner.
  back.gameObject().setActive(true);
  back.gameObject().setActive(false);
  back.gameObject().setActive(true);
  EXPECT_THAT(calls, ElementsAre("hide", "banner 2", "interstitial 2", "hide", "banner 2"))
      << "the first arrival of a run gets only a banner";

  calls.clear();
  auto& panel = placement<PanelAds>();
  panel.PanelAdsIndex = 5;
  panel.SmartBannerIndex = 6;
  panel.gameObject().setActive(true);
  panel.gameObject().setActive(false);
  // Opening uses the panel's own index, 5, for the banner and the interstitial. Closing replaces
  // the banner with placement 6.
  EXPECT_THAT(calls, ElementsAre("hide", "banner 5", "interstitial 5", "hide", "banner 6"));

  calls.clear();
  auto& privacy = placement<PrivacyPolicyAd>();
  // No index was set, so the placement hides the banner, writes a reminder to the log and asks for
  // nothing more.
  privacy.gameObject().setActive(true);
  EXPECT_THAT(calls, ElementsAre("hide"));
  EXPECT_THAT(lines(), testing::Contains("Add Scene Index in PrivacyPolicyAd"));

  calls.clear();
  auto& loading = placement<LoadingAd>();
  loading.sceneIndex = 9;
  loading.gameObject().setActive(true);
  engine.destroy(loading.gameObject());
  engine.step(kFrame);
  // The last two hides come from destroying the placement while it is active. Hiding twice is
  // accepted here, so a provider must cope with a hide when no banner is left.
  EXPECT_THAT(calls, ElementsAre("hide", "banner 9", "hide", "hide"));
}

TEST_F(AdsTest, WithoutAFacadeEveryPlacementSkipsWithOneLine) {
  // Each showing is kept as a function, so the log can be cleared just before it runs and the line
  // found belongs to that placement alone.
  std::vector<std::function<void()>> shows = {
      [&] { placement<BackToMainMenuAd>("A").gameObject().setActive(true); },
      [&] { placement<SelectionSceneAds>("B").gameObject().setActive(true); },
      [&] { placement<LoadingAd>("C").gameObject().setActive(true); },
      [&] { placement<ShowSmartBanner>("D").gameObject().setActive(true); },
      [&] { placement<ZorvaneNativeAd>("E").gameObject().setActive(true); },
      [&] { placement<ZorvaneIconAd>("F").gameObject().setActive(true); },
  };
  for (auto& show : shows) {
    engine.log().clearCapture();
    show();
    auto got = lines();
    // An assertion and not an expectation, because the next line reads the first element.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_THAT(got[0], HasSubstr("no ZorvaneAds in the scene"));
  }
  EXPECT_TRUE(calls.empty());
  // If a skipped showing set the flag, the first real one would wrongly ask for an interstitial.
  EXPECT_FALSE(BackToMainMenuAd::isBack) << "a skipped showing is not the first arrival";
}

TEST_F(AdsTest, AnIconHiddenDuringTheRefreshGapStaysHiddenAndTheRefreshStops) {
  addFacade();
  auto& icon = placement<ZorvaneIconAd>("Icon");
  icon.sceneIndex = 1;
  icon.gameObject().setActive(true);
  // These are 495 frames, or 8.25 seconds. The icon has been taken down for its refresh at 8
  // seconds and would return at 8.5.
  for (int i = 0; i < 8 * 60 + 15; ++i) engine.step(kFrame);  // inside the 0.5 s gap
  EXPECT_THAT(calls, ElementsAre("icon 1", "hideicon 1"));
  calls.clear();
  icon.gameObject().setActive(false);
  // Twenty seconds is longer than two full rounds of 8.5, so a refresh still running would show up
  // in the list.
  for (int i = 0; i < 20 * 60; ++i) engine.step(kFrame);
  EXPECT_THAT(calls, ElementsAre("hideicon 1")) << "only the hide of the disable itself";
}

TEST_F(AdsTest, ASecondFacadeRemovesItselfAndInstanceFindsTheLiveOne) {
  ZorvaneAds& first = addFacade();
  engine.createObject("Second Ads").addComponent<ZorvaneAds>();
  // The second facade needs a frame to notice the first and be removed. Its whole object goes, not
  // just the component.
  engine.step(kFrame);
  EXPECT_EQ(engine.find("Second Ads"), nullptr);
  EXPECT_EQ(ZorvaneAds::Instance(), &first);
  engine.destroy(first.gameObject());
  engine.step(kFrame);
  // After the last facade is destroyed the lookup must give null and not the old address.
  EXPECT_EQ(ZorvaneAds::Instance(), nullptr);
}

TEST_F(AdsTest, LinkButtonsOpenOnlyWebAddresses) {
  addFacade();
  GameObject& rate = engine.createObject("Rate");
  rate.addComponent<platform::Button>();
  rate.addComponent<RateUS>();
  GameObject& more = engine.createObject("More");
  more.addComponent<platform::Button>();
  more.addComponent<MoreGames>();
  // A frame passes before the first click, so the components have started and their buttons are
  // connected.
  engine.step(kFrame);
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c",
                          "https://x.org/a b", "-https://x.org"}) {
    // The addresses change after the buttons are connected, so each click has to ask the provider
    // again and not use one remembered from the start.
    provider->rateUrl = bad;
    provider->moreUrl = bad;
    rate.getComponent<platform::Button>()->click();
    more.getComponent<platform::Button>()->click();
  }
  EXPECT_TRUE(engine.app().recordedUrls().empty());
  provider->rateUrl = "https://example.org/rate";
  provider->moreUrl = "http://example.org/more";
  rate.getComponent<platform::Button>()->click();
  more.getComponent<platform::Button>()->click();
  // Both http and https are accepted, recorded in the order of the clicks.
  EXPECT_THAT(engine.app().recordedUrls(),
              ElementsAre("https://example.org/rate", "http://example.org/more"));
}

TEST_F(AdsTest, TheTestProviderDrawsClosablePanelsAndKeepsOneBanner) {
  auto made = std::make_unique<TestAdProvider>(engine);
  // The reference is taken before ownership moves to the service, since the pointer is null
  // afterwards.
  TestAdProvider& test = *made;
  engine.module<AdService>().setProvider(std::move(made));
  ZorvaneAds& ads = addFacade();
  ads.ShowSmartBanner(1);
  engine.step(kFrame);
  ads.ShowSmartBanner(2);
  engine.step(kFrame);
  ASSERT_NE(test.banner(), nullptr);
  // Every button in the scene is counted. Each panel brings one, so a first banner left behind
  // would make it 2.
  EXPECT_EQ(engine.findObjectsOfType<platform::Button>().size(), 1u) << "only the second banner";
  EXPECT_THAT(lines(), testing::Contains("Ads: banner for placement 2 (consent 0)"));

  ads.ShowInterstitial(3);
  engine.step(kFrame);
  ASSERT_NE(test.interstitial(), nullptr);
  engine.find("Test Interstitial/Panel/Close")->getComponent<platform::Button>()->click();
  // The frame lets the closed panel be removed before it is looked up by name.
  engine.step(kFrame);
  EXPECT_EQ(test.interstitial(), nullptr);
  EXPECT_EQ(engine.find("Test Interstitial"), nullptr);
  // Closing the interstitial must leave the banner under it alone.
  EXPECT_NE(test.banner(), nullptr);
  ads.HideBanner();
  engine.step(kFrame);
  EXPECT_EQ(engine.find("Test Banner"), nullptr);
}

TEST_F(AdsTest, TheDeveloperPanelAsksTheSceneFacadeAndSurvivesALoad) {
  // Scenes are loaded by index in the order they were added, so this one is 0 and the one without
  // a facade is 1.
  engine.scenes().add("With ads", [](platform::Engine& e, std::string&) {
    e.createObject("Ads").addComponent<ZorvaneAds>();
    return true;
  });
  engine.scenes().add("Without", [](platform::Engine&, std::string&) { return true; });
  // The fixture installed a provider that only records. The test panels expected below show that
  // adding the developer panel also brings in the provider that draws them.
  addAdsTestPanel(engine);
  ASSERT_TRUE(engine.scenes().loadNow(0));
  engine.step(kFrame);
  auto press = [&](const char* name) {
    // The button is looked up by path on each press, so the press after the second load also
    // proves that the panel is still there.
    engine.find(std::string("Ads Test Panel/") + name)->getComponent<platform::Button>()->click();
    engine.step(kFrame);
  };
  press("Interstitial");
  EXPECT_NE(engine.find("Test Interstitial"), nullptr);
  press("Banner");
  EXPECT_NE(engine.find("Test Banner"), nullptr);
  press("Hide banner");
  EXPECT_EQ(engine.find("Test Banner"), nullptr);

  ASSERT_TRUE(engine.scenes().loadNow(1));
  // Lines from loading are dropped, leaving only what the press itself writes.
  engine.log().clearCapture();
  press("Banner");
  EXPECT_EQ(engine.find("Test Banner"), nullptr);
  EXPECT_THAT(lines(), ElementsAre("Ads test panel: no ZorvaneAds in the scene, Banner skipped"));
}

}  // namespace
}  // namespace sniper
