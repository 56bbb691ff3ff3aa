// Scene-file names of the interface widgets. Buttons' "onClick" and sliders' "onValueChanged"
// are binding lists; they run before any action added in code.
#pragma once

namespace platform {

class Registry;

void registerUiComponents(Registry& reg);

}  // namespace platform
