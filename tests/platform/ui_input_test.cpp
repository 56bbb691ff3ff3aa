/*
 * Sends clicks at fixed points into small canvases built by each test and checks which widget
 * receives them. The fixture's helpers create canvases, widgets and buttons. Each button appends
 * its name to one shared list when clicked, so that list shows both who was hit and in what order.
 * The later tests leave hit testing for slider values, the running of a button's actions and the
 * scaling of rectangles with the screen.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class UiInputTest : public ::testing::Test {
 protected:
  Canvas& canvas(const std::string& name, int sortOrder) {
    Canvas& c = engine.createObject(name).addComponent<Canvas>();
    c.setSortOrder(sortOrder);
    return c;
  }
  // A widget pinned to the top left of its parent at (x, y) with the given size.
  GameObject& widget(GameObject& parent, const std::string& name, UiRect r) {
    // No Image is added here, so a test decides for itself whether the widget has a background
    // that stops clicks.
    GameObject& o = engine.createObject(name, &parent.transform());
    RectLayout& l = o.addComponent<RectLayout>();
    l.setAnchors({0, 0}, {0, 0});
    l.setPivot({0, 0});
    l.setAnchoredPosition({r.x, r.y});
    l.setSizeDelta({r.width, r.height});
    return o;
  }
  Button& button(GameObject& parent, const std::string& name, UiRect r) {
    GameObject& o = widget(parent, name, r);
    o.addComponent<Image>();
    Button& b = o.addComponent<Button>();
    // The name is captured by copy, because the action runs long after the caller's string may be
    // gone.
    b.onClick().add(name, [this, name] { clicked.push_back(name); });
    return b;
  }
  // The frame after the click lets the interface handle it before the caller looks at the results.
  void clickAt(Vec2 p) {
    engine.input().click(p);
    engine.step(kFrame);
  }

  Engine engine;
  std::vector<std::string> clicked;
};

// The area spans 100 to 300 across and 100 to 180 down, so kInside lies well within it. Buttons
// sharing it overlap completely, and only the drawing order can decide between them.
const UiRect kArea{100, 100, 200, 80};
constexpr Vec2 kInside{150, 120};

TEST_F(UiInputTest, TopmostInteractableButtonWins) {
  Canvas& low = canvas("Low", 0);
  Canvas& high = canvas("High", 5);
  button(low.gameObject(), "LowButton", kArea);
  button(high.gameObject(), "HighButton", kArea);
  clickAt(kInside);
  EXPECT_THAT(clicked, ::testing::ElementsAre("HighButton"));

  // Inside one canvas the later sibling, and a child over its parent, are drawn on top.
  Canvas& top = canvas("Top", 9);
  Button& first = button(top.gameObject(), "First", kArea);
  button(top.gameObject(), "Second", kArea);
  clicked.clear();
  clickAt(kInside);
  EXPECT_THAT(clicked, ::testing::ElementsAre("Second"));
  // The child's rectangle is relative to First, so on the screen it starts at (100, 100) and still
  // contains kInside.
  button(first.gameObject(), "ChildOfFirst", {0, 0, 300, 300});
  // Second has to go before the click, since as the later sibling it would lie over First and its
  // child.
  engine.destroy(engine.find("Top/Second")->transform().gameObject());
  clicked.clear();
  clickAt(kInside);
  EXPECT_THAT(clicked, ::testing::ElementsAre("ChildOfFirst"));
}

TEST_F(UiInputTest, DisabledCanvasInactivePanelAndDisabledButtonTakeNoClicks) {
  Canvas& low = canvas("Low", 0);
  Canvas& high = canvas("High", 5);
  button(low.gameObject(), "Under", kArea);
  GameObject& panel = widget(high.gameObject(), "Panel", {0, 0, 1280, 720});
  Button& over = button(panel, "Over", kArea);

  high.setEnabled(false);
  clickAt(kInside);
  high.setEnabled(true);
  panel.setActive(false);
  clickAt(kInside);
  panel.setActive(true);
  // The Image is switched off along with the Button, because an enabled Image alone would still
  // shield the button underneath.
  over.gameObject().getComponent<Image>()->setEnabled(false);
  over.setEnabled(false);
  clickAt(kInside);
  EXPECT_THAT(clicked, ::testing::ElementsAre("Under", "Under", "Under"));
}

TEST_F(UiInputTest, NonInteractableButtonAndPanelBackgroundShieldWhatIsUnder) {
  Canvas& low = canvas("Low", 0);
  Canvas& high = canvas("High", 5);
  button(low.gameObject(), "Under", kArea);
  Button& over = button(high.gameObject(), "Over", kArea);
  over.setInteractable(false);
  clickAt(kInside);
  // A button that cannot be used is still reported as the handler. That is how it keeps the click
  // from reaching Under, although its own action does not run.
  UiHit hit = engine.module<UiInput>().hitTest(kInside);
  EXPECT_EQ(hit.handler, &over);
  EXPECT_EQ(hit.canvas, &high);

  over.gameObject().setActive(false);
  // The dialog fills the whole 1280 by 720 reference area and has no button, only a background.
  GameObject& dialog = widget(high.gameObject(), "Dialog", {0, 0, 1280, 720});
  dialog.addComponent<Image>();
  clickAt(kInside);
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(engine.module<UiInput>().clicksCaught(), 1u);

  // A caption neither catches clicks nor hides the button it sits on.
  dialog.setActive(false);
  over.gameObject().setActive(true);
  over.setInteractable(true);
  // The caption has the same size as the button, so the point clicked lies on the text as well.
  widget(over.gameObject(), "Caption", {0, 0, 200, 80}).addComponent<Text>().setText("Play");
  clickAt(kInside);
  EXPECT_THAT(clicked, ::testing::ElementsAre("Over"));
}

TEST_F(UiInputTest, CollapsedWidgetsCatchNoClicksOnTheirEdges) {
  // A bar shrunk to nothing (an empty health bar, a folded panel) has no area to click: it
  // must not shield the button under the line or point it collapsed to.
  Canvas& low = canvas("Low", 0);
  Canvas& high = canvas("High", 5);
  button(low.gameObject(), "Under", kArea);
  GameObject& bar = widget(high.gameObject(), "Bar", kArea);
  bar.addComponent<Image>();
  // Each rectangle touches kInside (150, 120): a vertical line at x 150, a horizontal line at y
  // 120, and the point itself. A plain test with inclusive edges would count all three as hits.
  const UiRect collapsed[] = {{150, 100, 0, 80}, {100, 120, 200, 0}, {150, 120, 0, 0}};
  for (const UiRect& r : collapsed) {
    bar.getComponent<RectLayout>()->setAnchoredPosition({r.x, r.y});
    bar.getComponent<RectLayout>()->setSizeDelta({r.width, r.height});
    clickAt(kInside);
  }
  EXPECT_THAT(clicked, ::testing::ElementsAre("Under", "Under", "Under"));
  // The far corner is 100 + 200 and 100 + 80. It stays inside, so the rule for collapsed widgets
  // must not come from making edges exclusive.
  EXPECT_TRUE((UiRect{100, 100, 200, 80}).contains({300, 180})) << "edges still count";
}

TEST_F(UiInputTest, SliderClickSetsItsValueAlongItsRectangle) {
  Canvas& c = canvas("Hud", 0);
  GameObject& o = widget(c.gameObject(), "Zoom", {100, 300, 400, 20});
  // The slider has no Image: the component itself has to make the rectangle clickable.
  Slider& slider = o.addComponent<Slider>();
  slider.setRange(10, 70);
  std::vector<float> changes;
  slider.onValueChanged().add("record", [&](float v) { changes.push_back(v); });

  // The point is 100 of 400 units along, so the value is 10 + 0.25 * 60 = 25.
  clickAt({200, 310});  // a quarter of the way along
  EXPECT_FLOAT_EQ(slider.value(), 25);
  slider.setWholeNumbers(true);
  // The exact value would be 10 + 0.51 * 60 = 40.6, which rounds to 41.
  clickAt({100 + 400 * 0.51f, 305});
  EXPECT_FLOAT_EQ(slider.value(), 41);
  clickAt({700, 310});  // beside the slider: nothing
  clickAt({500, 310});  // the right edge
  EXPECT_FLOAT_EQ(slider.value(), 70);
  // The click beside the slider adds no entry, so listeners hear of the three real changes only.
  EXPECT_THAT(changes, ::testing::ElementsAre(25.0f, 41.0f, 70.0f));

  slider.setInteractable(false);
  // The left edge would give 10 if the slider still took clicks.
  clickAt({100, 310});
  EXPECT_FLOAT_EQ(slider.value(), 70);
}

TEST_F(UiInputTest, WholeNumberSlidersStayWithinTheirRange) {
  // Rounding must not carry the value past an end that is not a whole number.
  struct Case {
    // The value passed to setValue is asked, and kept is what the slider must hold afterwards.
    float min, max, asked, kept;
  };
  const Case cases[] = {
      {0.5f, 3.5f, 3.5f, 3},  // the top end rounds up to 4
      {0.5f, 3.5f, 0.5f, 1},
      {0.5f, 3.5f, -9, 1},
      {-2.5f, 2.5f, -2.5f, -2},
      {0, 10, 6.5f, 7},
      {0.2f, 0.8f, 0.5f, 0.5f},  // no whole number in the range: the range
                                 // wins
      {4, 4, 9, 4},
  };
  Slider& slider = engine.createObject("Zoom").addComponent<Slider>();
  slider.setWholeNumbers(true);
  for (const Case& c : cases) {
    // The range is set first, because the value must be judged against this case's ends and not
    // those of the case before.
    slider.setRange(c.min, c.max);
    slider.setValue(c.asked);
    EXPECT_FLOAT_EQ(slider.value(), c.kept) << c.min << ".." << c.max << " asked " << c.asked;
    // With the range 4..4 the width is zero, and dividing by it could give a NaN. A NaN fails both
    // comparisons, so this checks that case too.
    EXPECT_GE(slider.normalizedValue(), 0);
    EXPECT_LE(slider.normalizedValue(), 1);
  }
}

TEST_F(UiInputTest, ButtonClickRunsItsActionsOnceInOrderEvenWhenOneFails) {
  Canvas& c = canvas("Menu", 0);
  Button& b = button(c.gameObject(), "Play", kArea);
  // The helper has already added the action Play, so this one is second. Its exception must
  // neither leave the click nor stop the actions after it.
  b.onClick().add("Fails", [] { throw std::runtime_error("no manager"); });
  // The list is emptied while it is being run, yet Last is still expected: a click has to finish
  // the actions it started with.
  b.onClick().add("ClearsTheList", [&] { b.onClick().clear(); });
  b.onClick().add("Last", [&] { clicked.push_back("Last"); });
  engine.log().startCapture();

  clickAt(kInside);
  EXPECT_THAT(clicked, ::testing::ElementsAre("Play", "Last"));
  EXPECT_TRUE(engine.log().capturedContains("Menu/Play: action 'Fails' failed: no manager"));
  clickAt(kInside);
  EXPECT_THAT(clicked, ::testing::ElementsAre("Play", "Last")) << "the list was cleared";
}

TEST_F(UiInputTest, LayoutScalesWithTheScreenFromTheReferenceResolution) {
  Canvas& c = canvas("Hud", 0);
  GameObject& bar = widget(c.gameObject(), "Bar", {0, 0, 0, 0});
  // The zero rectangle from the helper is only a start; the lines below replace every part of it.
  RectLayout& l = *bar.getComponent<RectLayout>();
  l.setAnchors({0, 1}, {1, 1});  // along the bottom edge
  l.setPivot({0.5f, 1});
  l.setAnchoredPosition({0, -10});
  l.setSizeDelta({-40, 50});
  GameObject& icon = widget(bar, "Icon", {5, 5, 20, 20});

  const Vec2 screen{2560, 1440};  // twice the reference
  // In reference units the bar is 1280 - 40 = 1240 wide, centred at 640, so it starts at 20. Its
  // bottom is at 720 - 10 = 710 and its top at 660. Doubling gives 40, 1320, 2480 and 100.
  EXPECT_EQ(l.screenRect(screen), (UiRect{40, 1320, 2480, 100}));
  // The icon's offset counts from the bar's corner: (20 + 5, 660 + 5) doubled is (50, 1330).
  EXPECT_EQ(RectLayout::screenRectOf(icon, screen), (UiRect{50, 1330, 40, 40}));
  EXPECT_EQ(RectLayout::screenRectOf(c.gameObject(), screen), (UiRect{0, 0, 2560, 1440}));
}

}  // namespace
