/*
 * Implements the kit's tools once as templates and instantiates them for both games. An icon
 * request flows from CreateIcon through a temporary camera object to the installed capture
 * function; a screenshot flows from the C key in LateUpdate through a routine to the engine's
 * ScreenCapture service. The key switch, the clock and the camera capture function are held here
 * and shared by both games, while the icon template is separate for each. Failures to make a
 * picture are logged and don't throw.
 */
#include "games/sorting/kit/tools.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/screen_capture.h"
#include "engine/input/input.h"
#include "engine/log/log.h"

namespace sortkit {

namespace {
// Off until the app turns it on. LateUpdate reads it each time, so a change needs no restart of
// the component.
bool g_screenshot_key = false;

// A function-local static is built on first use, so it can be set during static initialization
// elsewhere. An empty function means that no backend can render a camera.
CameraCaptureFunction& CameraCapture() {
  static CameraCaptureFunction fn;
  return fn;
}

std::function<std::tm()>& Clock() {
  static std::function<std::tm()> now;
  return now;
}

std::tm LocalNow() {
  // An installed clock replaces the system time completely; an empty one falls through to it.
  if (Clock()) return Clock()();
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // localtime_r fills the caller's struct, unlike localtime, which returns a shared buffer.
  localtime_r(&t, &local);
  return local;
}
}  // namespace

void DevOptions::SetScreenshotKeyEnabled(bool on) { g_screenshot_key = on; }
bool DevOptions::screenshotKeyEnabled() { return g_screenshot_key; }
void SetCameraCaptureFunction(CameraCaptureFunction fn) { CameraCapture() = std::move(fn); }
void SetScreenshotClock(std::function<std::tm()> now) { Clock() = std::move(now); }

std::string ScreenshotFileName(const std::tm& t) {
  char buf[64];
  // Minutes and seconds have a fixed width of two digits, so the hour can still be read as
  // whatever stands before the last four: 93007 is 9:30:07 and 230507 is 23:05:07. A name with a
  // four-digit year has at most 30 characters, well within the buffer.
  std::snprintf(buf, sizeof buf, "Screenshot_%04d%02d%02d_%d%02d%02d.png", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

// ---- icon creator ----------------------------------------------------------

template <typename Copy>
engine::Vector2 IconCreatorT<Copy>::Size() const {
  engine::Camera* cam = Camera();
  if (!cam) return {};
  // The orthographic size is half the visible height, so 5 with an aspect of 2 gives 20 x 10
  // units.
  float h = 2.f * cam->orthographicSize;
  return {h * cam->aspect(), h};
}

template <typename Copy>
void IconCreatorT<Copy>::SetSize(engine::Vector2 size) {
  engine::Camera* cam = Camera();
  // A zero height would divide by zero in the aspect, so the camera is left as it was.
  if (!cam || size.y == 0) return;
  // The inverse of Size(): {4, 2} sets the orthographic size to 1 and the aspect to 2.
  cam->orthographicSize = size.y / 2.f;
  cam->SetAspect(size.x / size.y);
}

template <typename Copy>
uint32_t IconCreatorT<Copy>::LayerMask() const {
  engine::Camera* cam = Camera();
  return cam ? cam->cullingMask : 0u;
}

template <typename Copy>
void IconCreatorT<Copy>::SetLayerMask(uint32_t mask) {
  if (engine::Camera* cam = Camera()) cam->cullingMask = mask;
}

template <typename Copy>
std::string IconCreatorT<Copy>::CreateIcon(engine::GameObject& go, engine::Vector2 size,
                                           uint32_t layerMask, const std::string& fileName) {
  const std::string who = ClassName<Copy>("IconCreator");
  // Checked before anything is made, so this early return has no object to clean up.
  if (!Template) {
    engine::Log::Errorf(who, ": no template named '", who, "' is registered");
    return {};
  }
  engine::Vector3 target = go.transform().position();
  // Placed against the world's forward axis, whatever way the object itself faces.
  engine::GameObject& made = engine::Instantiate(
      Template, target - engine::Vector3::Forward() * 3.f, engine::Quaternion{});
  made.transform().LookAt(target);
  std::string path;
  if (auto* creator = made.GetComponentInChildren<IconCreatorT>(true)) {
    // Size, mask and name have to be set before TakeScreenShot, which takes the picture's width
    // from the aspect and passes the camera and name on.
    creator->SetSize(size);
    creator->SetLayerMask(layerMask);
    creator->FileName = fileName;
    path = creator->TakeScreenShot();
  } else {
    engine::Log::Errorf(who, ": the template has no ", who);
  }
  // Stands after both branches so that the temporary object goes away on success, on a failed
  // render and when the template has no creator. The path is already a copy of its own.
  engine::Object::Destroy(&made);
  return path;
}

template <typename Copy>
std::string IconCreatorT<Copy>::TakeScreenShot() {
  const std::string who = ClassName<Copy>("IconCreator");
  engine::Camera* cam = Camera();
  if (!cam) {
    engine::Log::Errorf(who, ": no camera on '", this->gameObject().name(), "'");
    return {};
  }
  if (!CameraCapture()) {
    engine::Log::Errorf(who, ": no drawing backend is running; cannot render '", FileName, "'");
    return {};
  }
  int h = cam->pixelHeight();
  // The height comes from the camera and the width follows the aspect, cut to whole pixels: 2 x
  // 540 gives 1080.
  int w = static_cast<int>(cam->aspect() * static_cast<float>(h));
  std::string error;
  // The size tests come first, so the backend isn't called for an empty picture; error then stays
  // empty and the log says so.
  if (w <= 0 || h <= 0 || !CameraCapture()(*cam, w, h, FileName, &error)) {
    engine::Log::Errorf(who, ": '", FileName,
                        "' was not written: ", error.empty() ? "empty picture" : error);
    return {};
  }
  return FileName;
}

// ---- toast -----------------------------------------------------------------

template <typename Copy>
void ToastMessageT<Copy>::Start() {
  engine::Log::Infof(ClassName<Copy>("ToastMessage"),
                     ": this platform has no toasts; toast messages are logged only");
}

template <typename Copy>
void ToastMessageT<Copy>::ShowToastOnUiThread(const std::string& toastString) {
  auto* toast = ToastMessageT::Instance();
  // There may be no instance yet. The message is logged either way.
  if (toast) toast->_toastString = toastString;
  engine::Log::Infof(ClassName<Copy>("ToastMessage"),
                     ": toast not shown on this platform: ", toastString);
}

template <typename Copy>
void ToastMessageT<Copy>::ShowToast() {
  engine::Log::Infof(this->gameObject().name(), ": Running on UI thread");
}

// ---- screenshot key --------------------------------------------------------

template <typename Copy>
void ScreenShotManagerT<Copy>::Start() {
  engine::Log::Info(engine::Application::persistentDataPath());
}

template <typename Copy>
void ScreenShotManagerT<Copy>::LateUpdate() {
  if (!DevOptions::screenshotKeyEnabled()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::C)) this->StartRoutine(TakeScreenShotCo());
}

template <typename Copy>
engine::Routine ScreenShotManagerT<Copy>::TakeScreenShotCo() {
  // Waits until the frame is finished before capturing. The folder, the backend and the clock are
  // looked at after this wait, not at the key press.
  co_await engine::EndOfFrame();
  const std::string who = ClassName<Copy>("ScreenShotManager");
  std::string folder = engine::Application::persistentDataPath();
  if (folder.empty()) {
    engine::Log::Errorf(who, ": no data folder to write the screenshot into");
    co_return;
  }
  const engine::ScreenCapture& capture =
      this->gameObject().engine().template GetService<engine::ScreenCapture>();
  if (!capture.available()) {
    engine::Log::Errorf(who, ": no drawing backend is running; cannot capture the screen");
    co_return;
  }
  std::string path = (std::filesystem::path(folder) / ScreenshotFileName(LocalNow())).string();
  std::string error;
  if (!capture.Capture(path, &error)) {
    engine::Log::Errorf(who, ": the screenshot '", path, "' was not written: ", error);
    co_return;
  }
  std::error_code ec;
  // A backend's true isn't taken as proof; the file has to exist. The error_code overload returns
  // false instead of throwing, so a failed lookup also counts as not written.
  if (!std::filesystem::exists(path, ec)) {
    engine::Log::Errorf(who, ": the screenshot '", path, "' was not written");
    co_return;
  }
  engine::Log::Info("Screen Shot Captured");
}

// ---- fill the screen -------------------------------------------------------

template <typename Copy>
void FillScreenT<Copy>::Awake() {
  // Both are looked up once. If either is missing, Update returns without touching the scale.
  _renderer = this->template GetComponent<engine::SpriteRenderer>();
  _camera = engine::Camera::main();
}

template <typename Copy>
void FillScreenT<Copy>::Update() {
  if (!_renderer || !_camera || !_renderer->sprite()) return;
  float w = static_cast<float>(engine::Screen::width());
  float h = static_cast<float>(engine::Screen::height());
  if (w <= 0 || h <= 0) return;
  // Extents are half sizes. Local bounds leave out the object's own scale, so the scale set in one
  // frame doesn't feed into the next.
  engine::Vector3 extents = _renderer->localBounds().extents;
  if (extents.x <= 0 || extents.y <= 0) return;
  float view = 2.f * _camera->orthographicSize;
  // Picks the larger of the two scales that fit width or height, so the other side overflows
  // instead of leaving a gap. A 4 x 2 sprite on a 1080 x 1920 screen with a view height of 10 has
  // ratio 2 > 0.5625, so the scale is 10 / 2 = 5 and its width of 20 covers the 5.625 visible.
  float s = extents.x / extents.y <= w / h ? (view * w / h) / (2.f * extents.x)
                                           : view / (2.f * extents.y);
  this->transform().SetLocalScale({s, s, s});
}

// The member bodies above are visible in this file alone, so another copy needs its own
// instantiations here or its uses won't link.
template class IconCreatorT<BallSortCopy>;
template class IconCreatorT<ColorSortCopy>;
template class ToastMessageT<BallSortCopy>;
template class ToastMessageT<ColorSortCopy>;
template class ScreenShotManagerT<BallSortCopy>;
template class ScreenShotManagerT<ColorSortCopy>;
template class FillScreenT<BallSortCopy>;
template class FillScreenT<ColorSortCopy>;

}  // namespace sortkit
