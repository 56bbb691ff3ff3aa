// The check of a mission's sight lines on its built level: the environment model copied in,
// the mission's props shown. Every enemy spot the first wave may be drawn on, every enemy post
// of a later wave and every object a kill objective asks to blow up must stand in clear sight
// of each place the player may stand during that objective, within the sights' range; a truck
// or a wall in between leaves the mission unwinnable from that vantage point.
#pragma once

namespace platform {
class CheckReport;
}

namespace sniper {

class ObjectiveHandler;

// Checks the mission being played (`ObjectiveHandler::currentLevel`) once play has started:
// the layout has built its environment and the mission's props are shown.
void checkSightLines(const ObjectiveHandler& handler, platform::CheckReport& report);

}  // namespace sniper
