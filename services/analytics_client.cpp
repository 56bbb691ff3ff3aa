/*
 * Records events at once, but holds dependency checks and subscriptions until frameBegin. That
 * call first answers the waiting checks, then gives the token to new subscribers, and last polls
 * the inbox when it is due. One token serves the whole run and is made on the first frame that has
 * a subscriber.
 */
#include "services/analytics_client.h"

#include <random>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace sniper {

namespace {

// The device's registration token: random per run, and never written down.
std::string makeToken() {
  // Masking with 15 keeps four bits, one hex digit: 0xA7 gives 7. The 32 digits make 128 bits.
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 32; ++i) token += kHex[device() & 15];
  return token;
}

}  // namespace

// An empty data path is passed on as empty; joining a file name to it would give a relative path
// in the working directory.
AnalyticsClient::AnalyticsClient(platform::Engine& engine)
    : EngineModule(engine),
      sink_(std::make_unique<EventLogFile>(engine.app().persistentDataPath().empty()
                                               ? std::filesystem::path()
                                               : engine.app().persistentDataPath() /
                                                     "analytics_events.jsonl")),
      inbox_(engine.app().persistentDataPath().empty()
                 ? std::filesystem::path()
                 : engine.app().persistentDataPath() / "push_inbox") {}

void AnalyticsClient::logEvent(std::string_view name) {
  if (!sink_) throw AnalyticsError("there is nowhere to record events");
  sink_->record(engine().time().unscaledTime, name);
}

void AnalyticsClient::checkAndFixDependencies(StatusHandler done) {
  pendingChecks_.push_back(std::move(done));
}

std::uint64_t AnalyticsClient::subscribe(TokenHandler onToken, MessageHandler onMessage) {
  // Ids start at 1 and are not reused, so unsubscribing twice cannot remove somebody else's
  // subscription.
  std::uint64_t id = nextSubscription_++;
  subscribers_[id] = Subscriber{std::move(onToken), std::move(onMessage)};
  // Makes the inbox due at once, instead of after the rest of the current interval.
  nextPoll_ = engine().time().unscaledTime;
  return id;
}

void AnalyticsClient::unsubscribe(std::uint64_t subscription) { subscribers_.erase(subscription); }

void AnalyticsClient::frameBegin() {
  if (!pendingChecks_.empty()) {
    std::string why;
    int status = inbox_.prepare(why) ? kAvailable : kUnavailableDataFolder;
    if (status != kAvailable) engine().log().error("Push inbox cannot be used: " + why);
    std::vector<StatusHandler> checks;
    // The list is emptied before the handlers run, so a check requested by one of them waits for
    // the next frame and does not alter the list being walked.
    checks.swap(pendingChecks_);
    for (const StatusHandler& done : checks) done(status);
  }
  if (subscribers_.empty()) return;
  if (token_.empty()) token_ = makeToken();
  // Handlers may unsubscribe while they run, so each is looked up again before its call.
  std::vector<std::uint64_t> waiting;
  for (const auto& [id, s] : subscribers_)
    if (!s.tokenSent) waiting.push_back(id);
  for (std::uint64_t id : waiting) {
    auto it = subscribers_.find(id);
    if (it == subscribers_.end()) continue;
    // Marked before the call, so the token is not sent twice. The handler is copied because
    // unsubscribing from within it would destroy the stored one while it runs.
    it->second.tokenSent = true;
    TokenHandler handler = it->second.onToken;
    if (handler) handler(token_);
  }
  if (subscribers_.empty()) return;
  double now = engine().time().unscaledTime;
  if (now < nextPoll_) return;
  // Counted from now, not from the missed due time: due at 5.0 and reached at 5.3, the next poll
  // is at 6.3, and a long stall causes one poll, not several.
  nextPoll_ = now + kInboxPollSeconds;
  inbox_.take([this](const PushMessage& m) { deliver(m); },
              [this](const std::string& line) { engine().log().error(line); });
}

void AnalyticsClient::deliver(const PushMessage& message) {
  // Copies let handlers subscribe or unsubscribe freely; one removed by an earlier handler still
  // gets this message.
  std::vector<MessageHandler> handlers;
  for (const auto& [id, s] : subscribers_)
    if (s.onMessage) handlers.push_back(s.onMessage);
  for (const MessageHandler& handler : handlers) handler(message);
}

}  // namespace sniper
