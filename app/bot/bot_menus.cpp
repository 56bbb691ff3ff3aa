/*
 * Works through the menu screens by sending at most one click per call. look() tests the panels in
 * a fixed order and leaves the level list and the shop to steps of their own, which report whether
 * they clicked. Widgets are found by their scene paths, so the strings here must match the scene's
 * object names. The shop visit is spread over many calls, its place kept in members that the level
 * step resets before it moves on.
 */
#include "app/bot/bot_menus.h"

#include <array>
#include <cctype>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"

namespace sniper {

namespace {

const std::string kLevels = "Canvas/LevelSelection/";
const std::string kShop = "Canvas/GunSelection/";
constexpr int kChapters = 3;
// Visited in this order, so earlier kinds have first claim on the cash; the names are also pieces
// of widget paths.
constexpr std::array<std::string_view, 3> kKinds{"Pistols", "Guns", "Rifles"};

void say(platform::Engine& engine, const std::string& line) { engine.log().debug("Bot: " + line); }

std::string textOf(const platform::Engine& engine, const std::string& path) {
  const platform::GameObject* o = engine.find(path);
  const auto* text = o ? o->getComponent<platform::Text>() : nullptr;
  return text ? text->text() : "";
}

// The amount a label shows ("$5,000", "$ 100"), its digits read as one number; -1 when none.
long long amountOf(const std::string& label) {
  // -1 keeps "no digits" apart from a price of 0. Once the value reaches 10^12 further digits are
  // dropped, which keeps it far from overflow.
  long long value = -1;
  for (char c : label)
    if (std::isdigit(static_cast<unsigned char>(c)) && value < 1'000'000'000'000LL)
      value = (value < 0 ? 0 : value * 10) + (c - '0');
  return value;
}

}  // namespace

bool BotMenus::shown(const platform::Engine& engine, const std::string& path) {
  const platform::GameObject* o = engine.find(path);
  return o && o->activeInHierarchy();
}

bool BotMenus::tap(platform::Engine& engine, const std::string& path) {
  return tap(engine, engine.find(path));
}

// A widget without a Button component is still clicked; only a button that is not interactable is
// refused. True means the click was sent, not that the screen has changed.
bool BotMenus::tap(platform::Engine& engine, platform::GameObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  const auto* button = o->getComponent<platform::Button>();
  if (button && !button->interactable()) return false;
  platform::Input& in = engine.input();
  platform::UiRect r = platform::RectLayout::screenRectOf(*o, in.screenSize());
  in.click({r.x + r.width / 2, r.y + r.height / 2});
  return true;
}

void BotMenus::leaveShop() {
  category_ = 0;
  weapon_ = 2;
  picked_ = false;
}

void BotMenus::look(platform::Engine& engine) {
  double now = engine.time().unscaledTime;
  if (now < nextTap_) return;
  bool tapped = false;
  if (startScreen(engine)) {
    tapped = true;
  } else if (shown(engine, "Canvas/MainMenuPanel")) {
    tapped = tap(engine, "Canvas/MainMenuPanel/Play");
    if (tapped) say(engine, "taps Play in the main menu");
  } else if (shown(engine, "Canvas/CharacterPanel")) {
    tapped = tap(engine, "Canvas/CharacterPanel/Select");
    if (tapped) say(engine, "picks the sniper");
  } else if (shown(engine, "Canvas/LevelSelection")) {
    tapped = levels(engine);
  } else if (shown(engine, "Canvas/GunSelection")) {
    tapped = shop(engine);
  }
  // Only a tap starts the wait: one at 10.0 blocks further looks until 10.4. After a false result
  // the next call tries again at once.
  if (tapped) nextTap_ = now + TapInterval;
}

// A first launch asks for the advertising consent: the bot agrees and goes on.
bool BotMenus::startScreen(platform::Engine& engine) {
  // Continue is tried first; while it cannot be tapped the box is ticked instead, and a later call
  // comes back for Continue.
  if (tap(engine, "Canvas/ConsentTick/Continue")) {
    say(engine, "agrees to the advertising and continues");
    return true;
  }
  if (tap(engine, "Canvas/ConsentUntick/TickBox/Inner")) {
    say(engine, "ticks the advertising box");
    return true;
  }
  return false;
}

// The glowing level of the chapter shown is picked, then, with its mark on, Next; without one
// the next chapter is opened.
bool BotMenus::levels(platform::Engine& engine) {
  for (int c = 1; c <= kChapters; ++c) {
    std::string list = kLevels + "Chapter " + std::to_string(c) + " Levels";
    const platform::GameObject* shownList = engine.find(list);
    if (!shownList || !shownList->activeInHierarchy()) continue;
    // The whole list is searched for a mark before any glow is considered; otherwise a level
    // showing both would be picked again and again and Next never reached.
    for (const platform::Transform* t : shownList->transform().children()) {
      std::string level = list + "/" + t->gameObject().name();
      if (shown(engine, level + "/Mark")) {
        // Without this reset category_ would still be past the last kind from the previous visit,
        // and the shop would go straight to Start.
        leaveShop();
        if (!tap(engine, kLevels + "Next")) return false;
        say(engine, "goes on to the shop");
        return true;
      }
    }
    for (const platform::Transform* t : shownList->transform().children()) {
      std::string level = list + "/" + t->gameObject().name();
      if (!shown(engine, level + "/Glow")) continue;
      if (!tap(engine, level)) return false;
      say(engine, "picks " + t->gameObject().name());
      return true;
    }
    if (!tap(engine, kLevels + "Chapters")) return false;
    say(engine, "finds no open level in Chapter " + std::to_string(c) + ", back to the chapters");
    return true;
  }
  // The chapters in turn; a locked one does not open.
  for (int tries = 0; tries < kChapters; ++tries) {
    // Steps 0, 1, 2, 3, 1 and so on. The value survives between calls, so after Chapter 1 proves
    // to have no open level the search resumes at Chapter 2.
    chapter_ = chapter_ % kChapters + 1;
    if (!tap(engine, kLevels + "Chapter " + std::to_string(chapter_))) continue;
    say(engine, "opens Chapter " + std::to_string(chapter_));
    return true;
  }
  return false;
}

bool BotMenus::nextCategory() {
  ++category_;
  weapon_ = 2;
  picked_ = false;
  // False because nothing was tapped here, so look() takes up the next kind without a pause.
  return false;
}

// One step of the visit: open a kind's tab, pick a weapon to read its price, buy it when the
// cash covers it, else look at the next cheaper one; the free one is always owned.
bool BotMenus::shop(platform::Engine& engine) {
  if (category_ >= static_cast<int>(kKinds.size())) {
    if (!tap(engine, kShop + "Start")) return false;
    say(engine, "starts the mission");
    return true;
  }
  std::string kind(kKinds[static_cast<std::size_t>(category_)]);
  std::string buttons = kShop + kind + " Buttons/";
  if (!shown(engine, kShop + kind + " Buttons")) return tap(engine, kShop + kind + " Tab");
  std::string weapon = kind + " weapon " + std::to_string(weapon_);
  if (!picked_) {
    // The price is read on a later call, after the tap interval; a failed tap leaves picked_ false
    // and is repeated.
    picked_ = tap(engine, buttons + "Weapon " + std::to_string(weapon_));
    return picked_;
  }
  // No Buy button for the picked weapon is taken to mean it is owned, which settles this kind.
  if (!shown(engine, buttons + "Buy")) {
    if (weapon_ > 0) say(engine, "keeps " + weapon + ", already bought");
    return nextCategory();
  }
  long long price = amountOf(textOf(engine, kShop + "Weapons/Price"));
  long long cash = amountOf(textOf(engine, kShop + "Cash Box/Cash"));
  // With 6000 cash and prices of 9000 and 5000, the first is passed over and the second bought. A
  // price label without digits never leads to a purchase.
  if (price >= 0 && cash >= price) {
    if (!tap(engine, buttons + "Buy")) return false;
    say(engine, "buys " + weapon + " for " + std::to_string(price) + " of its " +
                    std::to_string(cash) + " cash");
    nextCategory();
    return true;
  }
  --weapon_;
  // Cleared so that the cheaper weapon is tapped before its price is read.
  picked_ = false;
  return false;
}

}  // namespace sniper
