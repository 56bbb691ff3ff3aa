/*
 * Makes the gameplay manager known to the scene registry and checks how a scene has wired it. The
 * registration ties names to the manager's fields and operations and hands over the check
 * function, which reads a manager and adds its findings to a report without changing the object.
 * What the check demands follows from what the manager later dereferences or indexes, so a change
 * to that use belongs here too.
 */
#include <string>

#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "levels/mission_controller.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sniper {

namespace {

// Does not stop at the first problem, so one pass can report several. Later tests therefore guard
// against references that an earlier one has already found empty.
void checkManager(const GameManager_QV38& m, platform::CheckReport& r) {
  using M = GameManager_QV38;
  // Holds pointers to the references, so the loop reads the manager's own fields. The names repeat
  // those registered below.
  const std::pair<const char*, const M::ObjectRef*> required[] = {
      {"AllCutScenes", &m.AllCutScenes}, {"PlayButton", &m.PlayButton},
      {"Dummy_Cam", &m.Dummy_Cam},       {"Dummy_player", &m.Dummy_player},
      {"playerpanel", &m.playerpanel},   {"Player_Soldier", &m.Player_Soldier},
      {"Main_Camera", &m.Main_Camera},   {"Missionhandler", &m.Missionhandler},
      {"GameControls", &m.GameControls}, {"ContinueBtn", &m.ContinueBtn},
      {"LoadingPanel", &m.LoadingPanel}, {"stars", &m.stars}};
  for (const auto& [name, ref] : required)
    if (!*ref) r.problem(name, "must be set");
  // These three refer to components, not game objects, so their types do not fit the table above.
  if (!m.MobileControls) r.problem("MobileControls", "must be set");
  if (!m.OnSuccesTxt) r.problem("OnSuccesTxt", "must be set");
  if (!m.rateText) r.problem("rateText", "must be set");
  // The cut-scene is picked by mission number: with 9 children, mission 9 would ask for child 9
  // while the last is child 8.
  if (m.AllCutScenes && m.AllCutScenes->transform().childCount() < kMissionCount)
    r.problem("AllCutScenes", "needs a cut-scene child for each mission 0 to 9 (it has " +
                                  std::to_string(m.AllCutScenes->transform().childCount()) + ")");
  // Showing the player uses children 0 and 2, and index 2 exists only from a count of 3.
  if (m.Player_Soldier && m.Player_Soldier->transform().childCount() < 3)
    r.problem("Player_Soldier", "needs at least 3 children: the mesh (child 0) and child 2");
  // The manager dereferences this component when play starts, when it builds the success text and
  // when it moves on to the next mission.
  if (m.Missionhandler && !m.Missionhandler->getComponent<MissionController>())
    r.problem("Missionhandler", "has no MissionController");
  // Missions share sounds 0 to 2: missions 2 and 7 use index 2, so two entries would leave them
  // without one.
  if (m.sounds.size() < 3) r.problem("sounds", "needs 3 entries, one per mission sound");
  // An empty entry stops the scene start or the start of play half-way.
  const std::pair<const char*, const std::vector<M::ObjectRef>*> lists[] = {
      {"Panels", &m.Panels}, {"Deactive_Obj", &m.Deactive_Obj}, {"sounds", &m.sounds}};
  // Positions are reported from 0. An empty list passes here; only sounds has a minimum size,
  // tested above.
  for (const auto& [name, list] : lists)
    for (std::size_t i = 0; i < list->size(); ++i)
      if (!(*list)[i]) r.problem(name, "entry " + std::to_string(i) + " is not set");
  if (m.feedbackStars.size() != 5) r.problem("feedbackStars", "needs the 5 stars, from the left");
  // Runs whatever the count was, so four stars with one unset give two problems. The empty test
  // comes first because getComponent needs an object.
  for (std::size_t i = 0; i < m.feedbackStars.size(); ++i)
    if (!m.feedbackStars[i] || !m.feedbackStars[i]->getComponent<platform::Image>())
      r.problem("feedbackStars", "entry " + std::to_string(i) + " must be an object with an Image");
  if (!m.gameObject().compareTag("UI"))
    r.problem("",
              "must be on the object tagged \"UI\": the camera controller finds it by that "
              "tag");
}

}  // namespace

void registerGameManagerComponents(platform::Registry& reg) {
  using M = GameManager_QV38;
  // The numbers must match the enum's values, since scene files store the state as an integer.
  reg.enumeration<GameStates>("GameStates", {{"None", 0}, {"Start", 1}, {"Paused", 2}});
  // OnSuccessAfter is overloaded, so its cast picks the version without a parameter; the bare name
  // would be ambiguous.
  reg.component<M>("GameManager_QV38")
      .field("State", &M::State)
      // The scene may name it; the manager takes the object tagged "Player" when it first runs.
      .field("player", &M::player)
      .field("Panels", &M::Panels)
      .field("AllCutScenes", &M::AllCutScenes)
      .field("PlayButton", &M::PlayButton)
      .field("Deactive_Obj", &M::Deactive_Obj)
      .field("Dummy_Cam", &M::Dummy_Cam)
      .field("Dummy_player", &M::Dummy_player)
      .field("playerpanel", &M::playerpanel)
      .field("Player_Soldier", &M::Player_Soldier)
      .field("Main_Camera", &M::Main_Camera)
      .field("Missionhandler", &M::Missionhandler)
      .field("sounds", &M::sounds)
      .field("MobileControls", &M::MobileControls)
      .field("GameControls", &M::GameControls)
      .field("CAdd", &M::CAdd)
      .field("OnSuccesTxt", &M::OnSuccesTxt)
      .field("ContinueBtn", &M::ContinueBtn)
      .field("LoadingPanel", &M::LoadingPanel)
      .field("Tutorial", &M::Tutorial)
      .field("rateText", &M::rateText)
      .field("stars", &M::stars)
      .field("feedbackStars", &M::feedbackStars)
      .op("StartGame", &M::StartGame)
      .op("StartTheGamePlay", &M::StartTheGamePlay)
      .op("StartPlay", &M::StartPlay)
      .op("TutorialPlay", &M::TutorialPlay)
      .op("closeCAdds", &M::closeCAdds)
      .op("OnFailAfter", &M::OnFailAfter)
      .op("OnFail", &M::OnFail)
      .op("OnSuccessAfter", static_cast<void (M::*)()>(&M::OnSuccessAfter))
      .op("OnSuccess", &M::OnSuccess)
      .op("OnTapPause", &M::OnTapPause)
      .op("OnTapResume", &M::OnTapResume)
      .op("OnTapRestart", &M::OnTapRestart)
      .op("RestartOnFail", &M::RestartOnFail)
      .op("OnTapRestartAfterSuccess", &M::OnTapRestartAfterSuccess)
      .op("OnTapMain", &M::OnTapMain)
      .op("OnTapNext", &M::OnTapNext)
      .op("feedbackStar1", &M::feedbackStar1)
      .op("feedbackStar2", &M::feedbackStar2)
      .op("feedbackStar3", &M::feedbackStar3)
      .op("feedbackStar4", &M::feedbackStar4)
      .op("feedbackStar5", &M::feedbackStar5)
      .op("OnRated", &M::OnRated)
      .op("OnLater", &M::OnLater)
      .op("OnSuccessRate", &M::OnSuccessRate)
      .op("rateButton", &M::rateButton)
      .check(checkManager);
}

}  // namespace sniper
