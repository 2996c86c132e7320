// Lifecycle order, deferred destruction and handles.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// One log for all recorders, so that it shows the order between objects. The fixture clears it
// before each test.
std::vector<std::string> g_log;

// Logs each callback as "id.Callback". Until a test sets the id it is "?", so an Awake that runs
// inside AddComponent logs "?.Awake".
class Recorder : public Behaviour {
 public:
  std::string id = "?";
  void Awake() override { g_log.push_back(id + ".Awake"); }
  void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
  void Start() override { g_log.push_back(id + ".Start"); }
  void Update() override {
    g_log.push_back(id + ".Update");
    // Called after the Update entry is logged, so anything it sets off comes later in the log.
    if (on_update) on_update();
  }
  void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
  std::function<void()> on_update;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("Test");
};

TEST_F(LifecycleTest, AwakeAndEnableComeBeforeStartAndStartBeforeTheFirstUpdate) {
  GameObject& go = scene.Create("A");
  auto& r = go.AddComponent<Recorder>();  // outside a build scope: Awake runs at once, before the
                                          // id is set
  r.id = "A";
  // Drops the entries that A logged under "?".
  g_log.clear();
  {
    // While the scope is open Awake and OnEnable are held back; they run as it closes, when the id
    // is already set.
    Engine::BuildScope scope(h.engine());
    auto& b = scene.Create("B").AddComponent<Recorder>();
    b.id = "B";  // an authored value, set before Awake sees it
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"B.Awake", "B.OnEnable"}));
  g_log.clear();
  h.Frame();
  // Both Starts come before either Update: the frame starts all new behaviours first and then
  // updates them, in the order they were created.
  EXPECT_EQ(g_log, (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update"}));
  g_log.clear();
  h.Frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"A.Update", "B.Update"}));
}

TEST_F(LifecycleTest, AnObjectMadeDuringUpdateStartsOnTheNextFrame) {
  auto& maker = scene.Create("Maker").AddComponent<Recorder>();
  maker.id = "M";
  int updates = 0;
  maker.on_update = [&] {
    // Acts in the second frame only, so that the maker's own Start is out of the way and the log
    // cleared.
    if (++updates != 2) return;
    // Closes as the handler returns, so N wakes in the middle of the frame's updates. Its Start
    // and first Update wait for the next frame.
    Engine::BuildScope scope(h.engine());
    scene.Create("New").AddComponent<Recorder>().id = "N";
  };
  h.Frame();
  g_log.clear();
  h.Frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"M.Update", "N.Awake", "N.OnEnable"}));
  g_log.clear();
  h.Frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"N.Start", "M.Update", "N.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivation) {
  GameObject* go;
  {
    Engine::BuildScope scope(h.engine());
    go = &scene.Create("Hidden");
    go->AddComponent<Recorder>().id = "H";
    // Must come before the scope closes: an object that is active at that point would wake there.
    go->SetActive(false);
  }
  h.Frames(2);
  EXPECT_TRUE(g_log.empty());
  go->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"H.Awake", "H.OnEnable"}));
  h.Frame();
  // Only the last entry is checked, because H.Start is logged in this frame before it.
  EXPECT_EQ(g_log.back(), "H.Update");
}

TEST_F(LifecycleTest, DeactivationPropagatesToChildrenAndBack) {
  GameObject& parent = scene.Create("P");
  GameObject& child = scene.Create("C", &parent.transform());
  auto& r = child.AddComponent<Recorder>();
  r.id = "C";
  h.Frame();
  g_log.clear();
  parent.SetActive(false);
  // The child's own flag is untouched; only the state that takes its parents into account changes.
  // That is how it comes back with the parent.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_EQ(g_log, (std::vector<std::string>{"C.OnDisable"}));
  h.Frame();
  EXPECT_EQ(g_log.size(), 1u) << "no update while inactive";
  parent.SetActive(true);
  EXPECT_EQ(g_log.back(), "C.OnEnable");
  // Disabling the behaviour alone stops its updates too.
  g_log.clear();
  r.SetEnabled(false);
  EXPECT_EQ(g_log, (std::vector<std::string>{"C.OnDisable"}));
  h.Frame();
  EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
  GameObject& parent = scene.Create("P");
  parent.AddComponent<Recorder>().id = "P";
  GameObject& child = scene.Create("C", &parent.transform());
  child.AddComponent<Recorder>().id = "C";
  // Handles empty themselves when their object goes. The raw references above do not, and must not
  // be used after the frame that destroys it.
  Ref<GameObject> ref_parent(parent);
  Ref<Recorder> ref_child(child.GetComponent<Recorder>());
  h.Frame();
  g_log.clear();
  // Only the parent is queued; the child goes because it is below it.
  Object::Destroy(&parent);
  EXPECT_TRUE(ref_parent) << "still there until the frame ends";
  EXPECT_EQ(GameObject::Find("C"), &child);
  h.Frame();
  EXPECT_FALSE(ref_parent);
  EXPECT_FALSE(ref_child);
  EXPECT_EQ(GameObject::Find("C"), nullptr);
  // Updates ran this frame, then disable for the whole tree, then destroy.
  std::vector<std::string> expected{"P.Update",    "C.Update",    "P.OnDisable",
                                    "C.OnDisable", "P.OnDestroy", "C.OnDestroy"};
  // The whole tree is disabled before any of it is destroyed, so an OnDisable can still reach the
  // other objects in the tree.
  EXPECT_EQ(g_log, expected);
}

TEST_F(LifecycleTest, DestroyAfterADelayAndImmediately) {
  GameObject& a = scene.Create("A");
  GameObject& b = scene.Create("B");
  Ref<GameObject> ra(a), rb(b);
  // The delay is in seconds of game time: 0.4 is short of 0.5 and the object stays, 0.4 + 0.2 =
  // 0.6 is past it.
  Object::Destroy(&a, 0.5f);
  Object::DestroyImmediate(&b);
  // Empty straight away, with no frame in between.
  EXPECT_FALSE(rb);
  h.Advance(0.4);
  EXPECT_TRUE(ra);
  h.Advance(0.2);
  EXPECT_FALSE(ra);
}

TEST_F(LifecycleTest, ComponentsAddedAndRemovedAtRunTime) {
  GameObject& go = scene.Create("Go");
  h.Frame();
  auto& r = go.AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  EXPECT_EQ(go.GetComponent<Recorder>(), &r);
  // Given a component, Destroy removes that component alone; the object and its Transform stay.
  Object::Destroy(&r);
  h.Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
  EXPECT_NE(go.GetComponent<Transform>(), nullptr);
}

TEST_F(LifecycleTest, FindsFollowTheDocumentedOrder) {
  // Roots in order, each object before its children.
  GameObject& r1 = scene.Create("R1");
  GameObject& c1 = scene.Create("C1", &r1.transform());
  c1.SetTag("Enemy");
  GameObject& r2 = scene.Create("R2");
  r2.SetTag("Enemy");
  // Created last, but under C1, so it comes before R2 in the result: the order is that of the
  // tree, not of creation.
  scene.Create("C2", &c1.transform()).SetTag("Enemy");
  c1.AddComponent<Recorder>().id = "c1";
  r2.AddComponent<Recorder>().id = "r2";
  std::vector<std::string> names;
  for (GameObject* g : GameObject::FindGameObjectsWithTag("Enemy")) names.push_back(g->name());
  EXPECT_EQ(names, (std::vector<std::string>{"C1", "C2", "R2"}));
  EXPECT_EQ(FindObjectOfType<Recorder>()->id, "c1");
  EXPECT_EQ(CountObjectsOfType<Recorder>(), 2);
  // R1 takes C1 and C2 with it. The recorder on c1 no longer counts as found, so r2's is the
  // first, while passing true still counts both.
  r1.SetActive(false);
  EXPECT_EQ(FindObjectOfType<Recorder>()->id, "r2");
  EXPECT_EQ(CountObjectsOfType<Recorder>(true), 2);
  EXPECT_EQ(GameObject::Find("C2"), nullptr) << "inactive objects are not found by name";
}

TEST_F(LifecycleTest, MessagesByNameWithAndWithoutReceiver) {
  GameObject& go = scene.Create("Go");
  auto& r = go.AddComponent<Recorder>();
  int got = 0;
  // The argument arrives as std::any, empty when the message was sent without one; -1 would show
  // that case.
  r.OnMessage("OnStartDrag",
              [&](const std::any& arg) { got = arg.has_value() ? std::any_cast<int>(arg) : -1; });
  go.SendMessage("OnStartDrag", 7);
  EXPECT_EQ(got, 7);
  LogCapture log;
  // With this option a message nobody handles is silent; without it, as below, the same message
  // logs an error that names it.
  go.SendMessage("OnNothing", SendMessageOptions::DontRequireReceiver);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  go.SendMessage("OnNothing");
  EXPECT_TRUE(log.Contains("OnNothing", LogLevel::Error));
}

class Spawner : public Behaviour {
 public:
  Prefab prefab;
};

TEST_F(LifecycleTest, InstantiateBuildsAFreshTreeAtThePositionUnderTheParent) {
  // A prefab is a name and a function that builds the tree. Each Instantiate runs it again, so a
  // and b share no objects.
  Prefab ball{"Ball", [](Scene& s, Transform* parent) -> GameObject& {
                GameObject& root = s.Create("Ball", parent);
                s.Create("Shine", &root.transform()).transform().SetLocalPosition({0, 1, 0});
                root.AddComponent<Recorder>().id = "ball";
                return root;
              }};
  GameObject& holder = scene.Create("Holder");
  holder.transform().SetPosition({10, 0, 0});
  // The position is a world position even with a parent: 12 under a holder at 10 gives a local x
  // of 2. Shine sits 1 above the root, so its world y is 3 + 1 = 4.
  GameObject& a = Instantiate(ball, {12, 3, 0}, Quaternion::Identity(), &holder.transform());
  GameObject& b = Instantiate(ball, {0, 0, 0}, Quaternion::Identity());
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.transform().parent(), &holder.transform());
  EXPECT_NEAR(a.transform().localPosition().x, 2, 1e-5);
  EXPECT_NEAR(a.transform().Find("Shine")->position().y, 4, 1e-5);
  // The id is set after AddComponent inside the builder, yet Awake logs "ball", so Instantiate
  // must hold Awake back until the tree is built.
  EXPECT_EQ(g_log, (std::vector<std::string>{"ball.Awake", "ball.OnEnable", "ball.Awake",
                                             "ball.OnEnable"}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Takes its own object away while the engine is still inside the call that woke it: AddComponent,
// the close of a build scope, or SetActive.
class SelfDestroyer : public Behaviour {
 public:
  void Awake() override { Object::DestroyImmediate(&gameObject()); }
};

TEST(LifecycleEdge, AnObjectMayDestroyItselfAtOnceInAwake) {
  testing::Harness h;
  Scene& scene = h.engine().CreateScene("T");
  // With no build scope Awake runs inside AddComponent, so the object is gone before the call
  // returns and its result must not be used.
  scene.Create("Now").AddComponent<SelfDestroyer>();
  {
    Engine::BuildScope scope(h.engine());
    GameObject& a = scene.Create("Built");
    a.AddComponent<SelfDestroyer>();
    // Still waiting to wake when the first component's Awake destroys the object they share, at
    // the close of the scope.
    a.AddComponent<Recorder>();
  }
  GameObject& late = scene.Create("Late");
  {
    Engine::BuildScope scope(h.engine());
    late.SetActive(false);
  }
  // The object is inactive, so Awake waits for SetActive(true) below, and the object then goes in
  // the middle of its own activation.
  late.AddComponent<SelfDestroyer>();
  late.SetActive(true);
  h.Frames(2);
  EXPECT_EQ(GameObject::Find("Now"), nullptr);
  EXPECT_EQ(GameObject::Find("Built"), nullptr);
  EXPECT_EQ(GameObject::Find("Late"), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The first handler ends the object while SendMessage is still delivering. Neither the later
// handler of the same behaviour nor the one on the second recorder may run after that.
TEST(LifecycleEdge, AMessageHandlerMayDestroyItsObjectAtOnce) {
  testing::Harness h;
  GameObject& go = h.engine().CreateScene("T").Create("Go");
  auto& a = go.AddComponent<Recorder>();
  go.AddComponent<Recorder>().OnMessage("Boom", [](const std::any&) { FAIL() << "its object is gone"; });
  a.OnMessage("Boom", [&go](const std::any&) { Object::DestroyImmediate(&go); });
  a.OnMessage("Boom", [](const std::any&) { FAIL() << "its behaviour is gone"; });
  LogCapture log;
  go.SendMessage("Boom");
  EXPECT_EQ(GameObject::Find("Go"), nullptr);
  // The message did find a receiver, so the lack of a second delivery must not be logged as a
  // missing one.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(LifecycleEdge, AnObjectQueuedForDestructionMayGoEarlierWithItsScene) {
  testing::HarnessOptions o;
  // Only A builds anything, so finding "Doomed" below depends on Boot having opened A.
  o.build_list = {{"A", [](Scene& s) { s.Create("Doomed"); }}, {"B", nullptr}};
  testing::Harness h(o);
  h.Boot();
  Object::Destroy(GameObject::Find("Doomed"));  // queued for step 9 ...
  h.engine().LoadScene("B", LoadSceneMode::Single, false);  // ... but its scene goes at step 8
  // Both steps fall in this one frame. The queue still names the object when its scene has already
  // taken it, so the later step has to cope with an entry whose object is gone.
  h.Frame();
  EXPECT_EQ(h.ActiveSceneName(), "B");
  EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
}

}  // namespace
}  // namespace engine
