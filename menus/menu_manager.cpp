/*
 * Runs a small menu whose working buttons play a sound, then load the scene that follows the
 * active one or handle an exit dialog. Play and Continue share loadNextScene, which logs an error
 * if the menu is still there because the load failed. Exit hides the other controls while the
 * dialog is up, ButtonNo restores them and ButtonYes quits.
 */
#include "menus/menu_manager.h"

#include <string>

#include "core/load_watch.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

// Static, so it outlives the menu's scene; once loadNextScene clears it, nothing here sets it
// again.
bool MenuManager::mainmenufirst = true;

void MenuManager::sound() {
  platform::Ref<platform::AudioSource>(gameObject().getComponent<platform::AudioSource>())
      ->playOneShot(buttonSound);
}

void MenuManager::loadNextScene() {
  mainmenufirst = false;
  // Relative to the active scene: a menu at build index 0 loads 1, so the order of the build list
  // matters. The callback below copies the value because this local is gone by the time it runs.
  const int next = engine().scenes().activeIndex() + 1;
  engine().scenes().load(next);
  startRoutine(restoreIfStillHere(engine().scenes(), [this, next] {
    engine().log().error("The menu stays: build index " + std::to_string(next) +
                         " could not be loaded");
  }));
}

void MenuManager::Play() {
  sound();
  loadNextScene();
}

void MenuManager::Continue() {
  sound();
  loadNextScene();
}

void MenuManager::FeedBack() {}

void MenuManager::setControls(bool shown) {
  for (const ObjectRef* control : {&play, &feedback, &exitbt, &playerobj1})
    (*control)->setActive(shown);
}

void MenuManager::Exit() {
  sound();
  dialogexit->setActive(true);
  setControls(false);
}

void MenuManager::ButtonYes() {
  sound();
  engine().app().quit();
}

void MenuManager::ButtonNo() {
  sound();
  dialogexit->setActive(false);
  setControls(true);
}

void registerMenuManagerComponents(platform::Registry& reg) {
  using M = MenuManager;
  reg.component<M>("MenuManager")
      .field("dialogexit", &M::dialogexit)
      .field("play", &M::play)
      .field("feedback", &M::feedback)
      .field("exitbt", &M::exitbt)
      .field("playerobj1", &M::playerobj1)
      .field("buttonSound", &M::buttonSound)
      .op("Play", &M::Play)
      .op("Continue", &M::Continue)
      .op("FeedBack", &M::FeedBack)
      .op("Exit", &M::Exit)
      .op("ButtonYes", &M::ButtonYes)
      .op("ButtonNo", &M::ButtonNo)
      .check([](const M& m, platform::CheckReport& r) {
        const std::pair<const char*, const M::ObjectRef*> required[] = {
            {"dialogexit", &m.dialogexit},
            {"play", &m.play},
            {"feedback", &m.feedback},
            {"exitbt", &m.exitbt},
            {"playerobj1", &m.playerobj1}};
        for (const auto& [name, ref] : required)
          if (!*ref) r.problem(name, "must be set");
        // sound() uses this component untested on each of those buttons. The field name is empty
        // because the source sits on the object and is not a field.
        if (!m.gameObject().getComponent<platform::AudioSource>())
          r.problem("", "needs an AudioSource on its own object for the button sound");
      });
}

}  // namespace sniper
