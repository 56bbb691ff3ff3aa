/*
 * Looks up the current mission's narrator, then starts a routine that types the narrator's first
 * message and activates the matching voice object. Text and voice are tested apart, so a missing
 * message does not keep the voice from playing.
 */
#include "levels/message_typing.h"

#include "core/global_scripts.h"
#include "levels/entry_check.h"
#include "levels/mission_texts.h"
#include "platform/object/game_object.h"

namespace sniper {

namespace {

// The parameters are taken by value because the routine outlives the call that starts it:
// references would dangle when it resumes after a wait.
platform::Routine typeCharacters(platform::Ref<platform::Text> label,
                                 std::vector<std::string> characters, double delay) {
  for (const std::string& c : characters) {
    co_await platform::waitSeconds(delay);
    label->appendText(c);
  }
}

}  // namespace

void startNarratorTyping(platform::Component& owner, const NarratorMessages& messages,
                         platform::Ref<platform::Text> label) {
  int narrator = narratorOf(GlobalScripts::CurrLevelIndex);
  if (narrator < 0) return;
  const std::vector<std::string>& message = narrator == 0 ? messages.text : messages.text1;
  const char* name = narrator == 0 ? "text" : "text1";
  if (hasEntry(owner, name, message.size(), 0))
    owner.startRoutine(typeCharacters(label, splitCharacters(message[0]), narratorDelay(narrator)));
  if (hasEntry(owner, "sounds", messages.sounds.size(), narrator))
    messages.sounds[static_cast<std::size_t>(narrator)]->setActive(true);
}

}  // namespace sniper
