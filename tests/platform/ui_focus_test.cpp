// Moving a highlight through the interface with a game controller's d-pad and stick.
#include "platform/ui/ui_focus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A menu of two rows:   Play  Shop
//                       Settings  Exit  Locked (greyed out)
class UiFocusTest : public ::testing::Test {
 protected:
  // One frame runs after the buttons exist, so every test starts with the interface already
  // updated. Exit sits 10 units lower than Settings, so the second row is not perfectly level and
  // moving sideways has to tolerate that.
  UiFocusTest() {
    GameObject& menu = canvas("Menu", 0);
    button(menu, "Play", {100, 100, 200, 60});
    button(menu, "Shop", {400, 100, 200, 60});
    button(menu, "Settings", {100, 300, 200, 60});
    button(menu, "Exit", {400, 310, 200, 60});
    button(menu, "Locked", {700, 300, 200, 60}).setInteractable(false);
    engine.step(kFrame);
  }

  GameObject& canvas(const std::string& name, int sortOrder) {
    Canvas& c = engine.createObject(name).addComponent<Canvas>();
    c.setSortOrder(sortOrder);
    return c.gameObject();
  }
  // Zero anchors and pivot make r an offset from the parent's top left corner. The Image makes the
  // widget cover what lies under it, which the dialog's panel depends on.
  GameObject& widget(GameObject& parent, const std::string& name, UiRect r) {
    GameObject& o = engine.createObject(name, &parent.transform());
    RectLayout& l = o.addComponent<RectLayout>();
    l.setAnchors({0, 0}, {0, 0});
    l.setPivot({0, 0});
    l.setAnchoredPosition({r.x, r.y});
    l.setSizeDelta({r.width, r.height});
    o.addComponent<Image>();
    return o;
  }
  Button& button(GameObject& parent, const std::string& name, UiRect r) {
    Button& b = widget(parent, name, r).addComponent<Button>();
    b.onClick().add(name, [this, name] { clicked.push_back(name); });
    return b;
  }
  // The key is held for one frame and released for the next, so a second press of the same key
  // counts as a new press.
  void press(Key key) {
    engine.input().setKey(key, true);
    engine.step(kFrame);
    engine.input().setKey(key, false);
    engine.step(kFrame);
  }
  // An empty string stands for no highlight.
  std::string highlighted() {
    Button* b = engine.module<UiFocus>().highlighted();
    return b ? b->gameObject().name() : "";
  }

  Engine engine;
  std::vector<std::string> clicked;
};

TEST_F(UiFocusTest, TheDPadWalksTheButtonsAndAPressesTheHighlightedOne) {
  EXPECT_EQ(highlighted(), "") << "nothing shows before the controller is used";
  press(Key::PadDown);
  EXPECT_EQ(highlighted(), "Play") << "the first press shows the highlight where it starts";
  // Two steps stay in place: Right from Exit, because Locked is not interactable, and Down from
  // Settings, because nothing is below it.
  const std::pair<Key, const char*> walk[] = {
      {Key::PadRight, "Shop"},    {Key::PadDown, "Exit"},     {Key::PadRight, "Exit"},
      {Key::PadLeft, "Settings"}, {Key::PadDown, "Settings"}, {Key::PadUp, "Play"},
  };
  for (auto [key, name] : walk) {
    press(key);
    EXPECT_EQ(highlighted(), name) << keyName(key);
  }
  press(Key::PadA);
  EXPECT_THAT(clicked, ::testing::ElementsAre("Play"));

  // The point (5, 5) is over no button, so it is the pointer's movement alone that removes the
  // highlight.
  engine.input().setPointer({5, 5});
  engine.step(kFrame);
  EXPECT_EQ(highlighted(), "") << "the mouse took over";
  // This press only brings the highlight back. It must not click Play too, so the count stays at
  // 1.
  press(Key::PadA);
  EXPECT_EQ(highlighted(), "Play") << "the highlight comes back where it was";
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(UiFocusTest, TheStickMovesOncePerPush) {
  press(Key::PadA);
  Input& in = engine.input();
  in.setAxis("MoveX", 0.9f);
  engine.step(kFrame);
  engine.step(kFrame);
  EXPECT_EQ(highlighted(), "Shop");
  in.setAxis("MoveX", 0.4f);
  engine.step(kFrame);
  EXPECT_EQ(highlighted(), "Shop") << "not back to rest yet";
  // Both axes change before a single step, so the push down has to count without a frame at rest
  // between the two pushes.
  in.setAxis("MoveX", 0);
  in.setAxis("MoveY", -0.8f);
  engine.step(kFrame);
  EXPECT_EQ(highlighted(), "Exit") << "pulled back is down the screen";
}

TEST_F(UiFocusTest, ADialogOnTopHoldsTheHighlightAndTheAimingGameHasNone) {
  press(Key::PadA);
  press(Key::PadRight);
  GameObject& dialog = canvas("Dialog", 5);
  // The panel spans 50 to 750 across and 50 to 450 down, which covers all four usable buttons of
  // the menu.
  widget(dialog, "Panel", {50, 50, 700, 400});
  button(dialog, "Resume", {300, 200, 200, 60});
  // No key is pressed here: the highlight has to leave the covered Shop by itself within one
  // frame.
  engine.step(kFrame);
  EXPECT_EQ(highlighted(), "Resume") << "the buttons under the panel are out of reach";
  press(Key::PadLeft);
  EXPECT_EQ(highlighted(), "Resume");

  // With the dialog gone the menu could be reached again, so only the hidden cursor explains the
  // missing highlight.
  dialog.setActive(false);
  engine.input().setCursorVisible(false);
  press(Key::PadDown);
  EXPECT_EQ(highlighted(), "");
  press(Key::PadA);
  EXPECT_TRUE(clicked.empty()) << "A belongs to the game while it aims";
}

}  // namespace
