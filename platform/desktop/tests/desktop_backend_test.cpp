// The window backend on SDL's offscreen video driver (OpenGL on Mesa's
// software rasteriser, no display): events become engine input, window state
// becomes pause and quit, and only frames that changed are drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "platform/desktop/desktop_backend.h"

namespace platform {
namespace {

using namespace engine;

// Writes pause, resume and quit callbacks into one shared log, so a test can check their order as
// well as their number. The log pointer must be set before the first callback, since the handlers
// write through it unchecked.
class PauseRecorder : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { log->push_back("quit"); }
};

// Events are built by hand and passed straight to HandleEvent, so no test depends on SDL's own
// queue for its input. An effect on Input is read after a harness frame has run.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver has to be chosen before Open starts SDL video, because SDL reads this variable
    // while initialising.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DesktopOptions o;
    o.hidden = true;
    ASSERT_TRUE(window.Open(o));
    window.Attach(h.engine());
  }
  // Motion and button events keep their coordinates in different members of the SDL union, so the
  // type decides which one is filled. Positions are window coordinates, y down.
  SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
  }
  // A finger at a point of the window given as fractions of its size.
  SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  SDL_Event Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
  }
  // SDL reports window changes as one event type with the actual change in a sub-code.
  SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  Scene& scene() { return *scene_; }
  // Declaration order matters: scene_ is initialised through h, and window, declared last, is
  // destroyed first, while the engine it is attached to still exists.
  engine::testing::Harness h;
  Scene* scene_ = &h.engine().CreateScene("T");
  DesktopBackend window;
};

TEST_F(DesktopTest, TheScreenIsTheWindowsDrawableSize) {
  h.Frame();
  EXPECT_EQ(h.engine().screen().width, 540);
  EXPECT_EQ(h.engine().screen().height, 960);
}

TEST_F(DesktopTest, MouseAndFingersBecomeScreenPointsWithYUp) {
  window.HandleEvent(h.engine(), Mouse(SDL_MOUSEBUTTONDOWN, 100, 900));
  h.Frame();
  // The window is 960 high and y turns over, so 900 from the top becomes 960 - 900 = 60 from the
  // bottom.
  EXPECT_EQ(Input::mousePosition(), (Vector3{100, 60, 0}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);  // the mouse drives touch 0
  window.HandleEvent(h.engine(), Mouse(SDL_MOUSEBUTTONUP, 100, 900));
  // Two frames are needed: a released touch is still counted for one frame with phase Ended, then
  // disappears.
  h.Frames(2);
  EXPECT_EQ(Input::touchCount(), 0);

  SDL_Event f = Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
  window.HandleEvent(h.engine(), f);
  h.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // Finger positions are fractions of the window: 0.5 * 540 = 270 across, and 960 - 0.25 * 960 =
  // 720 up.
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{270, 720}));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  f.type = SDL_FINGERUP;
  window.HandleEvent(h.engine(), f);
  h.Frames(2);
  EXPECT_EQ(Input::touchCount(), 0);
}

// The right button makes touch 1 beside the left button's touch 0; the
// middle button makes none.
TEST_F(DesktopTest, TheRightButtonIsASecondFinger) {
  auto button = [&](Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e = Mouse(type, x, y);
    e.button.button = which;
    window.HandleEvent(h.engine(), e);
  };
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 900);
  h.Frame();
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 900);
  h.Frame();
  // With both buttons held, the motion moves only the second touch. Touch 0 stays at (100, 60),
  // while touch 1 goes to (200, 960 - 800 = 160), which lets a mouse make a two-finger gesture.
  window.HandleEvent(h.engine(), Mouse(SDL_MOUSEMOTION, 200, 800));
  h.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 60}));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{200, 160}));
  // The engine numbers the right button 1 and the middle 2, whereas SDL uses 3 and 2.
  EXPECT_TRUE(Input::GetMouseButton(1));
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 200, 800);
  h.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 800);
  h.Frames(2);
  EXPECT_EQ(Input::touchCount(), 0);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 200, 800);
  h.Frame();
  EXPECT_TRUE(Input::GetMouseButton(2));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DesktopTest, APointerCaptureKeepsTheEventsItTakesFromTheEngine) {
  std::vector<WindowPointerEvent> offered;
  bool take = true;
  // The lambda holds references to offered and take, so changing take later changes the answer
  // without installing a new capture.
  window.SetPointerCapture([&](const WindowPointerEvent& e) {
    offered.push_back(e);
    return take;
  });
  window.HandleEvent(h.engine(), Mouse(SDL_MOUSEMOTION, 100, 900));
  window.HandleEvent(h.engine(), Mouse(SDL_MOUSEBUTTONDOWN, 100, 900));
  window.HandleEvent(h.engine(), Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
  h.Frame();
  // The capture took the press and the finger, so the engine sees neither, yet all three events
  // were offered, the plain move included.
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[1].kind, WindowPointerEvent::Down);
  EXPECT_TRUE(offered[1].mouse);
  EXPECT_EQ(offered[1].id, 0);
  EXPECT_EQ(offered[1].position, (Vector2{100, 60}));  // screen pixels, y up
  EXPECT_FALSE(offered[2].mouse);
  EXPECT_EQ(offered[2].id, 9);
  // Answered false, the events go on to the engine.
  take = false;
  // The earlier press never reached the engine, so this one counts as new even though no release
  // came between them.
  window.HandleEvent(h.engine(), Mouse(SDL_MOUSEBUTTONDOWN, 100, 900));
  h.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(DesktopTest, KeysMapToEngineKeysAndEscapeIsBack) {
  struct Row {
    SDL_Keycode sdl;
    KeyCode key;
  };
  // Two SDL keys lead to Escape, so a device's back key acts like the keyboard's. Caps Lock stands
  // for the unmapped keys, which must give None.
  const Row rows[] = {{SDLK_ESCAPE, KeyCode::Escape},
                      {SDLK_AC_BACK, KeyCode::Escape},
                      {SDLK_a, KeyCode::A},
                      {SDLK_z, KeyCode::Z},
                      {SDLK_5, KeyCode::Alpha5},
                      {SDLK_SPACE, KeyCode::Space},
                      {SDLK_LEFT, KeyCode::LeftArrow},
                      {SDLK_F3, KeyCode::F3},
                      {SDLK_CAPSLOCK, KeyCode::None}};
  for (const Row& r : rows) EXPECT_EQ(DesktopBackend::MapKey(r.sdl), r.key) << r.sdl;
  window.HandleEvent(h.engine(), Key(SDL_KEYDOWN, SDLK_ESCAPE));
  h.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  window.HandleEvent(h.engine(), Key(SDL_KEYUP, SDLK_ESCAPE));
  h.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(DesktopTest, MinimisingPausesAndClosingQuits) {
  std::vector<std::string> log;
  scene().Create("R").AddComponent<PauseRecorder>().log = &log;
  window.HandleEvent(h.engine(), Window(SDL_WINDOWEVENT_MINIMIZED));
  window.HandleEvent(h.engine(), Window(SDL_WINDOWEVENT_MINIMIZED));  // once only
  EXPECT_TRUE(window.minimized());
  window.HandleEvent(h.engine(), Window(SDL_WINDOWEVENT_RESTORED));
  // The second minimise must add no entry: two pauses in the log would mean the state was not
  // compared first.
  EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
  SDL_Event q{};
  q.type = SDL_QUIT;
  window.HandleEvent(h.engine(), q);
  EXPECT_TRUE(window.quit_requested());
  // HandleEvent has already set the quit flag; the engine is checked for having stopped once a
  // frame has run, with the quit callback last in the log.
  h.Frame();
  EXPECT_TRUE(h.engine().stopped());
  EXPECT_EQ(log.back(), "quit");
}

TEST_F(DesktopTest, DrawsAndScreenshotsTheFrame) {
  auto& cam = scene().Create("Cam").AddComponent<Camera>();
  cam.orthographic = true;
  cam.clearFlags = CameraClearFlags::SolidColor;
  cam.backgroundColor = Color::Red();
  // Before any frame has been drawn there is nothing to save, so the call must fail.
  EXPECT_FALSE(window.Screenshot(h.dataDir() + "/none.png"));
  h.Frame();  // drawn at the Draw phase
  std::string path = h.dataDir() + "/frame.png";
  ASSERT_TRUE(window.Screenshot(path));
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[4] = {};
  EXPECT_EQ(fread(sig, 1, 4, f), 4u);
  fclose(f);
  // A PNG file starts with one non-text byte followed by the letters PNG, hence the comparison
  // from the second byte on.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(sig) + 1, 3), "PNG");
  EXPECT_EQ(window.stats().cameras, 1);
}

TEST_F(DesktopTest, AStillFrameIsNotDrawnAgainAndAChangeOrAnExposeIs) {
  auto& cam = scene().Create("Cam").AddComponent<Camera>();
  cam.orthographic = true;
  cam.clearFlags = CameraClearFlags::SolidColor;
  h.Frame();
  uint64_t shown = window.framesPresented();
  // The first frame is presented because nothing has been shown yet; the five identical ones after
  // it only raise the skipped count.
  EXPECT_EQ(shown, 1u);
  h.Frames(5);
  EXPECT_EQ(window.framesPresented(), shown);
  EXPECT_EQ(window.framesSkipped(), 5u);
  cam.backgroundColor = Color::Green();
  h.Frame();
  EXPECT_EQ(window.framesPresented(), shown + 1);
  // An expose means the window's contents may be lost, so the next frame is presented although the
  // scene is the same.
  window.HandleEvent(h.engine(), Window(SDL_WINDOWEVENT_EXPOSED));
  h.Frame();
  EXPECT_EQ(window.framesPresented(), shown + 2);
  // A screenshot draws the shown frame again, whether it was just drawn or not.
  std::string path = h.dataDir() + "/still.png";
  ASSERT_TRUE(window.Screenshot(path));
}

}  // namespace
}  // namespace platform
