/*
 * Sets the run's starting values: mission 0, with both flags clear.
 */
#include "core/global_scripts.h"

namespace sniper {

int GlobalScripts::CurrLevelIndex = 0;
bool GlobalScripts::GameStarted = false;
bool GlobalScripts::timeOver = false;

}  // namespace sniper
