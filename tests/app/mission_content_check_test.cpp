// The scene check of the missions' content: the shipped gameplay scene passes,
// and a copy with one fault each names the mission, objective or spot that
// breaks a mission.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/assets_location.h"
#include "app/game_scenes.h"
#include "support/temp_folder.h"

using namespace sniper;
using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// Writes edited copies of the shipped gameplay scene into a temporary folder and runs the scene
// check on each. The constructor parses the scene once into `scene`, and the helpers return
// references into that tree, so a test edits it in place. `check()` then saves the tree as it
// stands and returns what the check printed. One test saves it unchanged, the other makes one
// fault at a time and looks for the message that names it.
class MissionContentCheckTest : public ::testing::Test {
 protected:
  MissionContentCheckTest() {
    assets = findGameAssets().value_or("assets");
    std::ifstream in(assets / "scenes" / "demo_bank_01_QV38.scene.json");
    std::string text, line;
    // Lines that start with // are dropped because json::parse rejects comments by default. An
    // indented comment, or one behind a value, would still stop the parse.
    while (std::getline(in, line))
      if (line.rfind("//", 0) != 0) text += line + '\n';
    scene = json::parse(text);
    std::filesystem::create_directories(folder.path() / "scenes");
    // The copy of the scene sits in the temporary folder, so the templates are linked in beside
    // it, in the same layout as the assets. The target is made absolute because a relative link
    // would be resolved from the link's own folder.
    std::filesystem::create_directory_symlink(std::filesystem::absolute(assets / "templates"),
                                              folder.path() / "templates");
  }

  // Searches the top level of the scene only. The result is a reference, so assigning through it
  // changes `scene`; a missing name throws instead of letting a case edit nothing.
  json &objectNamed(const std::string &name) {
    for (json &o : scene["objects"])
      if (o["name"] == name) return o;
    throw std::runtime_error("no object " + name);
  }
  // Relies on the objectives being in the second component of Handler; reordering that object's
  // components in the scene breaks this lookup.
  json &missions() { return objectNamed("Handler")["components"][1]["fields"]["AllObjectives"]; }
  json &spots(const std::string &holder) {
    for (json &h : objectNamed("Layout")["children"])
      if (h["name"] == holder) return h["children"];
    throw std::runtime_error("no holder " + holder);
  }

  // What the check says of the scene as it stands now.
  std::string check() {
    std::filesystem::path file = folder.path() / "scenes" / "gameplay.scene.json";
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before runCheck opens it.
    std::ofstream(file) << scene.dump(2);
    std::ostringstream out, err;
    // The exit status is not looked at; the tests judge by the joined text of both streams.
    runCheck({file.string()}, out, err);
    return out.str() + err.str();
  }

  std::filesystem::path assets;
  json scene;
  testsupport::TempFolder folder{"sniper-content-check"};
};

// The baseline for the cases below: saving and reloading the scene adds no problem of its own, so
// a message there comes from the edit.
TEST_F(MissionContentCheckTest, TheShippedMissionsPass) {
  EXPECT_THAT(check(), HasSubstr("no problems"));
}

TEST_F(MissionContentCheckTest, EachBrokenMissionIsNamed) {
  struct Case {
    const char *fault;
    std::function<void()> apply;
    const char *message;
  };
  // Missions, objectives and entries are counted from 0 in the messages, as in the arrays: erasing
  // element 4 of mission 1 is reported as objective 4. Enemy spots are counted from 1: element 2
  // of the forest spots is reported as spot 3.
  const Case cases[] = {
      {"mission 1 loses its final checkpoint", [&] { missions()[1]["All"].erase(4); },
       "mission 1, objective 4 opens with \" Go to the Final Check Point. \" "
       "in the scripted "
       "steps but does not exist"},
      {"mission 2 loses the objective its step ends by itself",
       [&] { missions()[2]["All"].erase(3); },
       "mission 2, objective 3 follows the freed prisoners and ends by itself "
       "in the scripted "
       "steps but does not exist"},
      {"mission 2's prisoners are not a rescue",
       [&] { missions()[2]["All"][2]["type"] = "Secure"; },
       "mission 2, objective 2 must be the Rescue objective that frees the "
       "prisoners"},
      {"mission 6's checkpoints wait for a player who is never moved",
       [&] { missions()[6]["All"][2].erase("SwitchPlayer"); },
       "mission 6, objective 2 has checkpoints but does not move the player to "
       "them"},
      {"mission 9's extraction misses a vantage point",
       [&] { missions()[9]["All"][2]["AsociatedObjects"].erase(2); },
       "mission 9, objective 2 leaves a vantage point without a checkpoint"},
      {"mission 3's drum is swapped for a plain place",
       [&] {
         missions()[3]["All"][1]["AsociatedObjects"][0]["AObject"] = "Missions/Enemy Group 3";
       },
       "mission 3, objective 1, entry 0 is neither an enemy (Prefab) nor a "
       "mission object"},
      {"mission 3's van is missing from the blast control",
       [&] { objectNamed("Blast Control")["components"][0]["fields"]["Mission_OBJ"][3] = nullptr; },
       "mission 3, objective 1, entry 0 is the mission object 'Fuel Drum' but the "
       "RocketColisionChecker's Mission_OBJ has no entry for mission 3"},
      {"mission 7's drum is past the end of the blast control's list",
       [&] { objectNamed("Blast Control")["components"][0]["fields"]["Mission_OBJ"].erase(7); },
       "mission 7, objective 1, entry 0 is the mission object 'Fuel Drum' but the "
       "RocketColisionChecker's Mission_OBJ has no entry for mission 7"},
      {"the blast control is gone",
       [&] {
         // Removes the whole object, unlike the two cases above, which keep it and take away one
         // mission's entry.
         auto &objects = scene["objects"];
         for (auto it = objects.begin(); it != objects.end(); ++it)
           if ((*it)["name"] == "Blast Control") {
             objects.erase(it);
             // Erasing invalidates the iterator, so the loop must stop here.
             break;
           }
       },
       "mission 1, objective 3, entry 0 is the mission object 'Fuel Drum' but no "
       "RocketColisionChecker in the scene blows it up"},
      {"mission 0's second wave has nothing in it",
       [&] { missions()[0]["All"][1]["AsociatedObjects"] = json::array(); },
       "mission 0, objective 1 is a Kill objective with nothing to kill"},
      {"mission 7's last objective has nothing to end it",
       [&] {
         // Replaces the whole objective, so its checkpoints and its other fields go too.
         missions()[7]["All"][2] = {{"type", "Secure"}};
       },
       "mission 7, objective 2 has neither checkpoints nor a scripted step to "
       "end it"},
      {"an Arabic enemy spot stands out of sight",
       [&] {
         // At z 90 the nearest vantage point is 85 units off, well over the 40 that the sights
         // sense.
         spots("Arabic Enemy Spots")[0]["position"] = {0, 0, 90};
       },
       "enemy spot 1 of environment 0 is 85 units from the nearest vantage "
       "point; the sights "
       "sense 40"},
      {"a forest enemy spot is under the ground",
       [&] { spots("Forest Enemy Spots")[2]["position"][1] = -3; },
       "enemy spot 3 of environment 2 stands below the ground"},
  };
  const json shipped = scene;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fault);
    // Starts each case from the shipped scene, so faults don't add up. The edits look their
    // objects up when called, after this assignment, and so hold no reference into the replaced
    // tree.
    scene = shipped;
    c.apply();
    EXPECT_THAT(check(), HasSubstr(c.message));
  }
}

}  // namespace
