// The scoped HUD's numbers: the zoom beside the scope and the cash the player holds.
#include <gtest/gtest.h>

#include "combat/game_play_handler.h"
#include "core/pref_keys.h"
#include "levels/levels_fixture.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sniper::testing {
namespace {

class HudNumbersTest : public LevelsFixture {
 protected:
  HudNumbersTest() {
    auto& hud = object("HUD").addComponent<GamePlay_Handler>();
    hud.zoom_x = &zoom;
    hud.CashReward = &cash;
    scope.setRange(1, 60);
    hud.ZoomScope = &scope;
  }
  ~HudNumbersTest() override { GamePlay_Handler::ms.reset(); }

  platform::Text& zoom = label("Zoom");
  platform::Text& cash = label("Cash");
  platform::Slider& scope = object("Scope").addComponent<platform::Slider>();
};

TEST_F(HudNumbersTest, TheTextsFollowTheirValuesAndAreWrittenAgainWhenChangedElsewhere) {
  scope.setValue(30);
  engine.prefs().setInt(prefkeys::Cash, 60);
  engine.step(0.02);
  EXPECT_EQ(zoom.text(), "6.0X");
  EXPECT_EQ(cash.text(), "60 $ ");

  scope.setValue(12.5f);
  engine.prefs().setInt(prefkeys::Cash, 1250);
  engine.step(0.02);
  EXPECT_EQ(zoom.text(), "2.5X");
  EXPECT_EQ(cash.text(), "1250 $ ");

  // Nothing changed but the texts themselves: the next frame puts the numbers back.
  zoom.setText("");
  cash.setText("?");
  engine.step(0.02);
  EXPECT_EQ(zoom.text(), "2.5X");
  EXPECT_EQ(cash.text(), "1250 $ ");
}

}  // namespace
}  // namespace sniper::testing
