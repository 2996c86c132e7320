#pragma once
// The test harness: a fresh Engine with a temporary data folder, a fixed
// frame step and a seed. It steps frames or seconds, taps and drags at screen
// points, presses named buttons and the back key, and can restart the engine
// on the same data folder (as the app being started again).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace engine::testing {

struct HarnessOptions {
  uint64_t seed = 1;
  double frame_dt = 1.0 / 60.0;
  BuildList build_list;
  int screen_width = 1080;
  int screen_height = 1920;
  std::string data_dir;  // empty: a fresh temporary folder, removed at the end
};

// Finds and clicks a named button; the UI module provides it.
using PressFunction = std::function<bool(Engine&, const std::string& name)>;
void SetPressFunction(PressFunction fn);
bool PressButton(Engine& engine, const std::string& name);

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Engine& engine() { return *engine_; }
  const std::string& dataDir() const { return data_dir_; }
  double frameDt() const { return options_.frame_dt; }

  // Loads build index 0 as the app does at start, then runs one frame.
  void Boot();
  // Ends this engine as the app's quit does, and starts a new one on the same
  // data folder (it is not booted).
  void Restart();

  void Frame();
  void Frames(int n);
  // Runs frames until `seconds` of unscaled time have passed.
  void Advance(double seconds);
  // Runs frames until the predicate holds or `max_seconds` pass; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, double max_seconds);

  // Pointer at screen pixels, origin bottom-left, y up (the engine's screen space).
  void PointerDown(Vector2 p);
  void PointerMove(Vector2 p);
  void PointerUp(Vector2 p);
  // Press and release, one frame apart.
  void Tap(Vector2 p);
  void Drag(Vector2 from, Vector2 to, double seconds);
  void Key(KeyCode key);
  void Back() { Key(KeyCode::Escape); }
  bool Press(const std::string& button_name);

  std::string ActiveSceneName();

  // The wall clock. Every harness starts it at kDefaultWallClock (local time
  // is UTC); it moves with the frames' unscaled time and carries over a Restart.
  static constexpr const char* kDefaultWallClock = "2024-01-01T09:00:00Z";
  // Sets the local date and time, `utc_offset_minutes` from UTC.
  void SetWallClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                    int utc_offset_minutes = 0);
  // Moves the wall clock ahead without running frames (time away from the app).
  void AdvanceWallClock(double seconds);

 private:
  void MakeEngine();
  HarnessOptions options_;
  std::string data_dir_;
  bool own_dir_ = false;
  double wall_unix_ = 0;
  int wall_offset_ = 0;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing
