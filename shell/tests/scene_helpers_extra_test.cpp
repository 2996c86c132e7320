/*
 * Drives small scene behaviours through the engine harness and checks what they leave behind:
 * colours, sprites, active flags, physics bodies, files and log lines. Objects are built inside a
 * BuildScope block, and stepping frames after it closes lets the behaviours start. A test then
 * sends messages, moves bodies, presses keys or advances the clock. Results are read through raw
 * pointers while the object is known to live, and through Ref handles where it may be destroyed.
 * Larger groups share a scene through a fixture, which gtest builds anew for each test, so just
 * the static developerKeys switch has to be reset by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/screen_capture.h"
#include "engine/log/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "shell/scene_helpers.h"
#include "shell/scene_helpers_extra.h"
#include "shell/scene_prototypes.h"

namespace shell {
namespace {

using engine::Color;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;
using engine::testing::Harness;

// The default recipe is enough because the tests tell sprites apart by name or check that one is
// present.
engine::SpritePtr MakeSprite(const std::string& name) {
  return engine::Sprite::Make(name, engine::SpriteRecipe{});
}

// ---- BlockDragEvents ---------------------------------------------------------

TEST(BlockDragEvents, DragMessagesTintTheIndicatorAndRestoreTheObjectsColour) {
  Harness h;
  auto& scene = h.engine().CreateScene("T");
  BlockDragEvents* drag = nullptr;
  SpriteRenderer* indicator = nullptr;
  GameObject* block = nullptr;
  // Three different colours show which one was read. The indicator goes from blue to green and
  // then to red, the block's own colour, and not back to its blue.
  const Color own{1, 0, 0, 1}, drag_color{0, 1, 0, 1}, indicator_start{0, 0, 1, 1};
  {
    engine::Engine::BuildScope scope(h.engine());
    block = &scene.Create("Block");
    block->AddComponent<SpriteRenderer>().color = own;
    indicator = &scene.Create("Indicator", &block->transform()).AddComponent<SpriteRenderer>();
    indicator->color = indicator_start;
    drag = &block->AddComponent<BlockDragEvents>();
    drag->dragColor = drag_color;
    drag->dragIndicatorRenderer = indicator;
  }
  h.Frame();
  LogCapture log;
  block->SendMessage("OnStartDrag");
  EXPECT_TRUE(drag->isDragging);
  EXPECT_TRUE(log.Contains("True___"));
  EXPECT_EQ(drag->originalIndicatorColor, own);
  EXPECT_EQ(indicator->color, drag_color);
  block->SendMessage("OnStopDrag");
  EXPECT_FALSE(drag->isDragging);
  // The colour put back is the one read from the block's own renderer.
  EXPECT_EQ(indicator->color, own);
}

TEST(BlockDragEvents, WithoutRenderersTheFlagStillFollowsTheDrag) {
  Harness h;
  auto& scene = h.engine().CreateScene("T");
  GameObject* block = nullptr;
  BlockDragEvents* drag = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    block = &scene.Create("Block");
    drag = &block->AddComponent<BlockDragEvents>();
  }
  block->SendMessage("OnStartDrag");
  EXPECT_TRUE(drag->isDragging);
  // With no renderer to read a colour from, the stored colour is white.
  EXPECT_EQ(drag->originalIndicatorColor, Color::White());
  block->SendMessage("OnStopDrag");
  EXPECT_FALSE(drag->isDragging);
}

// ---- EyeBlink ----------------------------------------------------------------

// Two eyes that start open; the blink loop is left off (no sprites when the
// behaviour starts) so each test drives the patterns itself.
class EyeBlinkTest : public ::testing::Test {
 protected:
  // The order matters: renderers first, then a frame, then the sprites. Adding the sprites before
  // the frame would let the behaviour's own loop start and disturb the measured times. At least
  // one sprite is needed, since sprites[0] is put on both eyes as the open look.
  void Build(int frames) {
    auto& scene = h.engine().CreateScene("T");
    {
      engine::Engine::BuildScope scope(h.engine());
      auto& face = scene.Create("Face");
      blink = &face.AddComponent<EyeBlink>();
      for (int i = 0; i < 2; ++i) {
        eyes[i] = &scene.Create("Eye" + std::to_string(i), &face.transform())
                       .AddComponent<SpriteRenderer>();
        blink->renderers.push_back(eyes[i]);
      }
    }
    h.Frame();
    for (int i = 0; i < frames; ++i) blink->sprites.push_back(MakeSprite("s" + std::to_string(i)));
    for (auto* eye : eyes) eye->SetSprite(blink->sprites[0]);
    // A delay of 1/16 s is four harness frames of 1/64 s.
    blink->frameDelay = 1.0f / 16;
  }
  // Starts a blink and steps until it ends, noting each eye's sprite changes
  // and when each eye last changed.
  bool Run(EyeBlink::Pattern pattern, double max_seconds = 10) {
    // The sprite shown before the blink is the first entry, which is why the expected lists begin
    // with s0.
    for (int i = 0; i < 2; ++i) {
      seen[i] = {eyes[i]->spriteName()};
      last_change[i] = 0;
    }
    double start = h.engine().time().time;
    bool started = blink->Blink(pattern);
    // Noting once before any frame catches a sprite that Blink sets during the call itself, at
    // time 0.
    Note(start);
    // The time limit ends the loop if a blink never finishes. The default of 10 s is well above
    // the longest pattern tested, 4.375 s, and callers check the blinking flag afterwards to tell
    // the two exits apart.
    while (blink->blinking && h.engine().time().time - start < max_seconds) {
      h.Frame();
      Note(start);
    }
    duration = h.engine().time().time - start;
    return started;
  }
  void Note(double start) {
    for (int i = 0; i < 2; ++i) {
      // Comparing with the last entry records changes and not frames. A sprite held for 2 s adds
      // one name, and setting the same sprite again adds none.
      if (eyes[i]->spriteName() != seen[i].back()) {
        seen[i].push_back(eyes[i]->spriteName());
        last_change[i] = h.engine().time().time - start;
      }
    }
  }
  static engine::testing::HarnessOptions Options() {
    // Frames of 1/64 s: the frame delay and holds below are whole frames.
    engine::testing::HarnessOptions o;
    // Both 1/64 and 1/16 are powers of two and exact in binary, so adding frame times brings in no
    // rounding error.
    o.frame_dt = 1.0 / 64;
    return o;
  }
  Harness h{Options()};
  EyeBlink* blink = nullptr;
  SpriteRenderer* eyes[2] = {};
  std::vector<std::string> seen[2];
  double last_change[2] = {0, 0};
  double duration = 0;
};

// One row of the pattern table. The eye lists hold the successive sprite names, beginning with the
// one shown before the blink, and the times are in seconds from the call to Blink.
struct PatternCase {
  EyeBlink::Pattern pattern;
  int frames;
  std::vector<std::string> eye0, eye1;
  double seconds;          // the whole pattern
  double eye1_open_after;  // when eye 1 last changed (0: never)
};

TEST_F(EyeBlinkTest, PatternsShowTheirFramesInOrderAndTakeTheirTime) {
  const double frame = 1.0 / 16;
  // The four-frame blink makes six changes, at 0, 1, 2, 3, 4 and 5 delays, and holds the last for
  // one more: 6/16 = 0.375 s. The long blink makes four changes with a 2 s hold on s2, so it
  // reopens at 3/16 + 2 = 2.1875 s and ends at 2.25 s. The wink ends at 6/16 + 4 = 4.375 s. With
  // two frames, a long blink or wink shows no change at all and just takes its holds, 2 s or 4 s.
  const std::vector<PatternCase> cases = {
      {EyeBlink::kBlink,
       4,
       {"s0", "s1", "s2", "s3", "s2", "s1", "s0"},
       {"s0", "s1", "s2", "s3", "s2", "s1", "s0"},
       6 * frame,
       5 * frame},
      {EyeBlink::kLongBlink,
       4,
       {"s0", "s1", "s2", "s1", "s0"},
       {"s0", "s1", "s2", "s1", "s0"},
       4 * frame + 2,
       3 * frame + 2},
      // The wink opens eye 1 first, then eye 0 two seconds later.
      {EyeBlink::kWink,
       4,
       {"s0", "s1", "s2", "s1", "s0"},
       {"s0", "s1", "s2", "s1", "s0"},
       6 * frame + 4,
       3 * frame + 2},
      // With two frames the blink is frames 1 then 0; the others only hold.
      {EyeBlink::kBlink, 2, {"s0", "s1", "s0"}, {"s0", "s1", "s0"}, 2 * frame, frame},
      {EyeBlink::kLongBlink, 2, {"s0"}, {"s0"}, 2, 0},
      {EyeBlink::kWink, 2, {"s0"}, {"s0"}, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << ", " << c.frames << " frames");
    // Every case runs in a restarted harness, and Build then replaces the blink and eye pointers,
    // which belonged to the previous case.
    h.Restart();
    Build(c.frames);
    ASSERT_TRUE(Run(c.pattern));
    EXPECT_FALSE(blink->blinking);
    EXPECT_EQ(seen[0], c.eye0);
    EXPECT_EQ(seen[1], c.eye1);
    // Half a frame of tolerance means that a pattern ending one frame early or late fails.
    EXPECT_NEAR(duration, c.seconds, h.frameDt() / 2);
    EXPECT_NEAR(last_change[1], c.eye1_open_after, h.frameDt() / 2);
    // Eye 0 reopens one delay before the end, at 4.3125 s, while eye 1 reopened at 2.1875 s. With
    // two frames the eye never changes, so there is no time to check.
    if (c.pattern == EyeBlink::kWink && c.frames > 2) {
      EXPECT_NEAR(last_change[0], c.seconds - frame, h.frameDt() / 2);
    }
  }
}

TEST_F(EyeBlinkTest, ABlinkRequestedWhileAnotherRunsIsDroppedNotQueued) {
  Build(4);
  ASSERT_TRUE(blink->Blink(EyeBlink::kLongBlink));
  h.Advance(1);
  // One second in, the long blink is still in its hold, since it takes 2.25 s in all. The refusal
  // shows as a false return value.
  EXPECT_FALSE(blink->Blink(EyeBlink::kBlink));
  ASSERT_TRUE(h.RunUntil([&] { return !blink->blinking; }, 2));
  EXPECT_EQ(eyes[0]->spriteName(), "s0");
  // Nothing was kept for later: the eyes stay open.
  h.Advance(1);
  EXPECT_FALSE(blink->blinking);
  EXPECT_EQ(eyes[0]->spriteName(), "s0");
  EXPECT_EQ(eyes[1]->spriteName(), "s0");
  // Once the first blink has ended, a new request is accepted again.
  EXPECT_TRUE(blink->Blink(EyeBlink::kBlink));
}

TEST(EyeBlink, BlinksOnItsOwnAtTheRandomInterval) {
  Harness h;
  auto& scene = h.engine().CreateScene("T");
  EyeBlink* blink = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    auto& face = scene.Create("Face");
    blink = &face.AddComponent<EyeBlink>();
    // Equal limits pin the random interval to 1 s, which leaves the choice of pattern as the
    // random part. The sprites are added before the first frame here, so the behaviour's own loop
    // does run.
    blink->minBlinkFrequency = blink->maxBlinkFrequency = 1;
    for (int i = 0; i < 2; ++i)
      blink->renderers.push_back(
          &scene.Create("Eye", &face.transform()).AddComponent<SpriteRenderer>());
    for (int i = 0; i < 4; ++i) blink->sprites.push_back(MakeSprite("s" + std::to_string(i)));
  }
  // Blinks are a whole number of waits apart (a request made during a long
  // blink or a wink is dropped), each wait ending on the frame after 1 s.
  std::vector<double> starts;
  bool was = false;
  for (int i = 0; i < 1200; ++i) {
    h.Frame();
    // A start is a frame where blinking is on and was off the frame before, so a long blink is
    // counted once.
    if (blink->blinking && !was) starts.push_back(h.engine().time().time);
    was = blink->blinking;
  }
  ASSERT_FALSE(starts.empty());
  // The first blink comes straight away, without a wait before it.
  EXPECT_LT(starts[0], 2 * h.frameDt());
  bool dropped = false;
  for (size_t i = 1; i < starts.size(); ++i) {
    double gap = starts[i] - starts[i - 1];
    double waits = std::round(gap);
    EXPECT_GE(waits, 1) << "gap " << gap;
    // The allowed drift grows with the number of waits. A gap near 3 s counts as three waits and
    // may be off by three frames, one for each wait; the small constant covers rounding.
    EXPECT_LE(std::abs(gap - waits), waits * h.frameDt() + 1e-6) << "gap " << gap;
    dropped |= waits > 1;
  }
  // This needs the random choice to include at least one pattern that outlasts a wait, so that a
  // request is dropped and a gap spans two waits or more.
  EXPECT_TRUE(dropped);
  EXPECT_GE(starts.size(), 5u);
}

TEST(EyeBlink, DoesNothingWithoutRenderersOrSprites) {
  // The two passes leave out one input each: first sprites without renderers, then a renderer
  // without sprites.
  for (bool with_renderers : {false, true}) {
    SCOPED_TRACE(with_renderers ? "no sprites" : "no renderers");
    Harness h;
    auto& scene = h.engine().CreateScene("T");
    EyeBlink* blink = nullptr;
    SpriteRenderer* eye = nullptr;
    {
      engine::Engine::BuildScope scope(h.engine());
      auto& face = scene.Create("Face");
      blink = &face.AddComponent<EyeBlink>();
      eye = &face.AddComponent<SpriteRenderer>();
      eye->SetSprite(MakeSprite("open"));
      if (with_renderers)
        blink->renderers.push_back(eye);
      else
        blink->sprites = {MakeSprite("s0"), MakeSprite("s1"), MakeSprite("s2")};
    }
    bool ever = false;
    for (int i = 0; i < 600; ++i) {
      h.Frame();
      // Gathers the flag over all frames, since a short blink could begin and end before a single
      // check at the end.
      ever |= blink->blinking;
    }
    EXPECT_FALSE(ever);
    EXPECT_EQ(eye->spriteName(), "open");
    // A direct request is refused as well, so the check covers more than the behaviour's own loop.
    EXPECT_FALSE(blink->Blink(EyeBlink::kBlink));
  }
}

TEST_F(EyeBlinkTest, AWinkWithOneEyeLeavesTheMissingEyeAlone) {
  Build(4);
  // Eye 1 leaves the behaviour's list but stays in the scene and in the eyes array, so Run can
  // still watch that its sprite does not change.
  blink->renderers.pop_back();
  ASSERT_TRUE(Run(EyeBlink::kWink));
  EXPECT_EQ(seen[0], (std::vector<std::string>{"s0", "s1", "s2", "s1", "s0"}));
  EXPECT_EQ(seen[1], std::vector<std::string>{"s0"});
  EXPECT_FALSE(blink->blinking);
}

// ---- GenericActions ----------------------------------------------------------

TEST(GenericActions, PlaysTheFirstSystemBelowAndStopsItWithItsChildren) {
  Harness h;
  auto& scene = h.engine().CreateScene("T");
  GenericActions* actions = nullptr;
  engine::ParticleSystem *burst = nullptr, *sparks = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    auto& root = scene.Create("Button");
    actions = &root.AddComponent<GenericActions>();
    // The button itself has no particle system, so the search has to go down to Fx. Sparks sits
    // below Fx and must follow it when it plays and stops.
    auto& fx = scene.Create("Fx", &root.transform());
    burst = &fx.AddComponent<engine::ParticleSystem>();
    sparks = &scene.Create("Sparks", &fx.transform()).AddComponent<engine::ParticleSystem>();
    for (auto* ps : {burst, sparks}) {
      // With playing on awake turned off, a system that runs later can only have been started by
      // the call under test.
      ps->main.playOnAwake = false;
      ps->emission.rateOverTime = 50;
    }
  }
  h.Frame();
  EXPECT_FALSE(burst->isPlaying());
  actions->PlayParticleSystem();
  h.Frames(10);
  EXPECT_TRUE(burst->isPlaying());
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_GT(burst->particleCount(), 0);
  actions->StopParticleSystem();
  // No frame is stepped after the stop, so the live particles have to be cleared at once and not
  // left to die out.
  for (auto* ps : {burst, sparks}) {
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
  }
  // Ten more frames show that emission has ended too, and not just that the existing particles
  // were removed.
  h.Frames(10);
  EXPECT_EQ(burst->particleCount(), 0);
}

TEST(GenericActions, DoesNothingWithoutAParticleSystem) {
  Harness h;
  auto& scene = h.engine().CreateScene("T");
  GenericActions* actions = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    actions = &scene.Create("Button").AddComponent<GenericActions>();
  }
  LogCapture log;
  actions->PlayParticleSystem();
  actions->StopParticleSystem();
  h.Frame();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// ---- SortingOrder ------------------------------------------------------------

TEST(SortingOrder, SetsTheRenderersOrderWhenItStartsAndNeedsNoRenderer) {
  Harness h;
  auto& scene = h.engine().CreateScene("T");
  SpriteRenderer* sprite = nullptr;
  engine::ParticleSystem* particles = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    auto& a = scene.Create("Sprite");
    sprite = &a.AddComponent<SpriteRenderer>();
    a.AddComponent<SortingOrder>().Order = 7;
    auto& b = scene.Create("Particles");
    particles = &b.AddComponent<engine::ParticleSystem>();
    b.AddComponent<SortingOrder>().Order = -3;
    // An object with no renderer at all. Nothing is asserted about it; the frame below just has to
    // pass over it.
    scene.Create("Bare").AddComponent<SortingOrder>().Order = 5;
  }
  EXPECT_EQ(sprite->sortingOrder(), 0);  // not before it starts
  h.Frame();
  EXPECT_EQ(sprite->sortingOrder(), 7);
  EXPECT_EQ(particles->sortingOrder(), -3);
}

// ---- DeveloperScreenshot -----------------------------------------------------

class DeveloperScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& scene = h.engine().CreateScene("T");
    engine::Engine::BuildScope scope(h.engine());
    auto& go = scene.Create("GameManager");
    go.AddComponent<MyGameManager>();
    go.AddComponent<DeveloperScreenshot>();
  }
  // The switch is static and outlives the fixture, so a test that turned it on would otherwise
  // affect those that run after it.
  void TearDown() override { DeveloperScreenshot::developerKeys = false; }
  // The space before Screen1 is part of the file name, and the path must match exactly.
  std::string Target() const { return h.dataDir() + "/ Screen1.png"; }
  engine::ScreenCapture& Capture() { return h.engine().GetService<engine::ScreenCapture>(); }
  Harness h;
};

TEST_F(DeveloperScreenshotTest, TheKeyDoesNothingWhileTheDeveloperSwitchIsOff) {
  int calls = 0;
  // This capture would count the call and report success, so a count of 0 proves that the key
  // never reached it.
  Capture().Install([&](const std::string&, std::string*) { return ++calls > 0; });
  h.Frame();
  h.Key(engine::KeyCode::A);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(std::filesystem::exists(Target()));
}

TEST_F(DeveloperScreenshotTest, WithoutACaptureFunctionTheKeyLogsThatCaptureIsUnavailable) {
  DeveloperScreenshot::developerKeys = true;
  LogCapture log;
  h.Frame();
  h.Key(engine::KeyCode::A);
  EXPECT_TRUE(log.Contains("Screen capture is unavailable", LogLevel::Warning));
  EXPECT_FALSE(std::filesystem::exists(Target()));
}

TEST_F(DeveloperScreenshotTest, SavesIntoTheDataFolderAndReportsSuccessOnlyForAWrittenFile) {
  DeveloperScreenshot::developerKeys = true;
  struct Case {
    const char* what;
    bool writes, reports, saved;
  };
  // A capture counts as saved just when it both writes the file and reports success. The two mixed
  // rows make sure that neither sign is enough alone.
  const Case cases[] = {
      {"written", true, true, true},
      {"reported but not written", false, true, false},
      {"failed", false, false, false},
      {"wrote a file and still reported failure", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the file left by an earlier row, so that its existence afterwards speaks for this
    // row.
    std::filesystem::remove(Target());
    std::string asked;
    Capture().Install([&](const std::string& path, std::string*) {
      asked = path;
      // The temporary stream closes at the end of the statement, so the bytes are in the file
      // before the function returns.
      if (c.writes) std::ofstream(path, std::ios::binary) << "PNG";
      return c.reports;
    });
    LogCapture log;
    h.Key(engine::KeyCode::A);
    EXPECT_FALSE(asked.empty());
    // Only the folder of the requested path is checked, not its name. In the last row a file is
    // written to that path and Target must still be absent.
    EXPECT_EQ(std::filesystem::path(asked).parent_path(), std::filesystem::path(h.dataDir()));
    EXPECT_EQ(std::filesystem::exists(Target()), c.saved);
    EXPECT_EQ(log.Contains("Saved a screen capture to " + Target(), LogLevel::Info), c.saved);
    // Each of the three failing rows logs exactly one error, and the saved one logs none.
    EXPECT_EQ(log.Count(LogLevel::Error), c.saved ? 0 : 1);
  }
}

TEST_F(DeveloperScreenshotTest, AFailedCaptureKeepsTheEarlierOne) {
  DeveloperScreenshot::developerKeys = true;
  // Puts an older picture in place first. A failure must leave its content as it was, so Target
  // cannot be emptied or removed before the new capture has succeeded.
  std::ofstream(Target(), std::ios::binary) << "earlier";
  Capture().Install([](const std::string&, std::string*) { return false; });
  h.Key(engine::KeyCode::A);
  std::ifstream in(Target(), std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "earlier");
}

// ---- cubechase ---------------------------------------------------------------

// A floor seen from above, a cube that chases the pointer, and grass to eat.
class CubeChaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& scene = h.engine().CreateScene("T");
    engine::Engine::BuildScope scope(h.engine());
    auto& cam_go = scene.Create("Main Camera");
    cam_go.SetTag("MainCamera");
    cam = &cam_go.AddComponent<engine::Camera>();
    // Straight down, so a ray through a point of the floor meets it there.
    cam->orthographic = true;
    cam->orthographicSize = 10;
    cam_go.transform().SetPosition({0, 20, 0});
    cam_go.transform().SetEulerAngles({90, 0, 0});
    auto& floor = scene.Create("Floor");
    // A floor 1 unit thick centred at -0.5 has its top at height 0, which is the height the tests
    // aim at.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});
    cube = &scene.Create("Cube");
    cube->transform().SetPosition({4, 0.5f, 0});
    agent = &cube->AddComponent<NavigationAgent>();
    agent->speed = 5;
    // A kinematic body is not pushed by forces, so the agent alone moves the cube, and its trigger
    // collider reports overlaps without blocking it.
    cube->AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    cube->AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    sound = &cube->AddComponent<engine::AudioSource>();
    // 44100 samples at 44100 per second make one second of sound, long enough to be still playing
    // when the test looks.
    sound->SetClip(engine::AudioClip::Create("chomp", 1, 44100, std::vector<float>(44100, 0.1f)));
    fx = &scene.Create("Fx", &cube->transform()).AddComponent<engine::ParticleSystem>();
    fx->main.playOnAwake = false;
    chase = &cube->AddComponent<cubechase>();
    // The spawn point is 8 units from the cube at x = 4, so grass is not eaten until the pointer
    // sends the cube there.
    chase->vec = {-4, 0.5f, 0};
    chase->audiosource = sound;
    chase->ps = fx;
    for (const char* name : {"GrassA", "GrassB"}) {
      // The lambda copies the pointer to the name. It points at a string literal, so it stays
      // valid after the loop has ended.
      chase->grassprefab.push_back(
          engine::Prefab{name, [name](engine::Scene& s, engine::Transform* parent) -> GameObject& {
                           GameObject& g = s.Create(name, parent);
                           // The tests find and count grass by this tag, so both templates must
                           // set it.
                           g.SetTag("grass");
                           g.AddComponent<engine::BoxCollider>();
                           return g;
                         }});
    }
  }
  // Turns a world point into the pixel to press, so the tests can name places on the floor. The
  // depth in z is dropped.
  Vector2 ScreenOf(Vector3 world) const {
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  Harness h;
  engine::Camera* cam = nullptr;
  GameObject* cube = nullptr;
  NavigationAgent* agent = nullptr;
  engine::AudioSource* sound = nullptr;
  engine::ParticleSystem* fx = nullptr;
  cubechase* chase = nullptr;
};

TEST_F(CubeChaseTest, GrassAppearsAtTheSpawnPointOneAtATime) {
  h.Frames(5);
  auto grass = GameObject::FindGameObjectsWithTag("grass");
  // Five frames give a second piece time to appear, yet there is still one: nothing new grows
  // while the first stands.
  ASSERT_EQ(grass.size(), 1u);
  EXPECT_EQ(grass[0]->transform().position(), Vector3(-4, 0.5f, 0));
  EXPECT_EQ(grass[0]->transform().rotation(), engine::Quaternion::Identity());
  EXPECT_EQ(chase->agent.get(), agent);
}

TEST_F(CubeChaseTest, TheCubeFollowsTheHeldPointerAndStopsOnRelease) {
  h.Frames(2);
  h.PointerDown(ScreenOf({0, 0, 3}));
  // From (4, 0) to (0, 3) on the floor is 5 units. At speed 5 the cube covers at most 1.5 of them
  // in 0.3 s, so it is still on its way when checked.
  h.Advance(0.3);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_NEAR(agent->destination().x, 0, 0.05f);
  EXPECT_NEAR(agent->destination().z, 3, 0.05f);
  Vector3 moving = cube->transform().position();
  EXPECT_LT(moving.x, 4);
  EXPECT_GT(moving.z, 0);
  EXPECT_FLOAT_EQ(moving.y, 0.5f);  // the agent keeps to its height
  h.PointerUp(ScreenOf({0, 0, 3}));
  h.Frame();
  EXPECT_TRUE(agent->isStopped);
  Vector3 stopped = cube->transform().position();
  h.Advance(0.5);
  EXPECT_EQ(cube->transform().position(), stopped);
  // A press resumes (and re-enables) the agent.
  agent->SetEnabled(false);
  h.PointerDown(ScreenOf({0, 0, 3}));
  h.Frame();
  EXPECT_FALSE(agent->isStopped);
  EXPECT_TRUE(agent->enabled());
  // The whole way takes 1 s at full speed, so 2 s is enough to arrive.
  h.Advance(2);
  EXPECT_NEAR(cube->transform().position().x, 0, 0.05f);
  EXPECT_NEAR(cube->transform().position().z, 3, 0.05f);
}

TEST_F(CubeChaseTest, EatingGrassPlaysTheEffectsAndNewGrassGrows) {
  h.Frames(2);
  // A Ref turns false once its object is destroyed, so it can be tested safely where a raw pointer
  // would dangle.
  Ref<GameObject> eaten = GameObject::FindWithTag("grass");
  ASSERT_TRUE(eaten);
  h.PointerDown(ScreenOf({-4, 0, 0}));
  // The 8 units to the grass take about 1.6 s at speed 5, well inside the limit of 5 s.
  ASSERT_TRUE(h.RunUntil([&] { return !eaten; }, 5));
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(fx->isPlaying());
  h.Frames(2);
  auto grass = GameObject::FindGameObjectsWithTag("grass");
  ASSERT_EQ(grass.size(), 1u);
  // The eaten one is gone; the one found is new (its address may be the old
  // one's, so the handles tell them apart, not the pointers).
  EXPECT_FALSE(eaten);
  EXPECT_TRUE(Ref<GameObject>(grass[0]));
  chase->offpr();
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(CubeChaseTest, WithoutAMainCameraOrGrassTemplatesNothingBreaks) {
  // Both changes are made before the first frame, so the behaviour starts with no camera to find
  // by tag and nothing to grow.
  cam->gameObject().SetTag("Untagged");
  chase->grassprefab.clear();
  LogCapture log;
  Vector3 start = cube->transform().position();
  h.PointerDown({100, 100});
  h.Advance(0.5);
  // Without a camera the press cannot be turned into a point on the floor, so the cube stays
  // exactly where it was.
  EXPECT_EQ(cube->transform().position(), start);
  EXPECT_EQ(GameObject::FindWithTag("grass"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// ---- DoorScript and FridgeController -----------------------------------------

// A trigger volume at the origin with three looks below it, and a player
// walked in and out of it.
class WalkInTest : public ::testing::Test {
 protected:
  // Builds the trigger with its three looks as children, the first one active, and fills the looks
  // array that Shown reads. The caller adds the script and assigns the looks to it.
  GameObject& Looks(const char* name) {
    engine::Engine::BuildScope scope(h.engine());
    GameObject& go = scene.Create(name);
    go.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    for (int i = 0; i < 3; ++i) {
      looks[i] = &scene.Create("Look" + std::to_string(i + 1), &go.transform());
      looks[i]->SetActive(i == 0);
    }
    return go;
  }
  GameObject& Player(const char* tag = "Player", const char* name = "Mesh", bool box = true,
                     bool box_enabled = true) {
    engine::Engine::BuildScope scope(h.engine());
    GameObject& p = scene.Create(name);
    p.SetTag(tag);
    p.transform().SetPosition({10, 0, 0});
    // Gravity is off so the player stays at the height where the test puts it.
    p.AddComponent<engine::Rigidbody>().SetUseGravity(false);
    if (box) p.AddComponent<engine::BoxCollider>().SetEnabled(box_enabled);
    // A player with no usable box gets a sphere, so something still enters the trigger and the
    // test shows that the script ignores it.
    if (!box || !box_enabled) p.AddComponent<engine::SphereCollider>();
    return p;
  }
  // One visit is one entry into the trigger and one exit. The frames after each move let physics
  // notice the overlap and then its end; without the exit, the next visit would not count as a new
  // entry.
  void Visit(GameObject& player) {
    player.transform().SetPosition({0, 0, 0});
    h.Frames(4);
    player.transform().SetPosition({10, 0, 0});
    h.Frames(4);
  }
  std::vector<bool> Shown() const {
    return {looks[0]->activeSelf(), looks[1]->activeSelf(), looks[2]->activeSelf()};
  }
  Harness h;
  // The scene comes from h, so h must stay declared above it: members are initialised in the order
  // of their declaration.
  engine::Scene& scene = h.engine().CreateScene("T");
  GameObject* looks[3] = {};
};

TEST_F(WalkInTest, TheDoorStepsThroughItsLooksAndItsHandleBreaksLoose) {
  GameObject& door = Looks("Door");
  GameObject* handle = nullptr;
  DoorScript* script = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    handle = &scene.Create("Handle", &door.transform());
    handle->transform().SetLocalPosition({0, 3, 0});
    script = &door.AddComponent<DoorScript>();
    script->Mesh1 = looks[0];
    script->Mesh2 = looks[1];
    script->Mesh3 = looks[2];
  }
  GameObject& player = Player();
  h.Frame();
  Visit(player);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  // The handle is still fixed at the second look; it gets its body and box together with the
  // third.
  EXPECT_EQ(handle->GetComponent<engine::Rigidbody>(), nullptr);
  Visit(player);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  ASSERT_NE(handle->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_NE(handle->GetComponent<engine::BoxCollider>(), nullptr);
  // With the last look shown, further visits change nothing.
  Visit(player);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  // A count of one shows that the third visit did not add a second body or collider.
  EXPECT_EQ(handle->GetComponents<engine::Rigidbody>().size(), 1u);
  EXPECT_EQ(handle->GetComponents<engine::BoxCollider>().size(), 1u);
  // The loose handle falls.
  float y = handle->transform().position().y;
  // A fall from rest at 9.81 covers about 1.2 units in half a second, so a drop of more than 0.5
  // is a loose demand.
  h.Advance(0.5);
  EXPECT_LT(handle->transform().position().y, y - 0.5f);
}

TEST_F(WalkInTest, ADoorWithoutAHandleStillChangesLookAndSaysWhatIsMissing) {
  GameObject& door = Looks("Door");
  {
    engine::Engine::BuildScope scope(h.engine());
    auto& script = door.AddComponent<DoorScript>();
    script.Mesh1 = looks[0];
    script.Mesh2 = looks[1];
    script.Mesh3 = looks[2];
  }
  GameObject& player = Player();
  h.Frame();
  Visit(player);
  // The capture begins after the first visit, so the error has to come from the second, the step
  // that needs the handle.
  LogCapture log;
  Visit(player);
  // The look changes even though the handle is missing, so the error does not stop the step.
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(log.Contains("Handle", LogLevel::Error));
}

TEST_F(WalkInTest, OnlyThePlayersEnabledBoxNamedMeshCounts) {
  struct Case {
    const char* what;
    const char* tag;
    const char* name;
    bool box, box_enabled;
  };
  // Each row breaks one of the conditions and keeps the others, so a failure points at the check
  // that is missing.
  const Case cases[] = {
      {"untagged", "Untagged", "Mesh", true, true},
      {"another name", "Player", "Body", true, true},
      {"no box", "Player", "Mesh", false, true},
      {"disabled box", "Player", "Mesh", true, false},
  };
  GameObject& door = Looks("Door");
  {
    engine::Engine::BuildScope scope(h.engine());
    auto& script = door.AddComponent<DoorScript>();
    script.Mesh1 = looks[0];
    script.Mesh2 = looks[1];
    script.Mesh3 = looks[2];
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& other = Player(c.tag, c.name, c.box, c.box_enabled);
    h.Frame();
    Visit(other);
    // The same door serves all rows. It stays at its first look as long as no visit counts.
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    // The old player has to be gone before the next row, and the frame lets the destruction take
    // effect.
    engine::Object::Destroy(&other);
    h.Frame();
  }
}

// Five visits walk through the whole sequence: the first two change the look, the third loosens
// BDoor, the fourth loosens TDoor and the fifth does nothing.
TEST_F(WalkInTest, TheFridgeStepsThroughItsLooksThenLoosensItsDoorsBottomFirst) {
  GameObject& fridge = Looks("Fridge");
  GameObject *bottom = nullptr, *top = nullptr;
  {
    engine::Engine::BuildScope scope(h.engine());
    // The doors belong to the third look, so they are inactive along with it until the second
    // visit shows it.
    bottom = &scene.Create("BDoor", &looks[2]->transform());
    top = &scene.Create("TDoor", &looks[2]->transform());
    auto& script = fridge.AddComponent<FridgeController>();
    script.Mesh1 = looks[0];
    script.Mesh2 = looks[1];
    script.Mesh3 = looks[2];
  }
  GameObject& player = Player();
  h.Frame();
  Visit(player);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  Visit(player);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(bottom->GetComponent<engine::Rigidbody>(), nullptr);
  Visit(player);
  EXPECT_NE(bottom->GetComponent<engine::Rigidbody>(), nullptr);
  // One visit loosens one door, so TDoor must still be fixed here.
  EXPECT_EQ(top->GetComponent<engine::Rigidbody>(), nullptr);
  Visit(player);
  EXPECT_NE(top->GetComponent<engine::Rigidbody>(), nullptr);
  // Both doors loose: nothing more happens.
  Visit(player);
  EXPECT_EQ(bottom->GetComponents<engine::Rigidbody>().size(), 1u);
  EXPECT_EQ(top->GetComponents<engine::Rigidbody>().size(), 1u);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
}

// ---- HomingMissile -----------------------------------------------------------

class HomingMissileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without gravity the missile's path comes from its own steering and speed alone, which the
    // velocity checks below rely on.
    h.engine().GetService<engine::Physics2DWorld>().SetGravity({0, 0});
    engine::Engine::BuildScope scope(h.engine());
    auto& go = scene.Create("Missile");
    missile_go = &go;
    missile_sprite = &go.AddComponent<SpriteRenderer>();
    missile_sprite->SetSprite(MakeSprite("missile"));
    go.AddComponent<engine::Rigidbody2D>();
    box = &go.AddComponent<engine::BoxCollider2D>();
    box->SetSize({0.2f, 0.5f});
    blast = &scene.Create("Blast", &go.transform());
    // The blast starts hidden and the flame shown; hitting something swaps the two.
    blast->SetActive(false);
    flame = &scene.Create("Flame", &go.transform());
    missile = &go.AddComponent<HomingMissile>();
  }
  // A target with a box and a sprite at a point.
  GameObject& Thing(const char* name, const char* tag, Vector2 at, Vector2 size) {
    engine::Engine::BuildScope scope(h.engine());
    GameObject& go = scene.Create(name);
    go.SetTag(tag);
    go.transform().SetPosition(at);
    go.AddComponent<engine::BoxCollider2D>().SetSize(size);
    go.AddComponent<SpriteRenderer>().SetSprite(MakeSprite(name));
    return go;
  }
  Harness h;
  engine::Scene& scene = h.engine().CreateScene("T");
  GameObject* missile_go = nullptr;
  HomingMissile* missile = nullptr;
  SpriteRenderer* missile_sprite = nullptr;
  engine::BoxCollider2D* box = nullptr;
  GameObject *blast = nullptr, *flame = nullptr;
};

TEST_F(HomingMissileTest, SteersOntoThePlayerAndBlastsBothSprites) {
  GameObject& player = Thing("Player", "Player", {-4, 3}, {1, 1});
  h.Frame();
  EXPECT_EQ(missile->Target.get(), &player.transform());
  // The speed differs from run to run within 3 to 4, so later checks compare with missile->Speed
  // or use the lower end.
  EXPECT_GE(missile->Speed, 3.f);
  EXPECT_LE(missile->Speed, 4.f);
  ASSERT_NE(missile->rb.get(), nullptr);
  // The target is up and to the left: the missile turns left (counter-clockwise).
  h.Advance(0.2);
  EXPECT_GT(missile->rb->angularVelocity(), 0);
  EXPECT_LT(missile_go->transform().up().x, 0);
  // Steering turns the velocity but keeps its length equal to Speed.
  EXPECT_NEAR(missile->rb->velocity().Magnitude(), missile->Speed, 0.05f);
  Ref<GameObject> alive = missile_go;
  // The target is 5 units away, less than 2 s of straight flight even at speed 3; the limit of 6 s
  // leaves room for the turn.
  ASSERT_TRUE(h.RunUntil([&] { return missile->_blasted; }, 6));
  EXPECT_EQ(missile_sprite->sprite(), nullptr);
  EXPECT_EQ(player.GetComponent<SpriteRenderer>()->sprite(), nullptr);
  EXPECT_TRUE(blast->activeSelf());
  EXPECT_FALSE(flame->activeSelf());
  // With its box disabled the missile can hit nothing more while the blast is shown.
  EXPECT_FALSE(box->enabled());
  // Checks at 1.9 s and 2.1 s after the blast bracket the two seconds before the missile is
  // destroyed.
  h.Advance(1.9);
  EXPECT_TRUE(alive);
  h.Advance(0.2);
  EXPECT_FALSE(alive);
}

TEST_F(HomingMissileTest, HittingSomethingElseStillBlastsAndIsDestroyed) {
  // The player stands straight ahead, far behind the wall, so the missile flies up into the wall
  // at y = 2 without turning.
  Thing("Player", "Player", {0, 30}, {1, 1});
  GameObject& wall = Thing("Wall", "Untagged", {0, 2}, {6, 0.5f});
  Ref<GameObject> alive = missile_go;
  ASSERT_TRUE(h.RunUntil([&] { return missile->_blasted; }, 3));
  EXPECT_EQ(missile_sprite->sprite(), nullptr);
  // The wall keeps its sprite, unlike the player in the test above; the missile loses its own in
  // both.
  EXPECT_NE(wall.GetComponent<SpriteRenderer>()->sprite(), nullptr);
  EXPECT_TRUE(blast->activeSelf());
  h.Advance(2.1);
  EXPECT_FALSE(alive);
}

TEST_F(HomingMissileTest, WithoutAPlayerItFliesStraightOn) {
  h.Frame();
  EXPECT_EQ(missile->Target.get(), nullptr);
  h.Advance(0.5);
  EXPECT_FALSE(missile->_blasted);
  EXPECT_NEAR(missile->rb->velocity().x, 0, 1e-4f);
  // With no target the missile keeps its first heading, straight up. The slowest speed is 3, so
  // 2.9 holds for any speed in the range.
  EXPECT_GT(missile->rb->velocity().y, 2.9f);
}

}  // namespace
}  // namespace shell
