#pragma once
// The sandbox's settings panel (grid size, spring rest factor and stiffness),
// its in-game toggles, the frame-rate text and the camera keys.
#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace springnet {

class UIManager : public engine::Behaviour {
 public:
  engine::Ref<engine::Slider> springSize, springStrength, verticalNodes, horizontalNodes;
  engine::Ref<engine::Text> sizeField, strengthField, vertField, horizField;
  engine::Ref<engine::Text> fps;
  engine::Ref<engine::GameObject> inGameField;
  float deltaTime = 0;
  engine::Ref<engine::Camera> camera;
  // The settings panel and the in-game controls: the panel gives way to the
  // controls once a net is built, and stays when none could be.
  engine::Ref<engine::GameObject> settingsPanel, inGameBar;
  // The slider values last seen: size, strength, vertical, horizontal.
  std::array<float, 4> previousSettings{};

  // The panel's start button: the settings into the net, then the build.
  void updateSettings();
  // Back to the settings panel (the net stays until the next start).
  void ShowSettings();
  // The sliders' change event: the first changed slider (size, strength,
  // vertical, horizontal) is snapped, shown and remembered.
  void changeSetting(float obj = 0);

  void Start() override;
  void Update() override;

  // A value with one decimal and group separators ("1,234.5").
  static std::string OneDecimal(float value);
  // value / 0.1 rounded half to even, times 0.1.
  static float SnapToTenth(float value);
};

}  // namespace springnet
