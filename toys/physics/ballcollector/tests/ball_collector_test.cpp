// The ball collector: the first collectors and batch, the refill, a tap and
// its called balls, a collector's completion and replacement, and bad
// authoring (unknown colours, too many collectors).
#include "toys/physics/ballcollector/ball_collector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_raycaster.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/ui/canvas.h"
#include "shell/vibration.h"
#include "toys/physics/testing/room_harness.h"
#include "toys/tactile/base/sound_and_settings.h"

namespace toys::ballcollector {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector3;
using physics::testing::RoomHarness;

// A twentieth of a second of constant signal: the tests never look at the sound, only at the name
// of the clip last played.
engine::AudioClipPtr Clip(const char* name) {
  return engine::AudioClip::Create(name, 1, engine::kAudioRate,
                                   std::vector<float>(engine::kAudioRate / 20, 0.1f));
}

// The authored ball without its looks: same radius, mass and body settings, and "Selected" as the
// first child, where the tap test looks for it.
engine::Prefab BallTemplate() {
  return {"Ball", [](Scene& s, engine::Transform* parent) -> GameObject& {
            GameObject& ball = s.Create("Ball", parent);
            ball.AddComponent<engine::SpriteRenderer>();
            ball.AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
            auto& body = ball.AddComponent<engine::Rigidbody2D>();
            body.SetBodyType(engine::RigidbodyType2D::Kinematic);
            body.SetGravityScale(0);
            body.SetMass(5);  // a push moves it at most about half a unit a second
            body.SetUseFullKinematicContacts(true);
            ball.AddComponent<BallMovement>();
            s.Create("Selected", &ball.transform()).SetActive(false);
            return ball;
          }};
}

// Takes any string, so a test can author a colour that is not one of the twelve. The name is
// copied into the lambda, which outlives the argument.
engine::Prefab CollectorTemplate(std::string colour) {
  return {colour, [colour](Scene& s, engine::Transform* parent) -> GameObject& {
            GameObject& c = s.Create(colour + "Template", parent);
            c.transform().SetPosition({0, -8, 0});  // where a collector with no slot stays
            c.AddComponent<engine::BoxCollider2D>().SetSize({0.8f, 0.8f});
            auto& text = c.AddComponent<engine::TextMesh>();
            c.AddComponent<Collector>().valueText = &text;
            return c;
          }};
}

// The defaults give a playable room: all twelve colours and one slot more than there are
// collectors, which a replacement needs. Tests change single fields to author a bad or tight room.
struct Authoring {
  std::vector<std::string> colours{kColorNames.begin(), kColorNames.end()};
  int maxColors = 4;
  int slots = 5;
  bool vibrateToggleOn = false;
};

// The settings are captured by value because the recipe is run later, when the scene opens.
engine::SceneRecipe CollectorScene(Authoring a) {
  return [a](Scene& scene) {
    // Lets the harness's pointer hit a collector's collider; without it only direct calls of Tap
    // would work.
    physics::testing::MakeCamera(scene).gameObject().AddComponent<engine::Physics2DRaycaster>();
    GameObject& sounds = scene.Create("Sounds");
    auto& channel = sounds.AddComponent<engine::AudioSource>();
    channel.SetPlayOnAwake(false);
    // The only source is channel 0, which the fixture's channel() reads to learn what was played.
    sounds.AddComponent<GestoreSuoni>().canali = {&channel};
    GameObject& canvas = scene.CreateUI("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& toggle = scene.CreateUI("Vibrate", &canvas.transform()).AddComponent<engine::Toggle>();
    toggle.SetIsOnWithoutNotify(a.vibrateToggleOn);

    auto& m = scene.Create("GameManager").AddComponent<GameManager_BallBounce>();
    m.BallPrefab = BallTemplate();
    for (const std::string& c : a.colours) m.ColorButtons.push_back(CollectorTemplate(c));
    for (int i = 0; i < a.slots; ++i) {
      GameObject& slot = scene.Create("Slot" + std::to_string(i));
      // Five slots stand at x -2 to 2; with four the last one, at 2, is missing.
      slot.transform().SetPosition({-2 + i * 1.f, 4, 0});
      m.ButtonsPos.push_back(&slot.transform());
    }
    m.MaxColors = a.maxColors;
    // Walls keep free balls in the box; balls sliding in pass them.
    for (auto [x, y, w, hgt] : {std::tuple{2.45f, 0.f, 0.1f, 10.f},
                                {-2.45f, 0.f, 0.1f, 10.f},
                                {0.f, 4.7f, 5.f, 0.1f},
                                {0.f, -4.7f, 5.f, 0.1f}}) {
      // Half of the 0.1 thickness lies inside, so the inner faces are at 2.4 to the sides and 4.65
      // above and below.
      GameObject& wall = scene.Create("Wall");
      wall.transform().SetPosition({x, y, 0});
      wall.AddComponent<engine::BoxCollider2D>().SetSize({w, hgt});
    }
    // Each sprite is named after its colour, so a test can compare a ball's sprite name with its
    // tag and catch a mismatch of the two tables.
    for (const char* c : kColorNames) m.Colors.push_back(engine::Sprite::Make(c, {}));
    // Unlike a real effect this one never destroys itself, so a test can still find it and read
    // where it was made.
    m.DestroyEffect = {"Burst", [](Scene& s, engine::Transform* parent) -> GameObject& {
                         return s.Create("Burst", parent);
                       }};
    m._vibrate = &toggle;
    m.ClapAudio = Clip("Clap");
    m.ClickAudio = Clip("Click");
    physics::testing::AddAdPopUp(scene, m.countdown, 60);
  };
}

// All balls, grouped by colour rather than by age. The pointers are raw: fetch the list again
// after anything that may destroy balls.
std::vector<GameObject*> Balls() {
  std::vector<GameObject*> out;
  for (const char* tag : kColorNames)
    for (GameObject* b : GameObject::FindGameObjectsWithTag(tag)) out.push_back(b);
  return out;
}

std::vector<GameObject*> BallsOf(const std::string& colour) {
  return GameObject::FindGameObjectsWithTag(colour);
}

// Opens the default room before each test. Once SetUp is done the first collectors and the first
// hundred balls exist, so tests can use them without running a frame.
class BallCollectorTest : public ::testing::Test {
 protected:
  explicit BallCollectorTest(Authoring a = {}) : h("BallCollector", CollectorScene(a)) {}
  void SetUp() override { h.Open(false); }
  GameManager_BallBounce& game() { return *GameManager_BallBounce::instance(); }
  engine::AudioSource& channel() { return *GestoreSuoni::Instance()->canali[0]; }
  // By place in GeneratedButtons, where a new collector goes to the back. The reference dies with
  // the collector, so a test that lets one complete must copy what it needs first.
  Collector& collector(int i) { return *game().GeneratedButtons.at(i)->GetComponent<Collector>(); }
  RoomHarness h;
};

TEST_F(BallCollectorTest, CollectorsTakeSlotsAndTheFirstBatchSlidesInFromBothSides) {
  ASSERT_EQ(game().GeneratedButtons.size(), 4u);
  // Sets drop duplicates, so four names and four parents from four collectors prove that no colour
  // and no slot is used twice.
  std::set<std::string> shown;
  std::set<engine::Transform*> slots;
  for (auto& c : game().GeneratedButtons) {
    shown.insert(c->name());
    ASSERT_NE(c->transform().parent(), nullptr);
    slots.insert(c->transform().parent());
    EXPECT_EQ(c->transform().localPosition(), Vector3::Zero());
  }
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(slots.size(), 4u);
  // Twelve templates less the four on screen.
  EXPECT_EQ(game().AllButtons.size(), 8u) << "the pool holds the colours not shown";
  for (const engine::Prefab* p : game().AllButtons) EXPECT_EQ(shown.count(p->name), 0u);
  EXPECT_TRUE(game()._gameplay);
  EXPECT_EQ(static_cast<int>(Balls().size()), 100);

  // A batch as made: "Left" from x 3 to 6 sliding left, "Right" from -6 to -3.
  struct Case {
    const char* dir;
    int min, max;
    bool left;
  } cases[] = {{"Left", 3, 6, true}, {"Right", -6, -3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    // The first hundred balls are already there, so the new batch is told apart by what was not in
    // the list before.
    auto before = Balls();
    game().genBalls(50, c.dir);
    std::vector<GameObject*> made;
    for (GameObject* b : Balls())
      if (std::find(before.begin(), before.end(), b) == before.end()) made.push_back(b);
    ASSERT_EQ(made.size(), 50u);
    std::set<int> xs;
    for (GameObject* b : made) {
      Vector3 p = b->transform().position();
      // Positions are drawn as whole numbers, so an exact comparison with the rounded value is
      // fair.
      EXPECT_EQ(p.x, std::round(p.x));
      xs.insert(static_cast<int>(p.x));
      EXPECT_LE(std::fabs(p.y), 3.5f);
      EXPECT_EQ(p.z, 0);
      // Balls come only in colours that have a collector on screen; others could never be
      // collected.
      EXPECT_EQ(shown.count(b->tag()), 1u) << b->tag();
      auto* sprite = b->GetComponent<engine::SpriteRenderer>();
      EXPECT_EQ(sprite->spriteName(), b->tag());
      auto* move = b->GetComponent<BallMovement>();
      EXPECT_EQ(move->_moveLeft, c.left);
      EXPECT_EQ(move->_moveRight, !c.left);
    }
    // Fifty balls share four places. If each is equally likely, one end stays empty about twice in
    // 0.75^50, roughly once in a million runs.
    EXPECT_EQ(*xs.begin(), c.min);
    EXPECT_EQ(*xs.rbegin(), c.max) << "both ends are drawn";
  }
}

TEST_F(BallCollectorTest, BallsSlideInWithoutCollidersThenArePushedAboutWhileInPlay) {
  h.Advance(3);
  int inside = 0, moving = 0;
  for (GameObject* b : Balls()) {
    auto* move = b->GetComponent<BallMovement>();
    EXPECT_TRUE(move->ballIsActive);
    EXPECT_EQ(b->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Dynamic);
    // With both flags down a ball has finished sliding and its collider is on. Until then it is
    // off, which is how the ball gets through the wall.
    if (!move->_moveLeft && !move->_moveRight) {
      ++inside;
      EXPECT_TRUE(b->GetComponent<engine::Collider2D>()->enabled());
    } else {
      EXPECT_FALSE(b->GetComponent<engine::Collider2D>()->enabled());
    }
    if (b->GetComponent<engine::Rigidbody2D>()->velocity().Magnitude() > 0.01f) ++moving;
  }
  // Eighty of a hundred leaves room for stragglers still sliding and for balls that happen to be
  // almost at rest.
  EXPECT_GT(inside, 80);
  EXPECT_GT(moving, 80);
}

TEST_F(BallCollectorTest, FortyNineBallsLeftBringAHundredMoreAndFiftyDoNot) {
  auto balls = Balls();
  // Destroyed at once rather than at the end of the frame, so the very next Update counts exactly
  // 50.
  for (size_t i = 50; i < balls.size(); ++i) engine::Object::DestroyImmediate(balls[i]);
  h.Frame();
  EXPECT_EQ(Balls().size(), 50u);
  engine::Object::DestroyImmediate(Balls().front());
  h.Frame();
  // 49 is below the limit of 50, so a full batch is added to what is left: 49 + 100.
  EXPECT_EQ(Balls().size(), 149u);
}

TEST_F(BallCollectorTest, ATapCallsTheBallsOfItsColourAndStopsThePushes) {
  // The record is static and may hold vibrations of earlier tests; the count of exactly one below
  // needs it empty.
  shell::Vibration::ClearRecord();
  Collector& c = collector(0);
  const std::string colour = c.name();
  engine::LogCapture log;
  // Through the pointer, on the collector's collider.
  h.shell().harness().Tap(physics::testing::ScreenOf(c.transform().position()));
  for (GameObject* b : Balls()) {
    bool mine = b->tag() == colour;
    EXPECT_EQ(b->GetComponent<BallMovement>()->_canMove, mine);
    // Child 0 is the "Selected" ring, on for called balls and off for all others.
    EXPECT_EQ(b->transform().GetChild(0)->gameObject().activeSelf(), mine);
  }
  EXPECT_FALSE(game()._gameplay);
  EXPECT_EQ(channel().lastClipName(), "Click");
  // The toggle is off: the tap vibrates.
  EXPECT_TRUE(log.Contains("Vib"));
  EXPECT_EQ(shell::Vibration::record().vibrations, 1);
  EXPECT_EQ(shell::Vibration::record().lastMilliseconds, 30);
}

TEST_F(BallCollectorTest, CalledBallsFlyToTheirCollectorAndAreCountedAsTheyReachIt) {
  h.Advance(3);  // every ball has slid into the box
  Collector& c = collector(0);
  const int n = static_cast<int>(BallsOf(c.name()).size());
  ASSERT_GT(n, 5);
  // No colour can have a thousand balls here, so the collector cannot complete and be destroyed
  // while the test still uses it.
  c.max_value = 1000;
  c.Tap();
  h.Advance(0.1);
  EXPECT_GT(static_cast<int>(BallsOf(c.name()).size()), 0) << "on their way";
  // Nothing is lost on the way: balls counted and balls still flying add up to the number called.
  // This relies on no refill, which would bring new balls of the same colour; losing one colour of
  // four normally leaves well over 50.
  EXPECT_EQ(c._value + static_cast<int>(BallsOf(c.name()).size()), n);
  h.Advance(1.5);
  EXPECT_EQ(c._value, n);
  EXPECT_TRUE(BallsOf(c.name()).empty());
  // The text shows what is still wanted, not what has been absorbed.
  EXPECT_EQ(c.valueText->text, std::to_string(1000 - n));
}

class BallCollectorToggleOn : public BallCollectorTest {
 protected:
  // The setting has to reach the constructor, because the recipe copies it before SetUp opens the
  // scene.
  BallCollectorToggleOn() : BallCollectorTest(Authoring{.vibrateToggleOn = true}) {}
};

TEST_F(BallCollectorToggleOn, WithTheVibrateToggleOnATapDoesNotVibrate) {
  shell::Vibration::ClearRecord();
  // The toggle mutes only the vibration; the click is still heard.
  collector(0).Tap();
  EXPECT_EQ(shell::Vibration::record().vibrations, 0);
  EXPECT_EQ(channel().lastClipName(), "Click");
}

TEST_F(BallCollectorTest, ACalledBallLeavingTheBoxIsLostUncounted) {
  h.Frames(2);  // the balls have started
  Collector& c = collector(0);
  auto mine = BallsOf(c.name());
  ASSERT_FALSE(mine.empty());
  // Balls still sliding in are outside the box.
  std::vector<engine::Ref<GameObject>> outside;
  // These balls will be destroyed, so they are kept as Refs, which turn false when their object
  // goes; raw pointers would dangle.
  for (GameObject* b : mine)
    if (std::fabs(b->transform().position().x) > 2.5f) outside.emplace_back(b);
  // Without a ball outside the box the loop below would check nothing and pass.
  ASSERT_FALSE(outside.empty());
  c.Tap();
  h.Frames(3);
  for (auto& b : outside) EXPECT_FALSE(b) << "destroyed at the next physics step";
  // Three frames are too few for any called ball to arrive, so a count above zero would mean that
  // a lost ball was counted.
  EXPECT_EQ(c._value, 0);
}

// Reads a collector's text after every frame's updates, while it lives.
class TextProbe : public engine::Behaviour {
 public:
  // Becomes null once the collector is destroyed, so the last text read from it stays in `last`.
  engine::Ref<Collector> watched;
  std::string last;
  void LateUpdate() override {
    if (watched && watched->valueText) last = watched->valueText->text;
  }
};

TEST_F(BallCollectorTest, ACompletedCollectorReturnsItsColourClearsItsBallsAndIsReplaced) {
  h.Advance(3);  // every ball has slid into the box
  Collector& c = collector(0);
  // Name, slot and position are copied and the object held by a Ref because c is gone by the time
  // they are checked.
  engine::Ref<GameObject> old(c.gameObject());
  const std::string colour = c.name();
  engine::Transform* slot = c.transform().parent();
  const Vector3 at = c.transform().position();
  auto& probe = GameObject::Find("GameManager")->AddComponent<TextProbe>();
  probe.watched = &c;
  c.max_value = 2;
  c.Tap();
  // Ends as soon as the collector is destroyed, or after three seconds, which fails the test.
  ASSERT_TRUE(h.RunUntil([&] { return !old; }, 3));
  // The frame it completed: its text showed what was left (0, or below when
  // several balls arrived in one step), its colour's balls went, then the
  // burst and the clap, and a new collector took a free slot.
  EXPECT_LE(std::stoi(probe.last), 0);
  EXPECT_EQ(channel().lastClipName(), "Clap");
  GameObject* burst = GameObject::Find("Burst");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->transform().position(), at);
  ASSERT_EQ(game().GeneratedButtons.size(), 4u);
  GameObject* fresh = game().GeneratedButtons.back().get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->transform().parent(), slot) << "the completing one still held its slot";
  EXPECT_NE(fresh->transform().parent(), nullptr);
  EXPECT_EQ(slot->childCount(), 0);
  // If the same colour was drawn again, balls of it may rightly be there, for instance from a
  // refill, so only another colour lets the test demand none.
  if (fresh->name() != colour) {
    EXPECT_TRUE(BallsOf(colour).empty());
  }
  // The colour is back in the pool unless it was drawn again at once.
  bool in_pool = std::any_of(game().AllButtons.begin(), game().AllButtons.end(),
                             [&](const engine::Prefab* p) { return p->name == colour; });
  // Two booleans that differ: the colour is either in the pool or on screen, never both and never
  // neither.
  EXPECT_NE(in_pool, fresh->name() == colour);
  // One colour came back and one was drawn, so the pool is again twelve less four.
  EXPECT_EQ(game().AllButtons.size(), 8u);
}

TEST(BallCollectorAuthoring, UnknownColoursAreLeftOutAndTooManyCollectorsAreCut) {
  Authoring a;
  a.colours = {"Red", "Purple", "Blue", "Green"};
  a.maxColors = 5;
  RoomHarness h("BallCollector", CollectorScene(a));
  // Capture starts before the room opens, since both errors are logged while it does.
  engine::LogCapture log;
  h.Open(false);
  EXPECT_TRUE(log.Contains("'Purple' is not one of the twelve colours", engine::LogLevel::Error));
  // Four colours less the unknown one leave three, fewer than the five asked for; all three are
  // shown and the pool ends up empty.
  EXPECT_TRUE(log.Contains("5 collectors asked for but only 3", engine::LogLevel::Error));
  auto& game = *GameManager_BallBounce::instance();
  std::set<std::string> shown;
  for (auto& c : game.GeneratedButtons) shown.insert(c->name());
  EXPECT_EQ(shown, (std::set<std::string>{"Blue", "Green", "Red"}));
  EXPECT_TRUE(game.AllButtons.empty());
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Purple").empty());
  EXPECT_EQ(Balls().size(), 100u);
}

TEST(BallCollectorAuthoring, WithNoCollectorNoBallsCome) {
  Authoring a;
  a.colours = {"Purple"};
  RoomHarness h("BallCollector", CollectorScene(a));
  h.Open(false);
  // No balls is below the refill limit on each of these frames, yet nothing comes, as there is no
  // collector whose colour a ball could take.
  h.Frames(5);
  EXPECT_TRUE(Balls().empty());
  EXPECT_TRUE(GameManager_BallBounce::instance()->GeneratedButtons.empty());
}

TEST(BallCollectorAuthoring, WithAsManySlotsAsCollectorsTheNewOneStaysWhereItsTemplateStands) {
  Authoring a;
  a.maxColors = 4;
  a.slots = 4;
  RoomHarness h("BallCollector", CollectorScene(a));
  h.Open(false);
  h.Frames(2);
  auto& game = *GameManager_BallBounce::instance();
  Collector& c = *game.GeneratedButtons[0]->GetComponent<Collector>();
  // A target of zero is met with no ball absorbed, so the collector completes by itself without a
  // tap.
  c.max_value = 0;
  h.Frames(2);
  GameObject* fresh = game.GeneratedButtons.back().get();
  // All four slots were taken, the completing collector's own included, so the new one has no
  // parent and keeps the template's height of -8.
  EXPECT_EQ(fresh->transform().parent(), nullptr);
  EXPECT_EQ(fresh->transform().position().y, -8);
}

}  // namespace
}  // namespace toys::ballcollector
