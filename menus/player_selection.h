// The stand-alone character carousel: models only, with the second character locked until the
// player has reached level index 5.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class playerSelection final : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  std::vector<ObjectRef> playerList;
  // Hidden while the shown character is locked.
  ObjectRef selectButton;

  void ClickLeft();
  void ClickRight();
  void SelectBtton();
  void Back();

  int shown() const { return index; }

 protected:
  void onStart() override;

 private:
  void applyLock();

  int index = 0;
};

void registerPlayerSelectionComponents(platform::Registry& reg);

}  // namespace sniper
