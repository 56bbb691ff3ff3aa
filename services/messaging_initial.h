// Connects the game to push messages: starts the messaging client, logs what arrives, reports
// notification events through the analytics wrapper and opens the links of a message the
// player opened from its notification. Meant to live for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

struct PushMessage;

class MessagingInitial final : public platform::Component {
 public:
  // Links opened for one tapped notification; the rest are logged and left.
  static constexpr int kMaxLinksPerMessage = 3;

  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const PushMessage& message);

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  void dependenciesChecked(int status);

  std::uint64_t subscription_ = 0;
};

void registerMessagingInitialComponents(platform::Registry& reg);

}  // namespace sniper
