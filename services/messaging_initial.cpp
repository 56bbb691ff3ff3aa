/*
 * Subscribes to push messages once the analytics client has answered that its dependencies are
 * available, and handles what then arrives. onStart asks, dependenciesChecked subscribes, and
 * onDestroy ends the subscription. The handlers run only between those last two steps, and
 * subscription_ at 0 means there is nothing to end.
 */
#include "services/messaging_initial.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/ref.h"
#include "platform/scene/registry.h"
#include "services/analytics_client.h"
#include "services/custom_analytics.h"

namespace sniper {

void MessagingInitial::onStart() {
  platform::Ref<MessagingInitial> self(this);
  // The callback holds a Ref instead of this, so an answer that comes after the component is gone
  // does nothing.
  engine().module<AnalyticsClient>().checkAndFixDependencies([self](int status) {
    if (MessagingInitial* m = self.get()) m->dependenciesChecked(status);
  });
}

void MessagingInitial::dependenciesChecked(int status) {
  platform::Log& log = engine().log();
  if (status != AnalyticsClient::kAvailable) {
    log.error("Push messages: the messaging client cannot be used.");
    log.error("Push messages: unresolved dependency status " + std::to_string(status));
    return;
  }
  // These handlers capture this directly, so the subscription must not outlive the component;
  // onDestroy sees to that through the stored id.
  subscription_ = engine().module<AnalyticsClient>().subscribe(
      [this](const std::string& token) { OnTokenReceived(token); },
      [this](const PushMessage& message) { OnMessageReceived(message); });
  log.error("Push messages: the messaging client is ready.");
}

void MessagingInitial::onDestroy() {
  if (subscription_ == 0) return;
  if (auto* client = engine().findModule<AnalyticsClient>()) client->unsubscribe(subscription_);
  subscription_ = 0;
}

// Logs only that a token came; its value stays out of the log.
void MessagingInitial::OnTokenReceived(const std::string&) {
  engine().log().error("Push messages: received a registration token.");
}

void MessagingInitial::OnMessageReceived(const PushMessage& message) {
  platform::Log& log = engine().log();
  log.error("Received a new message from: " + message.from);
  nlohmann::json data(message.data);
  // Without the replace handler, dump throws on text that is not valid UTF-8, and this call stands
  // outside the try blocks below.
  log.error("Received a new message Data Value: " +
            data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  // Has a try of its own, so that a failed report does not keep the links below from being
  // handled.
  try {
    CustomAnalytics::logNotificationOpened(message.notificationOpened ? "Notification_Opened"
                                                                      : "Notification_Received");
  } catch (const std::exception& e) {
    log.error(
        std::string("Push messages: the messaging client is not usable in message handling: ") +
        e.what());
  }
  int opened = 0, held = 0;
  try {
    // Every value is logged, but only an opened message leads to links. With five values, the
    // first three in key order are opened and held ends at 2.
    for (const auto& [key, value] : message.data) {
      log.error("Received a new message Data Value: " + value);
      if (!message.notificationOpened) continue;
      // One tap must not open a browser window per value of a flooded message.
      if (opened == kMaxLinksPerMessage) {
        ++held;
        continue;
      }
      ++opened;
      CustomAnalytics::logNotificationOpened("Click");
      engine().app().openUrl(value);
    }
  } catch (const std::exception&) {
    log.error("OnMessageReceived Failed");
  }
  if (held > 0)
    log.warning("Push messages: " + std::to_string(held) + " more links of the message from " +
                message.from + " are not opened (at most " + std::to_string(kMaxLinksPerMessage) +
                " a message)");
}

void registerMessagingInitialComponents(platform::Registry& reg) {
  reg.component<MessagingInitial>("MessagingInitial");
}

}  // namespace sniper
