/*
 * Drives a headless Engine for tests by injecting input and running frames of a fixed length. The
 * plain pointer calls only inject, so the caller must run a frame afterwards, while taps, drags,
 * keys and presses run their own. The data folder and the saved wall clock belong to the harness
 * rather than the engine, which lets a restart hand both to the next engine.
 */
#include "engine/testing/harness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/ui/press.h"

namespace engine::testing {
namespace {
PressFunction& PressFn() {
  // Built on first use, so it is ready even when SetPressFunction runs during another file's
  // static initialisation.
  static PressFunction fn;
  return fn;
}
}  // namespace

void SetPressFunction(PressFunction fn) { PressFn() = std::move(fn); }

bool PressButton(Engine& engine, const std::string& name) {
  // A function that was set replaces the default lookup; setting an empty one brings the default
  // back.
  if (PressFn()) return PressFn()(engine, name);
  return PressButtonByName(engine, name);
}

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
  // Must stay the same instant as the text in kDefaultWallClock.
  wall_unix_ = DateTime::FromCivil(2024, 1, 1, 9, 0, 0).unixSeconds;  // kDefaultWallClock
  data_dir_ = options_.data_dir;
  if (data_dir_.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "cg-test-XXXXXX").string();
    // mkdtemp creates the folder and writes its final name over the X characters, so it needs a
    // writable buffer.
    if (char* made = mkdtemp(tmpl.data())) data_dir_ = made;
    own_dir_ = true;
  }
  MakeEngine();
}

Harness::~Harness() {
  // The engine goes before its folder, so it cannot use files that are being removed. The
  // error_code overload keeps a failed removal from throwing out of the destructor.
  engine_.reset();
  if (own_dir_) {
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
  }
}

void Harness::MakeEngine() {
  EngineOptions eo;
  eo.data_dir = data_dir_;
  eo.seed = options_.seed;
  eo.headless = true;
  engine_ = std::make_unique<Engine>(eo);
  engine_->wallClock().Set(wall_unix_, wall_offset_);
  engine_->screen().width = options_.screen_width;
  engine_->screen().height = options_.screen_height;
  engine_->SetBuildList(options_.build_list);
}

void Harness::SetWallClock(int year, int month, int day, int hour, int minute, int second,
                           int utc_offset_minutes) {
  engine_->wallClock().Set(
      DateTime::FromCivil(year, month, day, hour, minute, second, utc_offset_minutes));
}

void Harness::AdvanceWallClock(double seconds) { engine_->wallClock().Advance(seconds); }

void Harness::Boot() {
  engine_->LoadSceneNow(0, LoadSceneMode::Single);
  Frame();
}

void Harness::Restart() {
  engine_->Quit();
  engine_->Frame(options_.frame_dt);
  // The clock is read after the quitting frame, which may move it, and before the engine is
  // destroyed. The old engine is gone before MakeEngine runs, so two never share the data folder.
  wall_unix_ = engine_->wallClock().UnixSeconds();
  wall_offset_ = engine_->wallClock().UtcOffsetMinutes(wall_unix_);
  engine_.reset();
  MakeEngine();
}

void Harness::Frame() { engine_->Frame(options_.frame_dt); }

void Harness::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

void Harness::Advance(double seconds) {
  // The small slack absorbs rounding in the summed frame times. Without it, half a second at 1/60
  // could run a 31st frame when 30 add up to just under 0.5.
  double end = engine_->time().unscaledTime + seconds - 1e-9;
  while (engine_->time().unscaledTime < end && !engine_->stopped()) Frame();
}

bool Harness::RunUntil(const std::function<bool()>& done, double max_seconds) {
  // The predicate is tested before the first frame and again after the last, so one that already
  // holds runs no frames and a limit of 0 still tests it once.
  double end = engine_->time().unscaledTime + max_seconds;
  while (!done()) {
    if (engine_->time().unscaledTime >= end || engine_->stopped()) return false;
    Frame();
  }
  return true;
}

void Harness::PointerDown(Vector2 p) {
  auto& in = engine_->inputInjector();
  in.MouseMove(p);
  in.MouseButton(0, true);
}
void Harness::PointerMove(Vector2 p) { engine_->inputInjector().MouseMove(p); }
void Harness::PointerUp(Vector2 p) {
  auto& in = engine_->inputInjector();
  in.MouseMove(p);
  in.MouseButton(0, false);
}

void Harness::Tap(Vector2 p) {
  PointerDown(p);
  Frame();
  PointerUp(p);
  Frame();
}

void Harness::Drag(Vector2 from, Vector2 to, double seconds) {
  PointerDown(from);
  Frame();
  // 0.51 seconds at 1/60 is 30.6, cut to 30 moves, plus a frame each for press and release. The
  // minimum of 1 avoids dividing by zero and makes a drag of 0 seconds still reach its end.
  int steps = std::max(1, static_cast<int>(seconds / options_.frame_dt));
  for (int i = 1; i <= steps; ++i) {
    PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
    Frame();
  }
  PointerUp(to);
  Frame();
}

void Harness::Key(KeyCode key) {
  auto& in = engine_->inputInjector();
  in.Key(key, true);
  in.Key(key, false);
  Frames(2);
}

bool Harness::Press(const std::string& name) {
  bool ok = PressButton(*engine_, name);
  // The frame runs whether or not a button was found.
  Frame();
  return ok;
}

std::string Harness::ActiveSceneName() {
  Scene* s = engine_->activeScene();
  return s ? s->name() : std::string();
}

}  // namespace engine::testing
