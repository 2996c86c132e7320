#pragma once
// Lights, scene lighting and quality settings of the current engine.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

enum class LightType { Spot, Directional, Point, Area };

class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.f;
  float range = 10.f;
  float spotAngle = 30.f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderService;
  int registry_slot_ = -1;
};

class RenderSettings {
 public:
  static Color ambientLight();
  static void SetAmbientLight(Color c);
  static MaterialPtr skybox();
  static void SetSkybox(MaterialPtr m);
};

class QualitySettings {
 public:
  // Multisample count (0, 2, 4 or 8); other values read as the nearest lower one.
  static int antiAliasing();
  static void SetAntiAliasing(int samples);
};

}  // namespace engine
