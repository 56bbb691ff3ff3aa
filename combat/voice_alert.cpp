#include "combat/voice_alert.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"

namespace sniper {

namespace {

constexpr double kAlertSeconds = 4;

}  // namespace

void Voice_Alert::onTriggerEnter(platform::Collider& other) {
  platform::GameObject& who = other.gameObject();
  engine().log().debug(who.tag());
  engine().log().debug(who.name());
  if (!who.compareTag("Player")) return;
  engine().log().debug("Played Sound");
  AlertOn();
}

void Voice_Alert::AlertOn() {
  // The zone is on its way out once it has fired: a second visit within the 4 s shows nothing
  // new and must not start a second removal.
  if (fired_) return;
  fired_ = true;
  if (AlertText) AlertText->setActive(true);
  startRoutine(AlertOff());
}

platform::Routine Voice_Alert::AlertOff() {
  co_await platform::waitSeconds(kAlertSeconds);
  if (AlertText) AlertText->setActive(false);
  engine().destroy(gameObject());
}

void registerVoiceAlertComponents(platform::Registry& reg) {
  reg.component<Voice_Alert>("Voice_Alert")
      .field("AlertText", &Voice_Alert::AlertText)
      .field("Alert_msg", &Voice_Alert::Alert_msg)
      .op("AlertOn", &Voice_Alert::AlertOn);
}

}  // namespace sniper
