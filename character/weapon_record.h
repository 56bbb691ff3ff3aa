// A weapon's numbers, read from the weapon templates: every gun of the game is one record, so
// tuning a rifle is an edit of data, not of code.
#pragma once

#include <string>

namespace platform {
class Registry;
}

namespace sniper {

struct WeaponRecord {
  std::string Name;
  // Health taken by one hit (the hit record's Damage).
  float Damage = 50;
  // Seconds of game time between two shots.
  float FireInterval = 1.0f;
  // The crosshair's jump per shot, as a fraction of the screen height, and how much of that
  // offset comes back per second.
  float RecoilKick = 0.04f;
  float RecoilRecovery = 0.12f;
  // Rounds per magazine (0: never reloads) and the seconds a reload takes.
  int Magazine = 5;
  float ReloadTime = 2.0f;
  // The scope's field of view range in degrees: the zoom slider moves between them.
  float MinZoom = 10;
  float MaxZoom = 45;
  // Metres a shot reaches.
  float Range = 2000;
};

void registerWeaponRecord(platform::Registry& reg);

}  // namespace sniper
