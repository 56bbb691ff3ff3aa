// The menu's side screens: the consent setting, the settings links, and the scrolled privacy
// text read from the assets folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/pref_keys.h"
#include "menus/consent_setting.h"
#include "menus/link_button.h"
#include "menus/privacy_text.h"
#include "menus/screenshot_key.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/screenshots.h"
#include "platform/ui/text.h"
#include "services/ad_service.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"

namespace sniper {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Tests small menu components one at a time, with no scene loaded: a test creates the objects,
// fills in the component's fields and reads the label, the store, the opened addresses or the log.
// Components that use their fields on starting are added to an inactive object, which is activated
// once the fields are set. Player data and assets both sit in temporary folders, so the tests
// write the files they need.
constexpr double kFrame = 1.0 / 60.0;

class SideScreensTest : public ::testing::Test {
 protected:
  SideScreensTest() : engine(options()) { engine.log().startCapture(); }
  // Runs while the engine member is being initialised, so it may use only data and assets, which
  // must stay declared above the engine.
  platform::EngineOptions options() {
    auto o = testsupport::optionsFor(data.path());
    o.assetsDir = assets.path();
    return o;
  }
  platform::Text& text() { return engine.createObject("Text").addComponent<platform::Text>(); }
  testsupport::TempFolder data{"sniper-side"};
  testsupport::TempFolder assets{"sniper-side-assets"};
  platform::Engine engine;
};

TEST_F(SideScreensTest, TheConsentSettingShowsAndFlipsTheStoredChoice) {
  engine.prefs().setInt(prefkeys::ConsentAd, 1);
  platform::Text& label = text();
  platform::GameObject& o = engine.createObject("Ads Consent");
  // Kept inactive until the label is set, so that the setting's first refresh has a label to write
  // to.
  o.setActive(false);
  auto& setting = o.addComponent<ConsentSetting>();
  setting.label = &label;
  o.setActive(true);
  EXPECT_EQ(label.text(), "Personalised ads: ON");
  setting.Toggle();
  EXPECT_EQ(label.text(), "Personalised ads: OFF");
  EXPECT_EQ(engine.prefs().getInt(prefkeys::ConsentAd), 0);
  EXPECT_FALSE(engine.module<AdService>().playerConsent());
  engine.prefs().setInt(prefkeys::ConsentAd, 5);  // a damaged store reads as not agreed
  setting.Refresh();
  EXPECT_EQ(label.text(), "Personalised ads: OFF");
  // The stored 5 counts as off, so one toggle leads to exactly 1 and not to another odd value.
  setting.Toggle();
  EXPECT_EQ(engine.prefs().getInt(prefkeys::ConsentAd), 1);
  EXPECT_TRUE(engine.module<AdService>().playerConsent());
}

TEST_F(SideScreensTest, SettingsLinksOpenOnlyWebAddresses) {
  auto& link = engine.createObject("Link").addComponent<LinkButton>();
  // Refused here are other schemes, a quote inside an address and an address with no host. The
  // list of opened addresses must stay empty through the whole loop.
  for (const char* url : {"mailto:feedback@zorvane.example", "file:///etc/passwd",
                          "https://x.org/a\"b", "http://", "ftp://x.org", ""}) {
    link.url = url;
    link.Open();
  }
  EXPECT_TRUE(engine.app().recordedUrls().empty());
  link.url = "https://zorvane.example/sniper/feedback";
  link.Open();
  EXPECT_THAT(engine.app().recordedUrls(), ElementsAre("https://zorvane.example/sniper/feedback"));
}

TEST_F(SideScreensTest, ThePrivacyTextScrollsWithinItsLines) {
  std::filesystem::create_directories(assets.path() / "text");
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read. The mixed line ends check that the carriage return is dropped, and the final newline
  // must not count as a sixth line.
  std::ofstream(assets.path() / "text/privacy.txt") << "one\r\ntwo\nthree\nfour\nfive\n";
  platform::Text& body = text();
  platform::GameObject& o = engine.createObject("Privacy");
  o.setActive(false);
  auto& privacy = o.addComponent<PrivacyText>();
  privacy.body = &body;
  privacy.visibleLines = 2;
  o.setActive(true);
  EXPECT_EQ(body.text(), "one\ntwo");
  privacy.ScrollUp();
  EXPECT_EQ(privacy.firstLine(), 0);
  // With five lines and two visible, the last first line is 3. The pages go from 0 to 2, then to 3
  // instead of 4, and the extra ScrollDown changes nothing.
  privacy.PageDown();
  privacy.PageDown();
  privacy.ScrollDown();
  EXPECT_EQ(body.text(), "four\nfive") << "never past the last page";
  engine.input().setKey(platform::Key::Up, true);
  engine.step(kFrame);
  EXPECT_EQ(body.text(), "three\nfour");
}

TEST_F(SideScreensTest, APrivacyFileOutsideTheAssetsOrMissingShowsANoteAndLogsIt) {
  for (const char* file : {"../secret.txt", "/etc/passwd", "text/missing.txt", "text//a.txt"}) {
    SCOPED_TRACE(file);
    // Cleared each round so that the message found below belongs to this file name.
    engine.log().clearCapture();
    platform::Text& body = text();
    platform::GameObject& o = engine.createObject("Privacy");
    o.setActive(false);
    auto& privacy = o.addComponent<PrivacyText>();
    privacy.body = &body;
    privacy.file = file;
    o.setActive(true);
    EXPECT_THAT(body.text(), HasSubstr("could not be read"));
    EXPECT_TRUE(engine.log().capturedContains(std::string("'") + file + "'"));
  }
}

TEST_F(SideScreensTest, TheScreenshotKeyNamesAFreeFileAndShowsWhereOrWhyNot) {
  auto& key = engine.createObject("Screenshot Key").addComponent<ScreenshotKey>();
  // The key is pressed and released over two frames. Capture is not yet available, so this try
  // must end in a note that gives the reason.
  engine.input().setKey(platform::Key::F2, true);
  engine.step(kFrame);
  engine.input().setKey(platform::Key::F2, false);
  engine.step(kFrame);
  ASSERT_NE(key.note(), nullptr);
  EXPECT_EQ(key.note()->text(), "Screenshot not saved: there is no window to capture");

  auto& shots = engine.module<platform::Screenshots>();
  shots.setCaptureAvailable(true);
  std::filesystem::path folder = data.path() / "screenshots";
  // Takes the first number, so the next screenshot has to move on to 002.
  std::ofstream(folder / "screenshot-001.png") << "taken before";
  key.TakeScreenshot();
  ASSERT_TRUE(shots.pending());
  EXPECT_EQ(*shots.pending(), folder / "screenshot-002.png") << "an older picture is kept";
  // TakeScreenshot only leaves a pending path. finish(true) plays the part of the renderer
  // reporting success, and the note is read after the next frame.
  shots.finish(true);
  engine.step(kFrame);
  EXPECT_EQ(key.note()->text(), "Screenshot saved: " + (folder / "screenshot-002.png").string());
  EXPECT_TRUE(key.note()->gameObject().activeInHierarchy());
  // 300 frames are 5 s, one more than the note lasts.
  for (int i = 0; i < 5 * 60; ++i) engine.step(kFrame);
  EXPECT_FALSE(key.note()->gameObject().activeInHierarchy()) << "the note goes after 4 s";
}

}  // namespace
}  // namespace sniper
