/*
 * Connects the settings sliders to the net and runs the frame-rate text and camera keys. A slider
 * change is tidied and shown by changeSetting, but it reaches the manager only when updateSettings
 * copies the values and rebuilds the net. Start must record the sliders' values before the first
 * change, since changeSetting finds the changed slider by comparing with them.
 */
#include "toys/tactile/springnet/ui_manager.h"

#include <cmath>
#include <cstdio>

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "toys/tactile/springnet/net.h"

namespace springnet {

using engine::Input;
using engine::KeyCode;

float UIManager::SnapToTenth(float value) {
  // nearbyint rounds half to even in the default rounding mode.
  return static_cast<float>(std::nearbyint(static_cast<double>(value) / 0.1) * 0.1);
}

std::string UIManager::OneDecimal(float value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(value));
  std::string s = buf;
  size_t dot = s.find('.');
  size_t start = (s[0] == '-') ? 1 : 0;
  // Works leftwards from the point, so an inserted comma does not shift the positions still to
  // come: 1234567.0 becomes 1234,567.0 and then 1,234,567.0.
  for (size_t i = dot; i > start + 3; i -= 3) s.insert(i - 3, ",");
  return s;
}

namespace {
// Whole numbers below 1e9 in size are written without a decimal point, so 25 shows as "25"; other
// values use the shorter %g form.
std::string Plain(float v) {
  if (v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
float ValueOf(const engine::Ref<engine::Slider>& s) { return s ? s->value() : 0.f; }
}  // namespace

void UIManager::Start() {
  if (!camera) camera = engine::Camera::main();
  previousSettings = {ValueOf(springSize), ValueOf(springStrength), ValueOf(verticalNodes),
                      ValueOf(horizontalNodes)};
}

void UIManager::changeSetting(float /*obj*/) {
  engine::Ref<engine::Slider>* sliders[4] = {&springSize, &springStrength, &verticalNodes,
                                             &horizontalNodes};
  engine::Ref<engine::Text>* fields[4] = {&sizeField, &strengthField, &vertField, &horizField};
  for (int i = 0; i < 4; ++i) {
    engine::Slider* slider = sliders[i]->get();
    if (!slider || slider->value() == previousSettings[i]) continue;
    float value = slider->value();
    engine::Text* field = fields[i]->get();
    if (i < 2) {
      value = SnapToTenth(value);
      // Written back without a notification, which would call this method again from inside
      // itself. The value is then read back, so that what is remembered is what the slider really
      // holds and it does not look changed next time.
      slider->SetValueWithoutNotify(value);
      value = slider->value();
      if (field) field->text = OneDecimal(value);
    } else if (field) {
      field->text = Plain(value);
    }
    previousSettings[i] = value;
    return;
  }
}

void UIManager::updateSettings() {
  auto* manager = GetComponent<GameManager2>();
  if (!manager) return;
  if (horizontalNodes) manager->x = static_cast<int>(horizontalNodes->value());
  if (verticalNodes) manager->y = static_cast<int>(verticalNodes->value());
  if (springSize) manager->springSize = springSize->value();
  if (springStrength) manager->springStrength = springStrength->value();
  if (engine::GameObject* field = inGameField.get()) {
    int index = 0;
    for (engine::Transform* child : field->transform().children()) {
      auto* toggle = child->gameObject().GetComponent<engine::Toggle>();
      if (!toggle) continue;
      // Only children with a Toggle advance the index, so labels between them do not shift which
      // four are switched on. This happens before loadScene, so any handlers act on the old net
      // and not on the new one.
      toggle->SetIsOn(index < 4);
      ++index;
    }
  }
  manager->loadScene();
  if (manager->nodeCount() > 0) {
    if (settingsPanel) settingsPanel->SetActive(false);
    if (inGameBar) inGameBar->SetActive(true);
  }
}

void UIManager::ShowSettings() {
  if (inGameBar) inGameBar->SetActive(false);
  if (settingsPanel) settingsPanel->SetActive(true);
}

void UIManager::Update() {
  float dt = engine::Time::deltaTime();
  // Moves a tenth of the way to the latest frame time, so a single slow frame barely disturbs the
  // text.
  deltaTime += (dt - deltaTime) * 0.1f;
  if (fps && deltaTime > 0) fps->text = std::to_string(static_cast<int>(std::ceil(1 / deltaTime)));

  engine::Camera* cam = camera.get();
  if (!cam) return;
  if (Input::GetKeyDown(KeyCode::PageUp)) cam->orthographicSize += 1;
  // Stepping down only from above 1 keeps the size above 0.
  if (Input::GetKeyDown(KeyCode::PageDown) && cam->orthographicSize > 1) cam->orthographicSize -= 1;
  // Read after the zoom keys, so panning uses the new size. Scaling by it keeps the apparent speed
  // on screen the same at any zoom.
  const float size = cam->orthographicSize;
  engine::Vector3 move;
  if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) move.y += dt * size * 0.25f;
  if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) move.y -= dt * size * 0.375f;
  if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) move.x -= dt * size * 0.375f;
  if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) move.x += dt * size * 0.375f;
  if (move.SqrMagnitude() > 0) cam->transform().SetPosition(cam->transform().position() + move);
}

}  // namespace springnet
