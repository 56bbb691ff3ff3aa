// The rate prompt's operations of the gameplay manager: the feedback stars and the two answers.
#include <string>

#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "core/held_sum.h"
#include "core/pref_keys.h"
#include "levels/entry_check.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sniper {

namespace {

constexpr platform::Color kLitStar{1, 0.9215686f, 0.01568628f, 1};

}  // namespace

// Only writes a debug line: no code shows the prompt, and the success dialog opens either way.
void GameManager_QV38::checkRatePrompt() {
  platform::PrefStore& prefs = engine().prefs();
  if (GlobalScripts::CurrLevelIndex == 2 && prefs.getInt(prefkeys::RateSeen, 0) < 2 &&
      prefs.getInt(prefkeys::Rated, 0) != 1)
    engine().log().debug("rateShow");
}

void GameManager_QV38::feedbackStar(int k) {
  platform::PrefStore& prefs = engine().prefs();
  prefs.setInt(prefkeys::RateCheck, heldSum(prefs.getInt(prefkeys::RateCheck, 0), 1));
  startRoutine(rateLaterButton());
  for (int i = 0; i < k; ++i) {
    if (!hasEntry(*this, "feedbackStars", feedbackStars.size(), i)) break;
    auto* image = feedbackStars[static_cast<std::size_t>(i)]->getComponent<platform::Image>();
    if (image) image->setColor(kLitStar);
    else
      reportProblem(*this, "feedbackStars entry " + std::to_string(i) + " has no Image to light");
  }
}

// Real time, so the thank-you also comes while the game is frozen behind a dialog.
platform::Routine GameManager_QV38::rateLaterButton() {
  co_await platform::waitRealSeconds(1);
  rateText->gameObject().setActive(true);
  stars->setActive(false);
}

void GameManager_QV38::OnRated() {
  GameDialogs_QV38::instance->RateUsPanel->setActive(false);
  engine().prefs().setInt(prefkeys::Rated, 1);
  GameDialogs_QV38::instance->Dia_Success();
}

void GameManager_QV38::OnLater() {
  GameDialogs_QV38::instance->RateUsPanel->setActive(false);
  OnSuccess();
  platform::PrefStore& prefs = engine().prefs();
  prefs.setInt(prefkeys::RateSeen, heldSum(prefs.getInt(prefkeys::RateSeen, 0), 1));
}

void GameManager_QV38::OnSuccessRate() { GameDialogs_QV38::instance->Dia_Rate(); }

}  // namespace sniper
