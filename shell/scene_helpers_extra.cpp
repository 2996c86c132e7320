/*
 * Scene behaviours for drag feedback, blinking eyes, particles, sorting order and a developer
 * screenshot. Blinking runs as nested routines: an endless loop asks for a blink at random
 * intervals, a pattern routine plays it by stepping through the sprites, and a flag turns away
 * requests while one is playing. The screenshot is captured to a partial file and takes its final
 * name only once it proves to be a non-empty file.
 */
#include "shell/scene_helpers_extra.h"

#include <filesystem>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/screen_capture.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/particles.h"

namespace shell {

using engine::Log;

// ---- BlockDragEvents ---------------------------------------------------------

void BlockDragEvents::Awake() {
  // The message payload is ignored; only the message name matters.
  OnMessage("OnStartDrag", [this](const std::any&) { OnStartDrag(); });
  OnMessage("OnStopDrag", [this](const std::any&) { OnStopDrag(); });
}

void BlockDragEvents::OnStartDrag() {
  isDragging = true;
  Log::Info(std::string(isDragging ? "True" : "False") + "___");
  if (auto* own = GetComponent<engine::SpriteRenderer>()) originalIndicatorColor = own->color;
  if (dragIndicatorRenderer) dragIndicatorRenderer->color = dragColor;
}

void BlockDragEvents::OnStopDrag() {
  isDragging = false;
  if (dragIndicatorRenderer) dragIndicatorRenderer->color = originalIndicatorColor;
}

// ---- EyeBlink ----------------------------------------------------------------

void EyeBlink::Start() {
  // Checked once: filling the lists after Start does not begin the automatic loop, though Blink
  // can still be called directly.
  if (renderers.empty() || sprites.empty()) return;
  StartRoutine(BlinkForever());
}

engine::Routine EyeBlink::BlinkForever() {
  for (;;) {
    // The result is ignored on purpose of the loop: if a pattern is still playing, this turn is
    // skipped and a new wait is drawn.
    Blink();
    co_await engine::Seconds(engine::Random::Range(minBlinkFrequency, maxBlinkFrequency));
  }
}

bool EyeBlink::Blink() { return Blink(static_cast<Pattern>(engine::Random::Range(0, 3))); }

bool EyeBlink::Blink(Pattern pattern) {
  if (blinking || renderers.empty() || sprites.empty()) return false;
  // Set before the routine starts, so a second request in the same frame is refused; RunPattern
  // clears it at its end.
  blinking = true;
  StartRoutine(RunPattern(pattern));
  return true;
}

engine::Routine EyeBlink::RunPattern(Pattern pattern) {
  const int n = static_cast<int>(sprites.size());
  switch (pattern) {
    case kBlink:
      // With 4 sprites this shows 1, 2, 3 and then 2, 1, 0. Frame 0 is the resting picture, and
      // the turning frame is not shown twice.
      co_await ShowFrames(1, n - 1, 1, -1);
      co_await ShowFrames(n - 2, 0, -1, -1);
      break;
    case kLongBlink:
      // Stops one short of the last sprite: with 5 sprites it shows 1, 2, 3, holds for 2 s, then
      // shows 2, 1, 0.
      co_await ShowFrames(1, n - 2, 1, -1);
      co_await engine::Seconds(2);
      co_await ShowFrames(n - 3, 0, -1, -1);
      break;
    case kWink:
      co_await ShowFrames(1, n - 2, 1, -1);
      co_await engine::Seconds(2);
      // Renderer 1 returns to frame 0 first while renderer 0 stays on frame n - 2; after another 2
      // s renderer 0 follows.
      co_await ShowFrames(n - 3, 0, -1, 1);
      co_await engine::Seconds(2);
      co_await ShowFrames(n - 3, 0, -1, 0);
      break;
  }
  blinking = false;
}

engine::Routine EyeBlink::ShowFrames(int first, int last, int step, int which) {
  // The end test follows the sign of `step`, and a range already past its end shows nothing. A
  // single sprite gives 1 to 0 upwards and -1 to 0 downwards, so neither loop runs.
  for (int f = first; step > 0 ? f <= last : f >= last; f += step) {
    ShowFrame(f, which);
    co_await engine::Seconds(frameDelay);
  }
}

void EyeBlink::ShowFrame(int frame, int which) {
  if (frame < 0 || frame >= static_cast<int>(sprites.size())) return;
  for (int i = 0; i < static_cast<int>(renderers.size()); ++i) {
    // A negative `which` means all renderers; otherwise it is the index of the one to change.
    if (which >= 0 && i != which) continue;
    if (engine::SpriteRenderer* r = renderers[i].get()) r->SetSprite(sprites[frame]);
  }
}

// ---- GenericActions ----------------------------------------------------------

void GenericActions::PlayParticleSystem() {
  if (auto* ps = GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
}

void GenericActions::StopParticleSystem() {
  // Clearing removes the particles already in the air at once, instead of letting them live out
  // their time.
  if (auto* ps = GetComponentInChildren<engine::ParticleSystem>())
    ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
}

// ---- SortingOrder ------------------------------------------------------------

void SortingOrder::Start() {
  if (auto* r = GetComponent<engine::Renderer>()) r->SetSortingOrder(Order);
}

// ---- DeveloperScreenshot -----------------------------------------------------

void DeveloperScreenshot::Update() {
  if (developerKeys && engine::Input::GetKeyDown(engine::KeyCode::A)) Save(gameObject().engine());
}

bool DeveloperScreenshot::Save(engine::Engine& engine) {
  const std::string& dir = engine.options().data_dir;
  if (dir.empty()) {
    Log::Warning("Screen capture: the app has no data folder to save into");
    return false;
  }
  const engine::ScreenCapture& capture = engine.GetService<engine::ScreenCapture>();
  if (!capture.available()) {
    Log::Warning("Screen capture is unavailable on this backend");
    return false;
  }
  // The backend writes beside the target first, so a failed capture leaves
  // an earlier one in place and success is only reported for a real file.
  const std::string path = dir + kFileName;
  const std::string partial = path + ".part";
  std::error_code ec;
  // A leftover from an earlier attempt would otherwise pass the check below as a new capture. The
  // error_code overloads report failures without throwing, and a missing file is no error here.
  std::filesystem::remove(partial, ec);
  bool reported = capture.Capture(partial);
  // The order matters: the size is read only for a regular file, and `ec` is tested last so that
  // it reflects the size call.
  bool written = std::filesystem::is_regular_file(partial, ec) &&
                 std::filesystem::file_size(partial, ec) > 0 && !ec;
  // Replaces an earlier capture of the same name. If the rename fails, `ec` is set and control
  // falls through to the cleanup and the error log.
  if (reported && written) std::filesystem::rename(partial, path, ec);
  if (reported && written && !ec) {
    Log::Infof("Saved a screen capture to ", path);
    return true;
  }
  std::filesystem::remove(partial, ec);
  Log::Errorf("Could not save a screen capture to ", path,
              !reported ? ": the capture failed" : ": no file was written");
  return false;
}

}  // namespace shell
