/*
 * Plays parsed script steps in order against a host, injecting input straight into the engine and
 * letting the host run the frames, press buttons and save screenshots. The first step that fails
 * ends the run, and its message is both logged and kept for error().
 */
#include "engine/testing/script.h"

#include <filesystem>

#include "engine/log/log.h"

namespace engine::testing {

std::string Script::ShotPath(const std::string& file) const {
  if (shot_folder_.empty()) return file;
  // Only the file name survives: with folder "out", "a/menu.png" becomes "out/menu.png", and so
  // does "b/menu.png".
  return (std::filesystem::path(shot_folder_) / std::filesystem::path(file).filename()).string();
}

bool Script::Run(ScriptHost& host) {
  Engine& e = host.engine();
  // Scripts measure y down from the top and the engine up from the bottom: on a screen 1920 high,
  // y = 100 becomes 1820. The height is read on each call, so a resize is followed.
  auto flip = [&](Vector2 p) { return Vector2{p.x, static_cast<float>(e.screen().height) - p.y}; };
  auto fail = [&](const ScriptStep& s, const std::string& why) {
    error_ = source_ + ":" + std::to_string(s.line) + ": " + why;
    Log::Error(error_);
    return false;
  };
  for (const ScriptStep& s : steps_) {
    // Checked before each step, so a quit during the last step is no failure, but any step after a
    // quit is.
    if (e.stopped()) return fail(s, "the app has quit");
    auto& in = e.inputInjector();
    switch (s.kind) {
      case ScriptStep::Wait: {
        double end = e.time().unscaledTime + s.seconds - 1e-9;
        while (e.time().unscaledTime < end && !e.stopped()) host.RunFrame();
        break;
      }
      case ScriptStep::Frames:
        for (int i = 0; i < s.frames && !e.stopped(); ++i) host.RunFrame();
        break;
      case ScriptStep::Tap:
        in.MouseMove(flip(s.a));
        in.MouseButton(0, true);
        // A frame between press and release lets the engine see the button held before it goes up.
        host.RunFrame();
        in.MouseButton(0, false);
        host.RunFrame();
        break;
      case ScriptStep::Drag: {
        in.MouseMove(flip(s.a));
        in.MouseButton(0, true);
        host.RunFrame();
        double dt = host.frameDt() > 0 ? host.frameDt() : 1.0 / 60.0;
        // The cap comes before the cast because converting a double too large for int is
        // undefined: 86400 seconds at a step of 0.00001 would ask for 8.64 billion moves.
        int steps = std::max(1, static_cast<int>(std::min(s.seconds / dt, 1e7)));
        for (int i = 1; i <= steps; ++i) {
          in.MouseMove(flip(Vector2::Lerp(s.a, s.b, static_cast<float>(i) / steps)));
          host.RunFrame();
        }
        in.MouseButton(0, false);
        host.RunFrame();
        break;
      }
      case ScriptStep::Press:
        if (!host.Press(s.text))
          return fail(s, "no active, interactable button named '" + s.text + "'");
        host.RunFrame();
        break;
      case ScriptStep::Key:
        in.Key(KeyFromName(s.text), true);
        in.Key(KeyFromName(s.text), false);
        host.RunFrame();
        host.RunFrame();
        break;
      case ScriptStep::Shot: {
        std::string file = ShotPath(s.text);
        if (!host.Screenshot(file)) return fail(s, "could not write the screenshot " + file);
        break;
      }
      case ScriptStep::ExpectScene: {
        // With no active scene the name counts as empty, so the step fails with a message instead
        // of following a null pointer.
        std::string active = e.activeScene() ? e.activeScene()->name() : "";
        if (active != s.text)
          return fail(s, "expected scene '" + s.text + "', the active scene is '" + active + "'");
        break;
      }
    }
  }
  return true;
}

}  // namespace engine::testing
