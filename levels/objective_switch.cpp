// The objective handler's switch between objectives under the fading overlay, the missions'
// scripted steps and the highlighted message.
#include <charconv>
#include <string_view>

#include "character/ai_controller.h"
#include "levels/entry_check.h"
#include "levels/objective_handler.h"
#include "levels/objective_tuning.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"

namespace sniper {

using platform::GameObject;

namespace {

// Missions whose later objectives get their own tuning.
constexpr int kRetunedMission = 4;

// A fade's diagnostic line, "<label><alpha>" with the shortest text that reads back as the same
// float, put together on the stack: the fade logs one each frame.
class AlphaLine {
 public:
  AlphaLine(std::string_view label, float alpha) {
    size_ = label.copy(text_, sizeof text_);
    auto [end, ec] = std::to_chars(text_ + size_, text_ + sizeof text_, alpha);
    if (ec == std::errc()) size_ = static_cast<std::size_t>(end - text_);
    else text_[size_++] = '?';
  }
  std::string_view text() const { return {text_, size_}; }

 private:
  char text_[48];
  std::size_t size_ = 0;
};

void setAlpha(platform::Image& image, float alpha) {
  platform::Color c = image.color();
  c.a = alpha;
  image.setColor(c);
}

float frameStep(const platform::Component& c) {
  return static_cast<float>(c.engine().time().deltaTime);
}

}  // namespace

// ---- Fade -----------------------------------------------------------------------------------

// The alpha moves by the frame's scaled step, so the fade takes about a second each way and
// may overshoot its bound by one step; the switch and the end come on the frame after.
void ObjectiveHandler::FadingIn() {
  float alpha = toFade->color().a;
  engine().log().debug(AlphaLine("in: ", alpha).text());
  if (alpha < 1) {
    setAlpha(*toFade, alpha + frameStep(*this));
  } else {
    fadeIn = false;
    fadeOut = true;
    OutOfViewProcess();
  }
}

void ObjectiveHandler::FadingOut() {
  float alpha = toFade->color().a;
  engine().log().debug(AlphaLine("out: ", alpha).text());
  if (alpha > 0) {
    setAlpha(*toFade, alpha - frameStep(*this));
  } else {
    fading = false;
    fadeIn = false;
    fadeOut = false;
    toFade->gameObject().setActive(false);
  }
}

void ObjectiveHandler::OutOfViewProcess() {
  Objective* previous = objectiveAt(Progress - 1);
  Objective* current = objectiveAt(Progress);
  if (previous) leaveObjective(*previous);
  if (current) createLaterObjectiveContent(*current);
  if (currentLevel == kRetunedMission) applyTuning(false, Progress);
  if (current && current->type == ObjectiveTypes::Kill)
    Enemies = static_cast<int>(current->AsociatedObjects.size());
  // A rescue is fought unarmed with the rescued on the player's back; leaving it gives the
  // weapon back. Any other switch keeps the weapon in hand (a second wave is fought armed).
  bool carry = current && current->type == ObjectiveTypes::Rescue;
  bool carried = previous && previous->type == ObjectiveTypes::Rescue;
  if (carry != carried) setCarrying(carry);
  if (current) {
    if (current->SwitchPlayer)
      SwitchPlayerPosition(current->PositionRef ? &current->PositionRef->transform() : nullptr);
    if (current->Use) applyLists(*current);
  }
}

void ObjectiveHandler::leaveObjective(Objective& previous) {
  for (AssociatedObject& a : previous.AsociatedObjects) {
    if (!a.DisableOnNext) continue;
    if (a.Prefab) {
      if (a.Instanced) engine().destroy(*a.Instanced);
    } else if (a.AObject) {
      a.AObject->setActive(false);
    }
  }
}

void ObjectiveHandler::createLaterObjectiveContent(Objective& current) {
  for (std::size_t k = 0; k < current.AsociatedObjects.size(); ++k) {
    AssociatedObject& a = current.AsociatedObjects[k];
    if (!a.Prefab) {
      if (a.AObject) a.AObject->setActive(true);
      continue;
    }
    if (!a.AObject) {
      reportProblem(*this, "entry " + std::to_string(k) + " of objective " +
                               std::to_string(Progress) + " has a Prefab but no AObject place");
      continue;
    }
    a.Instanced = engine().instantiate(*a.Prefab, a.AObject->transform().position(),
                                       a.AObject->transform().rotation());
    AIController* ai =
        a.Instanced ? a.Instanced->getComponentInChildren<AIController>(true) : nullptr;
    if (ai) applyAiSettings(*ai, laterObjectiveDefaults(currentLevel));
  }
}

// ---- Scripted steps -------------------------------------------------------------------------

void ObjectiveHandler::level_caseScenerio() {
  auto hideFirstObjectiveObject = [this](int entry) {
    Objective* first = objectiveAt(0);
    if (!first) return;
    auto array = [this] {
      return "AllObjectives[" + std::to_string(currentLevel) + "].All[0].AsociatedObjects";
    };
    if (!hasEntry(*this, array, first->AsociatedObjects.size(), entry)) return;
    const auto& object = first->AsociatedObjects[static_cast<std::size_t>(entry)].AObject;
    if (object) object->setActive(false);
  };
  auto progressLater = [this] { invoke("Progressed", 3, [this] { Progressed(); }); };

  auto at = [this](int mission, int progress) {
    return currentLevel == mission && Progress == progress;
  };
  if (at(1, 1)) {
    engine().log().debug("Current Progress 1");
  } else if (at(1, 3)) {
    checklastobjective(" Now Shoot Barral to Destroy Tank ");
  } else if (at(1, 4)) {
    checklastobjective(" Go to the Final Check Point. ");
  } else if (at(2, 3)) {
    checklastobjective("Congratulations All prisoners are free Now");
    progressLater();
  } else if (at(11, 2) || at(12, 2)) {
    hideFirstObjectiveObject(1);
    progressLater();
  } else if (at(13, 2)) {
    hideFirstObjectiveObject(2);
    hideFirstObjectiveObject(3);
  } else if (at(14, 2)) {
    hideFirstObjectiveObject(1);
  }
}

// ---- Highlighted message --------------------------------------------------------------------

void ObjectiveHandler::checklastobjective(std::string text) {
  lastcheckpointtext->setText(std::move(text));
  invoke("on_highlightedtext", 3, [this] { on_highlightedtext(); });
  invoke("off_highlightedtext", 8, [this] { off_highlightedtext(); });
}

void ObjectiveHandler::settextontext(std::string settext) {
  lastcheckpointtext->setText(std::move(settext));
  invoke("on_highlightedtext", 0.1, [this] { on_highlightedtext(); });
  invoke("off_highlightedtext", 3, [this] { off_highlightedtext(); });
}

void ObjectiveHandler::on_highlightedtext() {
  if (GameObject* box = lastcheckpointtext->gameObject().parentObject()) box->setActive(true);
  else reportProblem(*this, "lastcheckpointtext has no parent object to show");
}

void ObjectiveHandler::off_highlightedtext() {
  if (GameObject* box = lastcheckpointtext->gameObject().parentObject()) box->setActive(false);
  else reportProblem(*this, "lastcheckpointtext has no parent object to hide");
}

// ---- Hiding the current enemies -------------------------------------------------------------

namespace {

void showMarked(Objective* objective, bool show) {
  if (!objective || objective->type != ObjectiveTypes::Kill) return;
  for (AssociatedObject& a : objective->AsociatedObjects)
    if (a.DisableOnNext && a.AObject) a.AObject->setActive(show);
}

}  // namespace

void ObjectiveHandler::Pauseenemies() { showMarked(objectiveAt(Progress), false); }
void ObjectiveHandler::Resumeenemies() { showMarked(objectiveAt(Progress), true); }

}  // namespace sniper
