// The app in its window (SDL's dummy video driver, the software renderer) with
// the simulated ad network as the window runs it: no ad closes by itself, and
// the player closes the placeholder with its close button. Every click and
// drag here is an SDL mouse event read by the window backend.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/ad_placeholder.h"
#include "app/build_list.h"
#include "engine/prefs/prefs.h"
#include "engine/render/raster.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/press.h"
#include "games/blockpuzzle/board.h"
#include "games/blockpuzzle/gameplay.h"
#include "games/blockpuzzle/navigation.h"
#include "games/blockpuzzle/tests/scene_fixture.h"
#include "platform/desktop/desktop_backend.h"
#include "shell/service_config.h"

namespace app {
namespace {

using engine::Vector2;
using namespace blockpuzzle;

engine::testing::HarnessOptions Options() {
  engine::testing::HarnessOptions o;
  o.build_list = MakeBuildList();
  o.screen_width = 540;
  o.screen_height = 960;
  return o;
}

class AdWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::testing::SetPressFunction([](engine::Engine& e, const std::string& name) {
      return engine::PressButtonByName(e, name);
    });
    shell::ServiceConfig services;
    services.data_dir = h.dataDir();
    services.headless = false;  // as in the window: only the close button closes an ad
    network = shell::InstallServices(h.engine(), services).adsClient;
    platform::DesktopOptions o;
    o.hidden = true;
    o.softwareRenderer = true;
    ASSERT_TRUE(window.Open(o));
    // The window's event path, as Attach wires it; frames are drawn only where a test
    // looks at them (drawing every frame in software would make the runs slow).
    h.engine().AddHook(
        engine::Phase::PollInput, [this] { window.PumpEvents(h.engine()); }, -1000);
    InstallAdPlaceholder(h.engine(), window);
  }

  platform::SimulatedAdNetwork& Ads() {
    return *std::dynamic_pointer_cast<platform::SimulatedAdNetwork>(network);
  }
  bool AdUp() { return Ads().ShownFullScreenAd().has_value(); }

  // SDL mouse events at a point of the window (pixels from its top-left).
  void Push(Uint32 type, Vector2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<int>(at.x);
      e.motion.y = static_cast<int>(at.y);
    } else {
      e.button.x = static_cast<int>(at.x);
      e.button.y = static_cast<int>(at.y);
      e.button.button = SDL_BUTTON_LEFT;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void Click(Vector2 at) {
    Push(SDL_MOUSEMOTION, at);
    Push(SDL_MOUSEBUTTONDOWN, at);
    h.Frame();
    Push(SDL_MOUSEBUTTONUP, at);
    h.Frame();
  }
  void Drag(Vector2 from, Vector2 to) {
    Push(SDL_MOUSEMOTION, from);
    Push(SDL_MOUSEBUTTONDOWN, from);
    h.Frame();
    for (int i = 1; i <= 6; ++i) {
      Push(SDL_MOUSEMOTION, Vector2::Lerp(from, to, i / 6.f));
      h.Frame();
    }
    Push(SDL_MOUSEBUTTONUP, to);
    h.Frame();
  }
  // The window point at the centre of an active object's rect.
  Vector2 WindowPointOf(const std::string& name) {
    engine::RectTransform* found = nullptr;
    h.engine().ForEachObject(
        [&](engine::GameObject& go) {
          if (go.name() != name || !go.activeInHierarchy() || !go.rectTransform()) return true;
          found = go.rectTransform();
          return false;
        },
        false);
    EXPECT_TRUE(found) << name;
    if (!found) return {};
    engine::Rect r = found->WorldRect();
    return ToWindow({r.x + r.width / 2, r.y + r.height / 2});
  }
  Vector2 ToWindow(Vector2 screen) {
    return {screen.x, static_cast<float>(h.engine().screen().height) - screen.y};
  }
  void ClickButton(const std::string& name) {
    Click(WindowPointOf(name));
    h.Advance(0.3);  // the game's input lock runs out
  }
  bool Active(const std::string& name) {
    bool on = false;
    h.engine().ForEachObject(
        [&](engine::GameObject& go) {
          if (go.name() == name && go.activeInHierarchy()) on = true;
          return !on;
        },
        false);
    return on;
  }
  GamePlayBlockPuzzle* Game() { return GamePlayBlockPuzzle::Existing(); }
  static Vector2 Flat(engine::Vector3 p) { return {p.x, p.y}; }

  // From the hub into a TIMED game whose clock runs out: the rescue offer is up.
  void OpenRescueOffer() {
    h.Boot();
    for (const char* mode : {"TIMED", "BLAST", "ADVANCE"})
      engine::Prefs::SetInt(std::string("isHelpShown_") + mode, 1);
    engine::Prefs::SetInt("isBasicHelpShown", 1);
    ASSERT_TRUE(h.RunUntil([&] { return h.ActiveSceneName() == "_MainMenu"; }, 10));
    h.Advance(1.0);
    // By name: the tile's place in the scrolling hub moves as entries are added.
    ASSERT_TRUE(h.Press("Entry_Tilewick"));
    ASSERT_TRUE(h.RunUntil([&] { return Active("btn-timed"); }, 5));
    h.Advance(0.5);
    ClickButton("btn-timed");
    h.Advance(0.7);
    ASSERT_TRUE(Game());
    Game()->timeSlider->SetTime(0.2f);  // the clock at its end
    ASSERT_TRUE(h.RunUntil([&] { return Active("btn-rescue-video"); }, 5));
    h.Advance(0.5);
  }

  engine::testing::Harness h{Options()};
  std::shared_ptr<platform::AdsClient> network;
  platform::DesktopBackend window;
};

// The rescue of a TIMED game by a video, the ad closed from the centre of its close button
// (over the game bar's pause button) or from its corner: the click reaches nothing under
// the ad, the rescue goes through, and every control answers afterwards.
class ClosedAt : public AdWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ClosedAt, ARescueAdClosedFromItsCloseButtonLeavesEveryControlAnswering) {
  const bool centre = GetParam();
  {
    OpenRescueOffer();
    ClickButton("btn-rescue-video");
    ASSERT_TRUE(AdUp());
    h.Advance(5.5);  // the reward is earned after 5 s
    engine::Rect close = AdCloseButtonRect(540, 960);
    Vector2 at = centre ? Vector2{close.x + close.width / 2, close.y + close.height / 2}
                        : Vector2{close.x + 4, close.y + 4};
    Click(at);
    EXPECT_FALSE(AdUp());
    h.Advance(1.0);
    EXPECT_FALSE(Active("OptionsScreen")) << "the click went through to the bar";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(Active("btn-rescue-video"));
    EXPECT_EQ(Game()->TotalRescueDone, 1);
    EXPECT_TRUE(Game()->timeSlider->isTicking());

    // The in-game pause, and back.
    ClickButton("btn-pause");
    EXPECT_TRUE(Active("btn-pause-close"));
    EXPECT_FALSE(Game()->timeSlider->isTicking());
    ClickButton("btn-pause-close");
    EXPECT_FALSE(Active("btn-pause-close"));
    EXPECT_TRUE(Game()->timeSlider->isTicking());
    // The bar's pause, and its Resume.
    ClickButton("btnOptions");
    EXPECT_TRUE(Active("OptionsScreen"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
    ClickButton("ResumeButton");
    EXPECT_FALSE(Active("OptionsScreen"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    // A shape dragged from its container onto the board is placed.
    auto* spawner = BlockShapeSpawner::Instance();
    ShapeInfoBlockPuzzle* shape = BlockShapeSpawner::ShapeIn(spawner->ShapeContainers[1].get());
    ASSERT_TRUE(shape);
    Drag(ToWindow(Flat(shape->transform().position())),
         ToWindow(blockpuzzle::testing::FingerToPlace(*shape, 3, 3)));
    h.Advance(0.5);
    EXPECT_EQ(Game()->MoveCount, 1);
    EXPECT_TRUE(Game()->CellAt(3, 3)->isFilled);
  }
}

INSTANTIATE_TEST_SUITE_P(CloseButton, ClosedAt, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Centre" : "Corner";
                         });

// The press and the release of the click that closes an ad reach nothing in the engine, and
// a press the game took before the ad came up still gets its release.
TEST_F(AdWindowTest, TheAdTakesThePointerForItself) {
  OpenRescueOffer();
  const Vector2 backdrop{270, 930};  // the offer's backdrop, below its window
  Push(SDL_MOUSEMOTION, backdrop);
  Push(SDL_MOUSEBUTTONDOWN, backdrop);
  h.Frame();
  ASSERT_TRUE(engine::Input::GetMouseButton(0));
  ASSERT_TRUE(h.Press("btn-rescue-video"));  // by name: the window's mouse stays down
  ASSERT_TRUE(h.RunUntil([&] { return AdUp(); }, 1)) << "no rewarded ad";
  Push(SDL_MOUSEBUTTONUP, backdrop);
  h.Frame();
  EXPECT_FALSE(engine::Input::GetMouseButton(0)) << "the game's press never ended";

  engine::Rect close = AdCloseButtonRect(540, 960);
  const Vector2 at{close.x + close.width / 2, close.y + close.height / 2};
  bool seen = false;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      h.Frame();
      seen = seen || engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0) ||
             engine::Input::mousePosition().y != 960 - backdrop.y;
    }
  };
  Push(SDL_MOUSEMOTION, at);
  Push(SDL_MOUSEBUTTONDOWN, at);
  frames(3);
  Push(SDL_MOUSEBUTTONUP, at);
  frames(3);
  EXPECT_FALSE(AdUp());
  EXPECT_FALSE(seen) << "the engine saw the pointer of the click that closed the ad";
}

// The placeholder's texts fit their boxes, measured with the engine's font, on the phone's
// half and full reference screens; and drawn, the title leaves both screen edges clear.
TEST_F(AdWindowTest, ThePlaceholdersTextsFitTheirBoxes) {
  for (Vector2 screen : {Vector2{540, 960}, Vector2{1080, 1920}}) {
    for (const char* title : {"Advertisement (simulated)", "Rewarded ad (simulated)"}) {
      AdPlaceholderLayout l = LayoutAdPlaceholder(screen.x, screen.y, title, "Reward in 5 s");
      for (const engine::ImmediateControl* c : {&l.backdrop, &l.reward, &l.close}) {
        SCOPED_TRACE(c->label + " at " + std::to_string(static_cast<int>(screen.x)));
        EXPECT_GT(c->textSize, 8.f);
        EXPECT_LE(engine::font::LineWidth(c->label, c->textSize, false), c->rect.width);
        EXPECT_GE(c->rect.x, 0.f);
        EXPECT_LE(c->rect.x + c->rect.width, screen.x);
      }
    }
  }

  OpenRescueOffer();
  ClickButton("btn-rescue-video");
  ASSERT_TRUE(AdUp());
  h.Frame();
  window.Draw(h.engine());
  std::string shot = h.dataDir() + "/ad.png";
  ASSERT_TRUE(window.Screenshot(shot));
  engine::PixelImage image;
  ASSERT_TRUE(engine::LoadPngFile(shot, image));
  // The title is drawn dark on the light backdrop, across the middle of the screen.
  int dark_at_edges = 0, dark_inside = 0;
  for (int y = image.height * 2 / 5; y < image.height * 3 / 5; ++y) {
    for (int x = 1; x < image.width - 1; ++x) {  // inside the backdrop's outline
      const uint8_t* px = image.Row(y) + static_cast<size_t>(x) * 4;
      bool dark = px[0] < 90 && px[1] < 90 && px[2] < 90;
      bool edge = x < 4 || x >= image.width - 4;
      (edge ? dark_at_edges : dark_inside) += dark;
    }
  }
  EXPECT_GT(dark_inside, 100) << "no title drawn";
  EXPECT_EQ(dark_at_edges, 0) << "the title runs off the screen";
}

}  // namespace
}  // namespace app
