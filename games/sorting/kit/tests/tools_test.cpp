/*
 * Runs the sorting kit's tools and random pick helpers inside an engine harness and judges them by
 * the files, log text, scales and callback arguments they produce. Lambdas play the drawing
 * backends and record what they were asked to do. The screenshot clock, the screenshot key, the
 * camera capture function and the icon template are process-wide, so the tests that set them put
 * them back at the end, and a new test that sets one has to do the same.
 */
#include "games/sorting/kit/tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "engine/core/screen_capture.h"
#include "engine/testing/harness.h"
#include "games/sorting/kit/ball_sort_kit.h"
#include "games/sorting/kit/color_sort_kit.h"
#include "games/sorting/kit/extensions.h"

namespace {

using engine::testing::Harness;
using engine::testing::HarnessOptions;

// A fixed moment, 5 March 2024, 09:30:07. std::tm counts years from 1900 and months from 0, hence
// 124 and 2. The one-digit month, day, hour and second show which fields get padded.
std::tm Moment() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 30;
  t.tm_sec = 7;
  return t;
}

TEST(ScreenShot, FileNameHasTheDateAndAnHourWithoutLeadingZero) {
  EXPECT_EQ(sortkit::ScreenshotFileName(Moment()), "Screenshot_20240305_93007.png");
  // A two-digit hour keeps both digits, while minute 5 is still padded to 05.
  std::tm late = Moment();
  late.tm_hour = 23;
  late.tm_min = 5;
  EXPECT_EQ(sortkit::ScreenshotFileName(late), "Screenshot_20240305_230507.png");
}

// The screenshot key in each of its setups: switched off, no backend, a
// backend that writes the file, and one that claims success without a file.
TEST(ScreenShot, TheKeyCapturesIntoTheDataFolderOnlyInDeveloperMode) {
  enum class Backend { None, Writes, Claims, Fails };
  struct Case {
    const char* name;
    bool dev;
    Backend backend;
    bool written;
    const char* logged;  // expected text, nullptr: nothing
  } cases[] = {
      {"switched off", false, Backend::Writes, false, nullptr},
      {"no backend", true, Backend::None, false, "cannot capture"},
      {"written", true, Backend::Writes, true, "Screen Shot Captured"},
      {"claims without a file", true, Backend::Claims, false, "was not written"},
      {"fails", true, Backend::Fails, false, "disk full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness per case means that a backend installed by one case cannot answer in the next.
    Harness h;
    sortkit::SetScreenshotClock(Moment);
    sortkit::DevOptions::SetScreenshotKeyEnabled(c.dev);
    std::vector<std::string> asked;
    engine::ScreenCapture& capture = h.engine().GetService<engine::ScreenCapture>();
    switch (c.backend) {
      case Backend::None:
        break;
      case Backend::Writes:
        capture.Install([&](const std::string& path, std::string*) {
          asked.push_back(path);
          // Creating the file matters as much as returning true, because the tool looks for it on
          // disk before it reports success.
          std::ofstream(path) << "png";
          return true;
        });
        break;
      case Backend::Claims:
        // Returns true but leaves no file, which reaches the existence check after the capture.
        capture.Install([&](const std::string& path, std::string*) {
          asked.push_back(path);
          return true;
        });
        break;
      case Backend::Fails:
        capture.Install([&](const std::string& path, std::string* error) {
          asked.push_back(path);
          *error = "disk full";
          return false;
        });
        break;
    }
    h.engine().CreateScene("T").Create("ScreenShotManager").AddComponent<Game::ScreenShotManager>();
    h.Frame();
    // Starts after the first frame, so that the text checked below comes from the key press.
    engine::LogCapture log;
    h.Key(engine::KeyCode::C);
    // The hour appears as 9, not 09, and the folder is the harness's own data folder.
    std::string expected =
        (std::filesystem::path(h.dataDir()) / "Screenshot_20240305_93007.png").string();
    EXPECT_EQ(std::filesystem::exists(expected), c.written);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
    // The success message has to go together with the file: it must be missing in the four cases
    // that write nothing.
    EXPECT_EQ(log.Contains("Screen Shot Captured"), c.written);
    if (!c.dev) {
      // The backend of this case would write a file if asked, so an empty list proves that the
      // switch stopped the key before any capture.
      EXPECT_TRUE(asked.empty());
    }
    if (!asked.empty()) {
      EXPECT_EQ(asked[0], expected);
    }
  }
  // An empty clock brings back the system time. The loop uses EXPECT checks, which don't return
  // early, so a failed case still gets here.
  sortkit::SetScreenshotClock(nullptr);
  sortkit::DevOptions::SetScreenshotKeyEnabled(false);
}

TEST(FillScreen, CoversTheViewKeepingTheSpriteProportions) {
  struct Case {
    int width, height;
    float scale;
  } cases[] = {
      {1080, 1920, 10.f},               // tall: the visible height (2 x 5) over the sprite's 1
      {1920, 1080, 10.f * 16.f / 9.f},  // wide: the visible width
  };
  for (const Case& c : cases) {
    HarnessOptions o;
    o.screen_width = c.width;
    o.screen_height = c.height;
    Harness h(o);
    engine::Scene& scene = h.engine().CreateScene("T");
    auto& cam_go = scene.Create("Main Camera");
    // The camera exists and is tagged before the background is built, because the fill tool looks
    // up the main camera once, in Awake, and does nothing without one.
    cam_go.SetTag("MainCamera");
    auto& camera = cam_go.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5.f;
    engine::GameObject* bg = nullptr;
    {
      engine::Engine::BuildScope scope(h.engine());
      bg = &scene.Create("Background");
      engine::SpriteRecipe square;
      // 100 pixels at 100 pixels per unit give a sprite of 1 x 1 unit, so the expected scale
      // equals the length in units that has to be covered.
      square.width = square.height = 100;
      bg->AddComponent<engine::SpriteRenderer>().SetSprite(engine::Sprite::Make("bg", square, 100));
      // Added after the renderer, which the tool's Awake looks up on the same object.
      bg->AddComponent<GameColorSort::FillScreenColorSort>();
    }
    h.Frame();
    EXPECT_NEAR(bg->transform().localScale().x, c.scale, 1e-3f) << c.width << "x" << c.height;
    EXPECT_NEAR(bg->transform().localScale().y, c.scale, 1e-3f);
  }
}

TEST(ToastMessage, IsALoggedNoOpOnThisPlatform) {
  Harness h;
  auto& toast = h.engine().CreateScene("T").Create("Toast").AddComponent<Game::ToastMessage>();
  engine::LogCapture log;
  Game::ToastMessage::ShowToastOnUiThread("Hello");
  toast.ShowToast();
  EXPECT_TRUE(log.Contains("Hello"));
  EXPECT_TRUE(log.Contains("Running on UI thread"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(GetRandom, PicksEveryElementWithItsIndexAndRejectsAnEmptySequence) {
  Harness h;
  std::vector<std::string> toasts = {"Great!", "Awesome!", "Super!"};
  std::map<int, int> seen;
  for (int i = 0; i < 300; ++i) {
    // Starts out of range, so a pick that leaves the index unset fails the check below.
    int index = -1;
    std::string pick = Game::LinqExtensions::GetRandom(toasts, index);
    // ASSERT rather than EXPECT: a bad index must end the test before it is used to read the
    // vector.
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    EXPECT_EQ(pick, toasts[static_cast<size_t>(index)]);
    ++seen[index];
  }
  EXPECT_EQ(seen.size(), 3u);
  // An even choice gives about 100 of the 300 draws to each element, with a standard deviation
  // near 8, so a floor of 50 leaves wide room for chance.
  for (auto& [index, count] : seen) EXPECT_GT(count, 50) << index;

  engine::LogCapture log;
  // Starts at 0 so that the -1 expected below must have been written by the call.
  int index = 0;
  std::vector<std::string> none;
  EXPECT_EQ(GameColorSort::LinqExtensionsColorSort::GetRandomColorSort(none, index), "");
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(log.Contains("empty", engine::LogLevel::Error));
}

}  // namespace

namespace {

// Builds the object that CreateIcon instantiates. Camera and IconCreator sit on the same object
// because the tool finds its camera with GetComponent on itself.
engine::Prefab IconTemplate() {
  return engine::Prefab{"IconCreator",
                        [](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                          auto& go = scene.Create("IconCreator", parent);
                          go.AddComponent<engine::Camera>().orthographic = true;
                          go.AddComponent<Game::IconCreator>();
                          return go;
                        }};
}

TEST(IconCreator, RendersThroughTheBackendAndAlwaysRemovesItsObject) {
  Harness h;
  engine::Scene& scene = h.engine().CreateScene("T");
  auto& target = scene.Create("Ball");
  target.transform().SetPosition({1, 2, 0});
  Game::IconCreator::Template = IconTemplate();

  engine::LogCapture log;
  // No capture function is set yet, so this call makes the object, fails to render and must still
  // remove it.
  EXPECT_EQ(Game::IconCreator::CreateIcon(target, {4, 2}, 1u << 3, "icon.png"), "");
  EXPECT_TRUE(log.Contains("cannot render", engine::LogLevel::Error));

  struct Seen {
    int w = 0, h = 0;
    uint32_t mask = 0;
    float size = 0;
    engine::Vector3 position;
    std::string path;
  } seen;
  sortkit::SetCameraCaptureFunction(
      [&](engine::Camera& cam, int w, int hgt, const std::string& path, std::string*) {
        // Copies the values during the call, since CreateIcon destroys the camera's object before
        // it returns.
        seen = {w, hgt, cam.cullingMask, cam.orthographicSize, cam.transform().position(), path};
        return true;
      });
  EXPECT_EQ(Game::IconCreator::CreateIcon(target, {4, 2}, 1u << 3, "icon.png"), "icon.png");
  EXPECT_EQ(seen.mask, 1u << 3);
  // A height of 2 units gives an orthographic size of 2 / 2 = 1.
  EXPECT_EQ(seen.size, 1.f);
  EXPECT_EQ(seen.w, 2 * seen.h) << "aspect 4 / 2";
  EXPECT_NEAR(seen.position.z, -3.f, 1e-5f) << "3 units back along the forward axis";
  h.Frame();
  // Two objects were made, one by the failed call and one by the successful one, and neither may
  // be left after a frame.
  EXPECT_EQ(engine::CountObjectsOfType<Game::IconCreator>(true), 0);
  EXPECT_EQ(GameColorSort::IconCreatorColorSort::Template.build, nullptr)
      << "each game registers its own template";
  // The installed lambda refers to the local variable seen, so it must be removed before the test
  // returns.
  sortkit::SetCameraCaptureFunction(nullptr);
  Game::IconCreator::Template = {};
}

}  // namespace
