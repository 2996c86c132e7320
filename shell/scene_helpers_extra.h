#pragma once
// More small behaviours that authored scenes place on their objects: a drag
// indicator, sprite eye blinking, particle play/stop actions bound to buttons,
// a sorting-order setter and the developer screenshot key.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {
class Engine;
}

namespace shell {

// Tints an indicator while its object is being dragged ("OnStartDrag" /
// "OnStopDrag" messages from the toy that moves it).
class BlockDragEvents : public engine::Behaviour {
 public:
  engine::Color dragColor = engine::Color::White();
  engine::Ref<engine::SpriteRenderer> dragIndicatorRenderer;
  bool isDragging = false;
  engine::Color originalIndicatorColor = engine::Color::White();

  void Awake() override;
  void OnStartDrag();
  void OnStopDrag();
};

// Blinks a pair of sprite eyes at random intervals. `sprites` are the blink
// frames, 0 open and higher more closed; the wink addresses renderers 0 and 1.
class EyeBlink : public engine::Behaviour {
 public:
  enum Pattern { kBlink = 0, kLongBlink = 1, kWink = 2 };

  float minBlinkFrequency = 2;
  float maxBlinkFrequency = 8;
  std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
  std::vector<engine::SpritePtr> sprites;
  float frameDelay = 0.05f;
  bool blinking = false;

  void Start() override;
  // Starts a blink of the given pattern unless one is running (then the
  // request is dropped). Returns whether it started.
  bool Blink(Pattern pattern);
  // A blink of a pattern chosen with equal chance.
  bool Blink();

 private:
  engine::Routine BlinkForever();
  engine::Routine RunPattern(Pattern pattern);
  // Shows frames first, first+step, ... last (inclusive; none when the range
  // runs the other way) on the renderers whose index passes `which` (-1: all).
  engine::Routine ShowFrames(int first, int last, int step, int which);
  void ShowFrame(int frame, int which);
};

// Particle actions for buttons and animation events.
class GenericActions : public engine::Behaviour {
 public:
  // Plays the first particle system on this object or its children.
  void PlayParticleSystem();
  // Stops that system and its children's, clearing the live particles.
  void StopParticleSystem();
};

// Sets its object's renderer's sorting order when it starts.
class SortingOrder : public engine::Behaviour {
 public:
  int Order = 0;
  void Start() override;
};

// The developer screenshot key of the watermark scene, placed beside
// MyGameManager: while the developer switch is on, the key A saves a screen
// capture into the app's data folder. The app sets `capture` to its
// backend's screenshot call; without it the key logs that capture is
// unavailable.
class DeveloperScreenshot : public engine::Behaviour {
 public:
  // Off in players' builds. The capture is the engine's (ScreenCapture).
  static inline bool developerKeys = false;
  static constexpr const char* kFileName = "/ Screen1.png";

  void Update() override;
  // Saves a capture now; returns whether the file was written.
  static bool Save(engine::Engine& engine);
};

}  // namespace shell
