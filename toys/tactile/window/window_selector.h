#pragma once
// The window-cleaning toy: a random window in front of a random background,
// a reload button offered after a while, a special background every so many
// presses; a grime mask over the pane and the sponge that wipes it.
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "toys/tactile/base/touchable.h"

namespace toys {

class WindowSelector : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> Windows;  // one is shown
  std::vector<engine::Ref<engine::GameObject>> BG;       // the last one is the special one
  int _i = 0;                                            // presses counted
  engine::Ref<engine::Animator> ReloadButton;            // disabled until offered

  static constexpr float kReloadOfferSeconds = 15;
  static constexpr int kPressesForSpecial = 20;

  void Start() override;
  // Offers the reload button.
  void EnablePop();
  // Loads this scene again by its build index, with the game bar on top.
  void btnReload();
  // The window's press.
  void btnP();

  // The shown window and background (-1: none).
  int shownWindow() const;
  int shownBackground() const;
};

// Grime over a pane: an alpha mask of bounded size drawn over the glass,
// centred on its object and `size` world units across. Wiping only takes
// grime away; Reset puts it all back.
class GrimeMask : public engine::Behaviour {
 public:
  static constexpr int kMaxSide = 512;

  engine::Color grime = {0.45f, 0.38f, 0.3f, 0.85f};
  engine::Vector2 size = {4, 4};

  // Makes the texture of `width` x `height` pixels (each side held to
  // 1..kMaxSide, a larger one logged) fully grimy.
  void Make(int width, int height);
  void Reset();
  // Wipes a soft round path of `radius` world units from `from` to `to`:
  // full inside 60% of the radius, fading to nothing at its edge.
  void Wipe(engine::Vector3 from, engine::Vector3 to, float radius);
  // Grime taken away, 0 (all there) .. 1 (clean).
  float cleanShare() const;
  // The grime left at a world point, 0..1 of the full coat (0 off the pane).
  float GrimeAt(engine::Vector3 world) const;

  const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }

 private:
  engine::Vector2 ToPixel(engine::Vector3 world) const;
  std::shared_ptr<engine::Texture2D> texture_;
  std::vector<float> coat_;  // per pixel, 1 = full grime
  double coat_sum_ = 0;
};

// The sponge: it follows the held pointer, wiping the mask along its way
// (positions joined between frames), and goes back to where it started on
// release.
class CLearner : public engine::Behaviour {
 public:
  float moveSpeed = 0.1f;
  engine::Ref<engine::GameObject> myCam;
  engine::Vector3 mousePosition, offSet;
  engine::Vector3 orgPos;

  engine::Ref<GrimeMask> mask;
  float brushRadius = 0.5f;
  engine::Ref<engine::AudioSource> squeak;  // played as the sponge touches the glass

  void Start() override;
  void Press(const Tocco& t);
  void Keep(const Tocco& t);
  void Release(const Tocco& t);

  bool held() const { return held_; }

 private:
  void MoveTo(engine::Vector3 world);
  bool held_ = false;
  engine::Vector3 last_;
};

}  // namespace toys
