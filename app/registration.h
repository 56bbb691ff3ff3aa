// Fills the component registry that scene files are read through, once per process.
#pragma once

namespace sniper {

void registerAllComponents();

}  // namespace sniper
