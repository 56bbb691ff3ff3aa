/*
 * Polls the audio module each frame for its newest spoken line, puts new words into the label and
 * works out when they expire. Label and panel are then shown or hidden together.
 */
#include "combat/subtitles.h"

#include <algorithm>

#include "core/game_settings.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

namespace sniper {

double Subtitles::readingSeconds(std::size_t characters) {
  // Twenty characters give 1.5 + 0.06 * 20 = 2.7 s.
  return 1.5 + 0.06 * static_cast<double>(characters);
}

void Subtitles::onStart() { show(false); }

void Subtitles::onUpdate() {
  const platform::Audio::SpokenLine& spoken = engine().module<platform::Audio>().spoken();
  const double now = engine().time().unscaledTime;
  const bool wanted = engine().module<GameSettings>().current().subtitles;
  if (spoken.serial != seen_) {
    // Marked seen even with subtitles off, so switching them on later does not bring up an old
    // line.
    seen_ = spoken.serial;
    if (wanted && !spoken.text.empty() && Line) {
      Line->setText(spoken.text);
      // Counted from when the line was spoken, not from this frame.
      until_ = spoken.at + std::max(spoken.seconds, readingSeconds(spoken.text.size()));
    }
  }
  show(wanted && now < until_);
}

void Subtitles::show(bool shown) {
  if (Line && Line->enabled() != shown) Line->setEnabled(shown);
  if (Panel && Panel->activeSelf() != shown) Panel->setActive(shown);
}

void registerSubtitlesComponents(platform::Registry& reg) {
  reg.component<Subtitles>("Subtitles")
      .field("Line", &Subtitles::Line)
      .field("Panel", &Subtitles::Panel)
      .check([](const Subtitles& s, platform::CheckReport& r) {
        if (!s.Line) r.problem("Line", "must be set");
      });
}

}  // namespace sniper
