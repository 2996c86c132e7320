#pragma once
// The engine's screen capture: writes the screen as it is shown to a PNG
// file. The program that draws (the window, or the headless renderer)
// installs how; developer tools ask through it.
//
//   engine.GetService<ScreenCapture>().Install([&](const std::string& png, std::string* error) {
//     return backend.Screenshot(png);
//   });
//   std::string error;
//   if (!engine.GetService<ScreenCapture>().Capture(path, &error)) Log::Error(error);
#include <functional>
#include <string>
#include <utility>

#include "engine/core/engine.h"

namespace engine {

class ScreenCapture : public Service {
 public:
  using Function = std::function<bool(const std::string& png_path, std::string* error)>;

  explicit ScreenCapture(Engine&) {}

  // How this run captures; empty: it cannot.
  void Install(Function fn) { capture_ = std::move(fn); }
  bool available() const { return static_cast<bool>(capture_); }
  // Writes the screen to `png_path`; false (with the reason in `error` when
  // the backend gives one) when nothing can capture or the capture failed.
  bool Capture(const std::string& png_path, std::string* error = nullptr) const {
    if (!capture_) {
      if (error) *error = "no drawing backend can capture the screen";
      return false;
    }
    return capture_(png_path, error);
  }

 private:
  Function capture_;
};

}  // namespace engine
