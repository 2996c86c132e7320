#pragma once
// Cameras: orthographic or perspective projection of the world onto a
// rectangle of the screen (or of a render texture), and the conversions
// between world, viewport (0..1 over the camera's rect) and screen pixels
// (origin bottom-left, y up). Camera space: x right, y up, z forward; a
// point's z in screen and viewport points is its distance along the camera's
// forward axis.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
 public:
  bool orthographic = false;
  float orthographicSize = 5.f;  // half the view height in world units
  float fieldOfView = 60.f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  Rect rect{0, 0, 1, 1};  // normalised viewport rect
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  uint32_t cullingMask = 0xffffffffu;  // bit n: object layer n
  float depth = 0;                     // lower draws first
  RenderTexturePtr targetTexture;

  // Aspect is width / height of the pixel rect unless set.
  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0; }

  // Size of what the camera draws into (target texture, else the screen).
  int targetWidth() const;
  int targetHeight() const;
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;
  // World point -> camera space (x right, y up, z forward).
  Vector3 WorldToCameraPoint(Vector3 world) const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  // Camera space -> clip space, z forward.
  Matrix4x4 projectionMatrix() const;
  // World units per screen pixel at a distance along the view axis.
  float PixelsPerUnitAt(float distance) const;

  // A replacement shader for everything this camera draws ("" turns it off);
  // with a tag, only materials whose shader carries it are replaced.
  void SetReplacementShader(const std::string& shader, const std::string& tag = {}) {
    replacement_shader_ = shader;
    replacement_tag_ = tag;
  }
  void ResetReplacementShader() { SetReplacementShader({}); }
  const std::string& replacementShader() const { return replacement_shader_; }
  const std::string& replacementTag() const { return replacement_tag_; }
  // Full-screen passes over the camera's image, in order.
  std::vector<MaterialPtr> postProcess;

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderService;
  float aspect_ = 0;
  std::string replacement_shader_, replacement_tag_;
  int registry_slot_ = -1;
  uint64_t sequence_ = 0;
};

}  // namespace engine
