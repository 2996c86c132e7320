#pragma once
// The ball collector: a row of collectors, one colour each, stands in slots
// while a hundred coloured balls slide in from both sides and tumble about,
// each new contact giving them a random push. A tapped collector pulls every
// ball of its colour to itself and counts those that reach it; at its target
// the rest of its colour vanish, it goes, and a colour from the pool takes a
// free slot. Fewer than 50 balls left: another hundred come in.
//
// Colour is a name: a collector's object is named after its colour, and a
// ball's tag is the name of its collector.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "shell/gameplay_ad_countdown.h"

namespace toys::ballcollector {

// The twelve colours, which are also the balls' tags, in the order of the
// sprite table.
inline constexpr std::array<const char*, 12> kColorNames = {
    "Red",  "Blue",    "Green", "Yellow",  "Cyan",        "Black",
    "Gray", "Magenta", "White", "BlueRed", "MagentaCyan", "YellowGreen"};
// The place of a colour name in kColorNames, or -1.
int ColorIndex(std::string_view name);

class GameManager_BallBounce : public engine::Behaviour {
 public:
  static GameManager_BallBounce* instance() { return instance_.get(); }

  // Authored.
  engine::Prefab BallPrefab;
  std::vector<engine::Prefab> ColorButtons;  // collector templates, named after their colour
  std::vector<engine::Ref<engine::Transform>> ButtonsPos;  // the slots
  int MaxColors = 0;
  std::vector<engine::SpritePtr> Colors;  // one per colour, in kColorNames order
  engine::Prefab DestroyEffect;
  engine::Ref<engine::Toggle> _vibrate;
  engine::AudioClipPtr ClapAudio, ClickAudio;
  // The timed gameplay ad (its pop-up, seconds and reset are authored).
  shell::GameplayAdCountdown countdown = MakeCountdown();

  // The pool: templates whose colour is not on screen.
  std::vector<const engine::Prefab*> AllButtons;
  // The collectors on screen.
  std::vector<engine::Ref<engine::GameObject>> GeneratedButtons;
  // Balls get random pushes.
  bool _gameplay = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Puts one collector from the pool on screen.
  void GenNewButton();
  // A batch of balls sliding in: "Left" from the right edge, "Right" from the left.
  void genBalls(int ballsNum, const std::string& dir);

  // How many objects bear one of the twelve tags.
  static int CountBalls();
  // The template of a colour, or null.
  const engine::Prefab* TemplateOf(std::string_view name) const;
  // The collector tap's click and the completion's clap, on toy channel 0.
  static void PlayOnChannel(const engine::AudioClipPtr& clip);

 private:
  static shell::GameplayAdCountdown MakeCountdown();
  // Makes a collector from a template and puts it in the first free slot.
  void PlaceCollector(const engine::Prefab& prefab);
  // Drops from the pool every colour that is on screen.
  void DropShownFromPool();
  static inline engine::Ref<GameManager_BallBounce> instance_;
};

class Collector : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  engine::Ref<engine::TextMesh> valueText;  // the balls still wanted
  int _value = 0;                           // balls absorbed
  int max_value = 0;                        // the target
  std::vector<int> randomvalues = {200, 250, 300, 350, 400, 450, 500, 550, 600, 650};

  void Start() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData&) override { Tap(); }
  // Calls every ball of this colour.
  void Tap();

 private:
  void Complete();
  bool completed_ = false;
};

class BallMovement : public engine::Behaviour, public engine::Contact2DHandler {
 public:
  bool ballIsActive = false;  // the current push has been applied
  engine::Vector3 ballPosition;
  engine::Vector2 ballInitialForce;  // whole numbers
  bool _canMove = false;             // called by its collector
  bool _moveLeft = false, _moveRight = false;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnCollisionStay2D(const engine::Collision2D& c) override { Absorb(c); }
  void OnCollisionExit2D(const engine::Collision2D& c) override { Absorb(c); }

 private:
  static engine::Vector2 DrawForce();
  void Push();
  // A called ball touching its collector is taken in and counted.
  void Absorb(const engine::Collision2D& c);
  engine::Ref<engine::GameObject> collector_;
};

}  // namespace toys::ballcollector
