/*
 * Passes one registry on to the register function of each levels component and of the objective
 * records, so that a caller needs a single call. A new component of this folder becomes usable in
 * scenes by adding its call here.
 */
#include "levels/levels_registry.h"

#include "levels/check_point.h"
#include "levels/levels_contoller.h"
#include "levels/mission_controller.h"
#include "levels/objective_handler.h"
#include "levels/objective_records.h"
#include "levels/text_reading.h"
#include "levels/text_reading_success.h"
#include "levels/timer.h"
#include "levels/typing_text.h"

namespace sniper {

void registerLevelsComponents(platform::Registry& reg) {
  registerObjectiveRecords(reg);
  registerLevelsContollerComponents(reg);
  registerMissionControllerComponents(reg);
  registerTextReadingComponents(reg);
  registerTextReading_SuccessComponents(reg);
  registerTypingTextComponents(reg);
  registerObjectiveHandlerComponents(reg);
  registerCheckPointComponents(reg);
  registerTimerComponents(reg);
}

}  // namespace sniper
