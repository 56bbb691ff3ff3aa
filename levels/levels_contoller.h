// The mission's layout: which environment it plays in, where its enemies may stand, and the
// vantage points the player may be moved to.
//
// The scene prepares everything: per environment, one holder object whose direct children are
// the enemy spots, one whose children are the player's vantage points, and one whose child i
// carries the waypoint path that belongs to vantage point i. Randomness only chooses among
// those children. The layout is made once, when the component first runs (after the scene's
// render settings have been reset, so the sky and fog it sets stay).
#pragma once

#include <vector>

#include "platform/nav/waypoint_path.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/object/template.h"
#include "platform/render/material.h"

namespace platform {
class GameObject;
class Registry;
class Transform;
}  // namespace platform

namespace sniper {

// The environment of a mission: 0, 3, 5, 6 the Arabic city; 2, 8, 9 the indoor city; 1, 4, 7
// the forest; any other mission keeps `randomDraw` (drawn from 0 to 2).
int environmentForMission(int mission, int randomDraw);

// The spot an enemy spot draw settles on: `draw` itself when free, else the first free spot
// above it, else the first free one below it; -1 when every spot is taken or `draw` is outside.
int pickFreeSpot(const std::vector<int>& isallocated, int draw);

class LevelsContoller final : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;
  using PathRef = platform::Ref<platform::WaypointPath>;

  // Taken flags of the chosen environment's enemy spots (0 free, 1 taken), in spot order.
  std::vector<int> isallocated;
  ObjectRef ArabicEnemy_PositionHolder, IndoorEnemy_PositionHolder, ForestEnemy_PositionHolder;
  ObjectRef ArabicPlayer_PositionHolder, IndoorPlayer_PositionHolder, ForestPlayer_PositionHolder;
  // Filled by the layout with the children of the enemy spot holders.
  std::vector<ObjectRef> ArabicCityPostions, IndoorCityPostions, ForestPostions;
  // By environment index: the model copied into the scene and the marker it is placed at.
  std::vector<platform::TemplateRef> City;
  std::vector<ObjectRef> CityPosition;
  // Filled by the layout with the children of the vantage point holders.
  std::vector<ObjectRef> ArabicPlayerPostions, indoorPlayerPostions, ForestPlayerPostions;
  // At least 5; entry 4 is the forest's sky, and the random sky never takes the last one.
  std::vector<platform::MaterialRef> skyboxes;
  ObjectRef ArabicdummyPlayer_PositionHolder, IndoordummyPlayer_PositionHolder,
      ForestdummyPlayer_PositionHolder;
  // Filled by the layout with the paths carried by the children of the dummy path holders.
  std::vector<PathRef> ArabicPlayerPath, indoorPlayerPath, ForestPlayerPath;
  // The chosen environment's paths.
  std::vector<PathRef> paths;
  // Carries a path follower, started on the path of each vantage point handed out.
  ObjectRef DummyPlayer;
  // The chosen environment's vantage points.
  std::vector<ObjectRef> PlayerPostions;

  // Environment index: 0 Arabic city, 1 indoor city, 2 forest; other values do nothing.
  void AssignedEnemyRandomPostion(int TempIndex);
  void AssignedPlayerRandomPostion(int TempIndex);
  // Sky, the environment model and fog.
  void EnvironmentGenerator(int TempIndex);
  // A free enemy spot, now taken; nullptr (with an error line) when none is left.
  platform::GameObject* EnemyGenerator();
  // A random vantage point of the chosen environment; starts DummyPlayer on its path.
  // nullptr (with an error line) when the environment has none.
  platform::Transform* GetPlayerPosition();

  // Children of an environment's enemy spot holder (0 when it is unset or not an environment).
  int enemySpotCount(int environment) const;

  // The chosen environment's enemy spots, in spot order.
  const std::vector<ObjectRef>& randomPostions() const { return RandomPostions; }

 protected:
  void onStart() override;

 private:
  std::vector<ObjectRef> RandomPostions;
};

void registerLevelsContollerComponents(platform::Registry& reg);

}  // namespace sniper
