// The bot's way through the screens around the missions, tapped as a player taps them: the
// advertising question of a first launch, the main menu's Play, the first sniper, the glowing
// level (the newest open one) of whichever chapter shows it, and the shop, where it buys the
// dearest weapon of each kind that the cash on screen affords, keeps the best one it owns
// otherwise, and presses Start. Every tap is a click of the input model at the middle of the
// widget, a moment after the last one; it reads only what the screen shows.
#pragma once

#include <string>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace sniper {

class BotMenus {
 public:
  // Real seconds between two taps: a player reads the screen before the next one.
  double TapInterval = 0.4;

  // Looks at the screen and, once the moment has passed, taps the next widget.
  void look(platform::Engine& engine);
  // The next visit to the shop looks at every weapon again.
  void leaveShop();

  // Taps the middle of the widget at `path` when it is shown and can be pressed.
  static bool tap(platform::Engine& engine, const std::string& path);
  static bool tap(platform::Engine& engine, platform::GameObject* widget);
  static bool shown(const platform::Engine& engine, const std::string& path);

 private:
  bool startScreen(platform::Engine& engine);
  bool levels(platform::Engine& engine);
  bool shop(platform::Engine& engine);
  bool nextCategory();

  double nextTap_ = 0;
  // The shop visit: the weapon kind looked at (3 once all were), the weapon of it being
  // considered (dearest first) and whether it has been picked to read its price.
  int category_ = 0;
  int weapon_ = 2;
  bool picked_ = false;
  int chapter_ = 0;
};

}  // namespace sniper
