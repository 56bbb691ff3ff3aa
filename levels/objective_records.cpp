/*
 * Registers the objective records under their scene-file names, from the inside out: the objective
 * type and the associated object, then the objective that holds them, then the level that holds
 * the objectives.
 */
#include "levels/objective_records.h"

#include "platform/scene/registry.h"

namespace sniper {

void registerObjectiveRecords(platform::Registry& reg) {
  // The numbers must match the ObjectiveTypes values in the header, or a named type would load as
  // another.
  reg.enumeration<ObjectiveTypes>("ObjectiveTypes", {{"Secure", 0}, {"Kill", 1}, {"Rescue", 2}});
  reg.record<AssociatedObject>("AssociatedObject")
      .field("DisableOnNext", &AssociatedObject::DisableOnNext)
      .field("Prefab", &AssociatedObject::Prefab)
      .field("AObject", &AssociatedObject::AObject)
      .field("Instanced", &AssociatedObject::Instanced);
  // The name strings keep the members' spelling, "Asociated" with one s.
  reg.record<Objective>("Objective")
      .field("type", &Objective::type)
      .field("SwitchPlayer", &Objective::SwitchPlayer)
      .field("PositionRef", &Objective::PositionRef)
      .field("Use", &Objective::Use)
      .field("AsociatedObjectsToEnable", &Objective::AsociatedObjectsToEnable)
      .field("AsociatedObjectsToDisable", &Objective::AsociatedObjectsToDisable)
      .field("AsociatedObjects", &Objective::AsociatedObjects);
  reg.record<Level>("Level")
      .field("SwitchPlayer", &Level::SwitchPlayer)
      .field("PositionRef", &Level::PositionRef)
      .field("Name", &Level::Name)
      .field("All", &Level::All);
}

}  // namespace sniper
