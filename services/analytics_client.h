// The analytics and push-messaging client: an engine module that records named events and
// hands push messages from the local inbox to the handlers subscribed to it.
//
// Events go to the sink, by default the append-only event log "analytics_events.jsonl" in the
// data folder, so nothing is lost while the machine is offline. Messages come from the folder
// "push_inbox" in the data folder (see services/push_inbox.h), looked at once a second of real
// time while anyone is subscribed.
//
// Everything runs on the main thread: the dependency check completes, and messages and the
// registration token are delivered, in frameBegin. The registration token is handed only to
// the handlers; the client never writes it anywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/module.h"
#include "services/event_sink.h"
#include "services/push_inbox.h"

namespace sniper {

class AnalyticsClient : public platform::EngineModule {
 public:
  // The dependency check's status when the client can be used.
  static constexpr int kAvailable = 0;
  // ... when its data folder cannot be used.
  static constexpr int kUnavailableDataFolder = 1;
  static constexpr double kInboxPollSeconds = 1.0;

  using StatusHandler = std::function<void(int status)>;
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage& message)>;

  explicit AnalyticsClient(platform::Engine& engine);

  // Records one event by name; throws AnalyticsError when the sink cannot record it.
  void logEvent(std::string_view name);
  // Replaces where events go (a test's sink).
  void setSink(std::unique_ptr<EventSink> sink) { sink_ = std::move(sink); }

  // Checks that messages can be received; `done` runs on the next frame with the status.
  void checkAndFixDependencies(StatusHandler done);

  // The token handler gets the device's registration token on the next frame.
  std::uint64_t subscribe(TokenHandler onToken, MessageHandler onMessage);
  void unsubscribe(std::uint64_t subscription);
  std::size_t subscriberCount() const { return subscribers_.size(); }

  const PushInbox& inbox() const { return inbox_; }

  void frameBegin() override;

 private:
  struct Subscriber {
    TokenHandler onToken;
    MessageHandler onMessage;
    bool tokenSent = false;
  };
  void deliver(const PushMessage& message);

  std::unique_ptr<EventSink> sink_;
  PushInbox inbox_;
  std::vector<StatusHandler> pendingChecks_;
  std::map<std::uint64_t, Subscriber> subscribers_;
  std::uint64_t nextSubscription_ = 1;
  std::string token_;
  double nextPoll_ = 0;
};

}  // namespace sniper
