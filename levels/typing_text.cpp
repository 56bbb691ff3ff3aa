/*
 * Types the current level's description into the dialog bar when the component starts; a level
 * with an empty description leaves the bar as it is. ShowDlgBar resets the shared buffers and
 * starts a routine that moves the split characters one by one into the shown string.
 */
#include "levels/typing_text.h"

#include "core/global_scripts.h"
#include "levels/mission_texts.h"
#include "platform/engine/engine.h"
#include "platform/scene/registry.h"

namespace sniper {

void TypingText::onStart() {
  std::string_view description = missionDescription(GlobalScripts::CurrLevelIndex);
  if (!description.empty()) ShowDlgBar(std::string(description));
}

void TypingText::ShowDlgBar(std::string messege) {
  engine().time().timeScale = 1;
  CharText = splitCharacters(messege);
  // The routine only appends to this string, so leftovers from an earlier text would stay in front
  // of the new one.
  Complete_Text.clear();
  Complete_Text.reserve(messege.size());
  DlgBar_Text->setText("");
  DlgBar_Text->setEnabled(true);
  startRoutine(typeDescription());
}

platform::Routine TypingText::typeDescription() {
  engine().time().timeScale = 1;
  // The fields are read afresh at every step: a restart of the bar changes what this typing
  // goes on with.
  for (std::size_t position = 0; position < CharText.size(); ++position) {
    Complete_Text += CharText[position];
    DlgBar_Text->assignText(Complete_Text);
    if (TypeSound) TypeSound->play();
    co_await platform::waitSeconds(TimePause);
  }
  co_await platform::waitSeconds(TimePause);
}

void registerTypingTextComponents(platform::Registry& reg) {
  reg.component<TypingText>("TypingText")
      .field("TimePause", &TypingText::TimePause)
      .field("DlgBar_Text", &TypingText::DlgBar_Text)
      .field("TypeSound", &TypingText::TypeSound)
      .op("ShowDlgBar", &TypingText::ShowDlgBar);
}

}  // namespace sniper
