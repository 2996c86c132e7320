#pragma once
// The kit's stand-alone tools: the platform toast, the developer screenshot
// key and a sprite that scales itself to fill the camera's view.
#include <ctime>
#include <functional>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"
#include "games/sorting/kit/copies.h"

namespace sortkit {

// Switches of the developer tools, set by the app (its --dev switch).
struct DevOptions {
  // The screenshot key works only while this is set.
  static void SetScreenshotKeyEnabled(bool on);
  static bool screenshotKeyEnabled();
};

// The local date and time that screenshot names use (injectable for tests).
void SetScreenshotClock(std::function<std::tm()> now);
// "Screenshot_yyyyMMdd_Hmmss.png": the hour without a leading zero.
std::string ScreenshotFileName(const std::tm& local);

// How the drawing backend renders `camera` into a w x h picture and writes
// it as a PNG file at `path`; none while no drawing backend is linked.
using CameraCaptureFunction = std::function<bool(engine::Camera& camera, int w, int h,
                                                 const std::string& path, std::string* error)>;
void SetCameraCaptureFunction(CameraCaptureFunction fn);

// Developer tool: renders what a camera sees of an object into a PNG file.
// The template it is made from (an object with a camera and an IconCreator)
// is registered by the content under the copy's "IconCreator" name.
template <typename Copy>
class IconCreatorT : public engine::Behaviour {
 public:
  static inline engine::Prefab Template;

  std::string FileName;

  engine::Camera* Camera() const { return this->template GetComponent<engine::Camera>(); }
  // (2 x orthographic size x aspect, 2 x orthographic size).
  engine::Vector2 Size() const;
  void SetSize(engine::Vector2 size);
  uint32_t LayerMask() const;
  void SetLayerMask(uint32_t mask);

  // Makes the template 3 units in front of `go` looking at it, renders it to
  // `fileName` and destroys it again. Returns the written path, or empty
  // text on failure (logged).
  static std::string CreateIcon(engine::GameObject& go, engine::Vector2 size, uint32_t layerMask,
                                const std::string& fileName);
  // Renders the camera into a PNG file at FileName; empty text on failure.
  std::string TakeScreenShot();
};

// Shows a short platform toast. This platform has no toasts: the calls are
// logged and do nothing else.
template <typename Copy>
class ToastMessageT : public Singleton<Copy, ToastMessageT<Copy>> {
 public:
  static void ShowToastOnUiThread(const std::string& toastString);
  void ShowToast();
  void Start() override;

 private:
  std::string _toastString;
};

// Developer tool: the C key captures the screen into the app's data folder.
template <typename Copy>
class ScreenShotManagerT : public Singleton<Copy, ScreenShotManagerT<Copy>> {
 public:
  void Start() override;
  void LateUpdate() override;
  engine::Routine TakeScreenShotCo();
};

// Scales its object so that its sprite covers the main camera's whole view
// while keeping its proportions.
template <typename Copy>
class FillScreenT : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::SpriteRenderer> _renderer;
  engine::Ref<engine::Camera> _camera;
};

extern template class IconCreatorT<BallSortCopy>;
extern template class IconCreatorT<ColorSortCopy>;
extern template class ToastMessageT<BallSortCopy>;
extern template class ToastMessageT<ColorSortCopy>;
extern template class ScreenShotManagerT<BallSortCopy>;
extern template class ScreenShotManagerT<ColorSortCopy>;
extern template class FillScreenT<BallSortCopy>;
extern template class FillScreenT<ColorSortCopy>;

}  // namespace sortkit
