/*
 * Exercises the store through the static Resources calls, with each test running on its own
 * Harness engine. The async tests step frames by hand, because a queued request is finished only
 * by the store's hook inside a frame. LogCapture tells the two kinds of failure apart: a wrong
 * path or kind warns, while an unreadable file is an error.
 */
#include "engine/assets/resources.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

using testing::Harness;

// A template that creates one object. The lambda keeps the raw pointer, so name must outlive the
// prefab; the callers pass string literals.
Prefab Popup(const char* name) {
  return Prefab{name, [name](Scene& scene, Transform* parent) -> GameObject& {
                  return scene.Create(name, parent);
                }};
}

// Notes each update in a list the test owns. The pointer must be set before the first frame,
// because Update dereferences it.
class Probe : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  void Update() override { log->push_back("update"); }
};

TEST(Resources, TemplatesAreFoundByTheirPath) {
  Harness h;
  h.engine().CreateScene("T");
  Resources::AddTemplate("Popup/Popup_Exit", Popup("Popup_Exit"));
  const Prefab* exit = Resources::LoadTemplate("Popup/Popup_Exit");
  ASSERT_NE(exit, nullptr);
  GameObject& made = Instantiate(*exit);
  EXPECT_EQ(made.name(), "Popup_Exit");
  EXPECT_TRUE(Resources::Contains("Popup/Popup_Exit"));
}

TEST(Resources, AnUnknownPathOrAnotherKindLoadsNoneWithAWarning) {
  Harness h;
  Resources::AddText("Data/config", "{}");
  Resources::AddTemplate("Popup/Popup_Exit", Popup("Popup_Exit"));
  LogCapture log;
  EXPECT_EQ(Resources::LoadTemplate("Popup/Missing"), nullptr);
  EXPECT_TRUE(log.Contains("\"Popup/Missing\"", LogLevel::Warning));
  EXPECT_EQ(Resources::LoadTemplate("Data/config"), nullptr);
  EXPECT_TRUE(
      log.Contains("\"Data/config\" holds a text, not an object template", LogLevel::Warning));
  EXPECT_FALSE(Resources::LoadText("Popup/Popup_Exit"));
  Resources::AddAsset<int>("Numbers/seven", std::make_shared<const int>(7));
  EXPECT_EQ(*Resources::Load<int>("Numbers/seven"), 7);
  EXPECT_EQ(Resources::Load<float>("Numbers/seven"), nullptr);
  // Four failed loads give four warnings: an unknown path, a text asked for as a template, a
  // template asked for as text, and an int asked for as a float.
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(Resources, TextFilesAreReadThroughTheBoundedReader) {
  Harness h;
  Resources::AddTextFile("Levels/ball", "games/sorting/ballsort/content/levels/Easy.json", 1 << 20);
  std::optional<std::string> text = Resources::LoadText("Levels/ball");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\"map\""), std::string::npos);

  // Registering does not open the file, so the 8-byte cap takes effect only at the load below.
  Resources::AddTextFile("Levels/tiny", "games/sorting/ballsort/content/levels/Easy.json", 8);
  LogCapture log;
  EXPECT_FALSE(Resources::LoadText("Levels/tiny"));
  EXPECT_TRUE(log.Contains("Easy.json: is larger than the limit of 8 bytes", LogLevel::Error));
}

TEST(Resources, AnAsyncLoadFinishesBeforeTheNextFramesUpdate) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  std::vector<std::string> order;
  scene.Create("P").AddComponent<Probe>().log = &order;
  Resources::AddTemplate("Prefabs/UIScreens/GamePlay", Popup("GamePlay"));
  h.Frame();
  // Drops the update of the frame just run, so the list holds only what follows the request.
  order.clear();

  auto request = Resources::LoadAsync("Prefabs/UIScreens/GamePlay");
  request->completed.AddListener([&](ResourceRequest&) { order.push_back("completed"); });
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->progress(), 0.f);
  h.Frame();
  ASSERT_TRUE(request->isDone());
  EXPECT_TRUE(request->found());
  ASSERT_NE(request->asTemplate(), nullptr);
  EXPECT_EQ(request->asTemplate()->name, "GamePlay");
  // The hook runs ahead of the behaviours, so the listener's entry comes first within the same
  // frame.
  EXPECT_EQ(order, (std::vector<std::string>{"completed", "update"}));
  h.Frames(3);
  // Three more frames add three updates to the two entries, making 5; a repeated completed event
  // would make it larger.
  EXPECT_EQ(order.size(), 5u) << "completed once";
}

TEST(Resources, AnAsyncLoadMadeDuringAFrameIsNeverDoneInThatFrame) {
  Harness h;
  Scene& scene = h.engine().CreateScene("T");
  Resources::AddText("Data/a", "alpha");
  // Asks for the load inside its first Update and looks again in LateUpdate, so the flag also
  // covers the later part of that frame.
  struct Loader : Behaviour {
    std::shared_ptr<ResourceRequest> request;
    bool done_in_same_frame = false;
    void Update() override {
      if (!request) {
        request = Resources::LoadAsync("Data/a");
        done_in_same_frame = request->isDone();
      }
    }
    void LateUpdate() override { done_in_same_frame |= request && request->isDone(); }
  };
  Loader& loader = scene.Create("L").AddComponent<Loader>();
  h.Frame();
  ASSERT_TRUE(loader.request);
  // Has to be checked before the next frame, whose LateUpdate finds the request done and sets the
  // flag.
  EXPECT_FALSE(loader.done_in_same_frame);
  h.Frame();
  EXPECT_EQ(loader.request->text(), "alpha");
}

TEST(Resources, AnAsyncLoadOfAnUnknownPathFinishesEmpty) {
  Harness h;
  h.engine().CreateScene("T");
  LogCapture log;
  auto request = Resources::LoadAsync("Popup/Nothing");
  // One frame is enough for a failed load as well: the request is finished and leaves the pending
  // list, so code waiting on isDone does not wait forever.
  h.Frame();
  EXPECT_TRUE(request->isDone());
  EXPECT_FALSE(request->found());
  EXPECT_EQ(request->asTemplate(), nullptr);
  EXPECT_TRUE(log.Contains("\"Popup/Nothing\"", LogLevel::Warning));
  EXPECT_EQ(h.engine().GetService<ResourceStore>().pendingCount(), 0u);
}

TEST(Resources, EachEngineStartsEmpty) {
  {
    // The block destroys this harness before the second one is made, so the later check asks a new
    // engine's store.
    Harness h;
    Resources::AddText("Data/a", "alpha");
  }
  Harness h;
  EXPECT_FALSE(Resources::Contains("Data/a"));
}

}  // namespace
}  // namespace engine
