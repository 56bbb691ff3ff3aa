// The orbiting kill camera, on a child named "RotateCam" of every enemy (the child carries its
// own camera and a vignette effect). Activating the child starts it: the game slows to 0.35,
// the camera spirals in toward the enemy for 1.8 s and circles it until 2 s of game time have
// passed, then the child hides itself and the main camera is back. While it moves in, the
// player takes no damage. The last kill of a shot adds the vignette and chromatic aberration.
// It keeps the enemy's body (its part tagged "Body", when it has one) in the middle of the
// picture rather than the feet it stands on, so that a falling victim stays in view.
//
// Several may overlap (two quick kills): the first one takes note of the time scale and the
// countdown as it found them, and the last one to end puts them back. While a dialog or the
// pause holds the game, neither end touches the scale, and the countdown waits for the dialog
// to close (settle()).
#pragma once

#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Camera;
class Registry;
class Transform;
}  // namespace platform

namespace sniper {

class RotateCam final : public platform::Component {
 public:
  // A kill camera is moving in: the player takes no damage.
  static bool rot_cam_on;
  // The enemy circled: the camera's parent, taken when the camera is created.
  platform::Ref<platform::GameObject> target;
  // The inward motion has stopped.
  bool stop = false;

  void StopIt();
  void FalseThis();

  // Kill cameras still running in this scene.
  static int running();
  // Puts the countdown back once no dialog holds the game any more, when a kill camera ended
  // behind one. The scene's shot controller calls it every frame.
  static void settle();
  // A new scene starts with no kill camera running.
  static void resetForScene();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  void begin();
  void finish();
  void setVignette(bool on);
  platform::Vec3 focusPoint() const;

  platform::Camera* camera_ = nullptr;
  platform::Ref<platform::GameObject> body_;
  bool began_ = false;
  bool finished_ = false;
  bool movingIn_ = false;
  bool skipped_ = false;
  std::int64_t firstFrame_ = 0;
};

void registerRotateCamComponents(platform::Registry& reg);

}  // namespace sniper
