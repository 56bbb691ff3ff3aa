/*
 * Describes the interface's components to the registry: enumerations first, then the components
 * with their fields and, where they have them, operations and value checks. Fields are bound
 * straight to the private members, so a value stored through one does not pass through a setter's
 * clamping; the checks report values outside the allowed ranges instead.
 */
#include "platform/ui/ui_registry.h"

#include "platform/scene/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/object_switch.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

void registerEnums(Registry& reg) {
  reg.enumeration<CanvasScaleMode>("CanvasScaleMode",
                                   {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
  // The numbers follow the declaration order of TextAlignment, UpperLeft 0 to LowerRight 8; moving
  // an enumerator there means changing this table too.
  reg.enumeration<TextAlignment>("TextAlignment", {{"UpperLeft", 0},
                                                   {"UpperCenter", 1},
                                                   {"UpperRight", 2},
                                                   {"MiddleLeft", 3},
                                                   {"MiddleCenter", 4},
                                                   {"MiddleRight", 5},
                                                   {"LowerLeft", 6},
                                                   {"LowerCenter", 7},
                                                   {"LowerRight", 8}});
  reg.enumeration<ImageType>("ImageType", {{"Simple", 0}, {"Filled", 1}});
  reg.enumeration<FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
  reg.enumeration<SliderDirection>(
      "SliderDirection",
      {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
}

}  // namespace

// Classes such as Slider and Text name this function as a friend, which lets it and the lambdas in
// it reach their private members; a helper outside it would not have that access.
void registerUiComponents(Registry& reg) {
  registerEnums(reg);
  reg.component<Canvas>("Canvas")
      .field("sortOrder", &Canvas::sortOrder_)
      .field("scaleMode", &Canvas::scaleMode_)
      .field("referenceResolution", &Canvas::reference_)
      .field("matchWidthOrHeight", &Canvas::match_)
      .check([](const Canvas& c, CheckReport& r) {
        // Written as a negated test so that a NaN, which fails both comparisons, is reported too.
        if (!(c.reference_.x >= 1 && c.reference_.y >= 1))
          r.problem("referenceResolution", "must be at least 1 x 1");
        if (!(c.match_ >= 0 && c.match_ <= 1)) r.problem("matchWidthOrHeight", "must be 0 to 1");
      });
  reg.component<RectLayout>("RectLayout")
      .field("anchorMin", &RectLayout::anchorMin_)
      .field("anchorMax", &RectLayout::anchorMax_)
      .field("pivot", &RectLayout::pivot_)
      .field("anchoredPosition", &RectLayout::position_)
      .field("sizeDelta", &RectLayout::size_);
  // The shared bases come before the components that inherit their fields: Graphic for Text and
  // Image, Selectable for Button and Slider.
  reg.base<Graphic>("Graphic")
      .field("color", &Graphic::color_)
      .field("raycastTarget", &Graphic::raycastTarget_);
  reg.base<Selectable>("Selectable")
      .field("interactable", &Selectable::interactable_)
      .field("normalColor", &Selectable::normal_)
      .field("disabledColor", &Selectable::disabled_);
  reg.component<Text>("Text")
      .inherit<Graphic>()
      .field("text", &Text::text_)
      .field("fontSize", &Text::fontSize_)
      .field("alignment", &Text::alignment_)
      .field("richText", &Text::richText_)
      .check([](const Text& t, CheckReport& r) {
        // The same limits as setFontSize, but 600 is reported here, where the setter would turn it
        // into 500.
        if (t.fontSize_ < 1 || t.fontSize_ > 500) r.problem("fontSize", "must be 1 to 500");
      });
  reg.component<Image>("Image")
      .inherit<Graphic>()
      .field("sprite", &Image::sprite_)
      .field("type", &Image::type_)
      .field("fillMethod", &Image::fillMethod_)
      .field("fillAmount", &Image::fillAmount_)
      .field("preserveAspect", &Image::preserveAspect_)
      .check([](const Image& i, CheckReport& r) {
        if (!(i.fillAmount_ >= 0 && i.fillAmount_ <= 1)) r.problem("fillAmount", "must be 0 to 1");
      });
  reg.component<Button>("Button")
      .inherit<Selectable>()
      .field("onClick", &Button::sceneOnClick_)
      .op("Click", &Button::click);
  reg.component<ObjectSwitch>("ObjectSwitch")
      .field("targets", &ObjectSwitch::targets_)
      .op("Activate", &ObjectSwitch::activate)
      .op("Deactivate", &ObjectSwitch::deactivate);
  // The onValueChanged field binds a separate list, which Slider::onCreate moves ahead of the
  // actions added by code. The SetValue operation goes through the setter, so unlike the value
  // field it keeps to the range and runs the actions.
  reg.component<Slider>("Slider")
      .inherit<Selectable>()
      .field("minValue", &Slider::min_)
      .field("maxValue", &Slider::max_)
      .field("value", &Slider::value_)
      .field("wholeNumbers", &Slider::whole_)
      .field("direction", &Slider::direction_)
      .field("onValueChanged", &Slider::sceneOnValueChanged_)
      .op("SetValue", &Slider::setValue)
      .check([](const Slider& s, CheckReport& r) {
        // The value is tested only when the range is in order: with a minimum of 5 and a maximum
        // of 1 no value could pass, and a second report would add nothing.
        if (!(s.min_ <= s.max_)) r.problem("maxValue", "must not be below minValue");
        else if (!(s.value_ >= s.min_ && s.value_ <= s.max_))
          r.problem("value", "must lie between minValue and maxValue");
      });
}

}  // namespace platform
