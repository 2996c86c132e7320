// Minigolf: the power and the arrow, the shot and the speed cap, the arrow and
// the trajectory marker's facing, the press that puts the ball back, the
// release outside the area, and the hole that scores and moves.
#include "toys/physics/minigolf/minigolf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics3d.h"
#include "engine/testing/harness.h"

namespace toys::minigolf {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector3;

// A small stage wired by hand, without the authored scene. The ball starts at {4, 0, 4}, away from
// the tee at {1, 0, 2}, so a test can tell whether a reset moved it. The tests call the golf
// handlers directly with made-up touches, so no pointer input or collider hit is involved.
struct GolfStage {
  GolfStage() {
    // With no gravity, here and on the ball itself, the velocities the tests read come from the
    // shot alone.
    engine::Physics::SetGravity({0, 0, 0});
    Scene& scene = h.engine().CreateScene("MiniGolf");
    engine::Engine::BuildScope build(h.engine());
    GameObject& tee = scene.Create("Tee");
    tee.transform().SetPosition({1, 0, 2});
    GameObject& ball_go = scene.Create("Ball");
    ball_go.transform().SetPosition({4, 0, 4});
    ball_go.AddComponent<engine::SphereCollider>();
    ball = &ball_go.AddComponent<engine::Rigidbody>();
    ball->SetUseGravity(false);
    trail = &ball_go.AddComponent<engine::TrailRenderer>();
    arrow = &scene.Create("Arrow").transform();
    marker = &scene.Create("Trajectory").transform();
    // It starts hidden, as in the authored scene, so finding it active later proves that OnKeep
    // showed it.
    marker->gameObject().SetActive(false);
    area = &scene.Create("TouchArea").transform();
    area->SetLocalScale({40, 40, 40});
    hole = &scene.Create("Hole").transform();
    GameObject& sound = scene.Create("Sound");
    source = &sound.AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    GameObject& points_go = scene.Create("Points");
    points = &points_go.AddComponent<engine::TextMesh>();
    GameObject& holder = scene.Create("Minigolf");
    golf = &holder.AddComponent<Minigolf>();
    golf->pallina = ball;
    golf->spawer = &tee.transform();
    golf->sciaPallina = trail;
    golf->freccia = arrow;
    golf->traiettoria = marker;
    golf->trigger = area;
    golf->buca = hole;
    // Three places are enough to see the hole move on twice and then wrap to the first.
    golf->posizioniBuche = {{0, 0, 10}, {3, 0, 12}, {-3, 0, 14}};
    golf->scrittaPunti = points;
    golf->AudioSourcesClips = source;
    // Two seconds of quiet samples: long enough to be still playing.
    golf->applauso = engine::AudioClip::Create("applause", 1, 44100, std::vector<float>(88200, 0.1f));
  }
  // A touch of the area with the finger at `world`.
  static Tocco Touch(Vector3 world, bool on_object = true) {
    Tocco t;
    t.isOnObject = on_object;
    t.posizioneWorld = world;
    return t;
  }
  Vector3 Tee() const { return golf->spawer->position(); }

  // The raw pointers below refer to objects in a scene of this harness's engine, so they are good
  // only as long as the stage lives.
  engine::testing::Harness h;
  Minigolf* golf = nullptr;
  engine::Rigidbody* ball = nullptr;
  engine::TrailRenderer* trail = nullptr;
  engine::Transform *arrow = nullptr, *marker = nullptr, *area = nullptr, *hole = nullptr;
  engine::AudioSource* source = nullptr;
  engine::TextMesh* points = nullptr;
};

// The axes are compared one by one, so a failure names the value that is off along with the label
// in `what`.
void ExpectNear(Vector3 a, Vector3 b, const char* what, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST(MinigolfAim, PowerAndArrowGrowWithTheDistanceBackFromTheTee) {
  // The rows follow the two formulas. Pulling 2.5 back gives 2.5 * 0.6 + 5 = 6.5 and an arrow of
  // 1.5 / 3 * 6 + 1 = 4. Pulling 5 back just reaches the cap of 8, and 10 shows that neither value
  // grows past it.
  struct Case {
    float back, potenza, arrow;
  } cases[] = {{0, 5, 1}, {2.5f, 6.5f, 4}, {5, 8, 7}, {10, 8, 7}};
  GolfStage st;
  st.h.Frame();
  for (const Case& c : cases) {
    // Each case begins with a new press, which sets the arrow's scale back to 1, so no length is
    // left over from the case before.
    st.golf->OnPress(GolfStage::Touch(st.Tee()));
    st.golf->OnKeep(GolfStage::Touch(st.Tee() - Vector3{0, 0, c.back}));
    EXPECT_NEAR(st.golf->potenza, c.potenza, 1e-4) << c.back;
    EXPECT_NEAR(st.arrow->localScale().z, c.arrow, 1e-4) << c.back;
    EXPECT_NEAR(st.arrow->localScale().x, 1, 1e-6) << c.back;
    EXPECT_TRUE(st.marker->gameObject().activeSelf());
    EXPECT_EQ(st.area->localScale().x, Minigolf::kAreaAiming);
  }
}

TEST(MinigolfAim, TheArrowPointsToTheFingerAndTheMarkerAlongTheShot) {
  GolfStage st;
  st.h.Frame();
  st.golf->OnPress(GolfStage::Touch(st.Tee()));
  // The finger back and to the left (and a little raised: the facing stays level).
  st.golf->OnKeep(GolfStage::Touch(st.Tee() + Vector3{-3, 1, -3}));
  // The finger's offset is {-3, 1, -3}. Once its height is dropped and the rest brought to length
  // 1, both level parts are 1 / sqrt(2), about 0.707; the arrow takes them with the finger's signs
  // and the marker with the opposite ones.
  float k = 1 / std::sqrt(2.f);
  ExpectNear(st.arrow->forward(), {-k, 0, -k}, "arrow");
  ExpectNear(st.marker->forward(), {k, 0, k}, "marker");
}

TEST(MinigolfShot, AShotTenBackLeavesAtEightyAndIsCutToSeventyAtTheNextStep) {
  GolfStage st;
  st.h.Frame();
  st.golf->OnPress(GolfStage::Touch(st.Tee()));
  st.golf->OnKeep(GolfStage::Touch(st.Tee() - Vector3{0, 0, 10}));
  st.golf->Lancia(GolfStage::Touch(st.Tee() - Vector3{0, 0, 10}));
  // This is read straight after the release, before a fixed step has run, so it is still the
  // uncapped 10 * 8. The frame further down lets FixedUpdate cut it to 70.
  EXPECT_NEAR(st.ball->velocity().Magnitude(), 80, 1e-3);
  EXPECT_FALSE(st.golf->isOnObject);
  EXPECT_FALSE(st.arrow->gameObject().activeSelf());
  EXPECT_FALSE(st.marker->gameObject().activeSelf());
  EXPECT_EQ(st.area->localScale().x, Minigolf::kAreaRest);
  st.h.Frame();
  EXPECT_NEAR(st.ball->velocity().Magnitude(), 70, 0.05);
  EXPECT_GT(st.ball->velocity().z, 0) << "away from the finger";
}

TEST(MinigolfShot, AReleaseOutsideTheAreaLeavesTheAimOpen) {
  GolfStage st;
  st.h.Frame();
  st.golf->OnPress(GolfStage::Touch(st.Tee()));
  st.golf->OnKeep(GolfStage::Touch(st.Tee() - Vector3{0, 0, 2}));
  // The last argument puts the finger off the area, the one difference from a release that shoots.
  st.golf->Lancia(GolfStage::Touch(st.Tee() - Vector3{0, 0, 2}, false));
  EXPECT_TRUE(st.golf->isOnObject);
  EXPECT_TRUE(st.arrow->gameObject().activeSelf());
  EXPECT_NEAR(st.ball->velocity().Magnitude(), 0, 1e-5);
  // A press off the area is not an aim.
  GolfStage idle;
  idle.h.Frame();
  idle.golf->OnPress(GolfStage::Touch(idle.Tee(), false));
  EXPECT_FALSE(idle.golf->isOnObject);
  // Had the ignored press reset the ball, it would now be on the tee at {1, 0, 2}.
  ExpectNear(idle.ball->position(), {4, 0, 4}, "ball left where it was");
}

TEST(MinigolfReset, APressPutsTheBallOnTheTeeAndClearsTheTrailNowAndNextFrame) {
  GolfStage st;
  st.ball->SetVelocity({3, 0, 1});
  st.ball->SetAngularVelocity({1, 2, 3});
  // The ball moves for five frames so that the trail has points to lose; the assertion after it
  // makes sure of that.
  st.h.Frames(5);
  ASSERT_GT(st.trail->positionCount(), 0);
  st.golf->OnPress(GolfStage::Touch(st.Tee()));
  EXPECT_EQ(st.trail->positionCount(), 0);
  ExpectNear(st.ball->position(), st.Tee(), "on the tee");
  ExpectNear(st.ball->velocity(), {}, "still");
  ExpectNear(st.ball->angularVelocity(), {}, "no spin");
  // A point left from before the reset (the trail's own step) goes next frame.
  st.ball->transform().SetPosition({9, 0, 9});
  // The ball is put far away just long enough for the trail to record a point there, then goes
  // back to the tee. That stands in for a trail that runs its own step after the reset.
  st.trail->Step(100);
  st.ball->transform().SetPosition(st.Tee());
  ASSERT_GT(st.trail->positionCount(), 0);
  st.h.Frame();
  // The trail may already have recorded a new point at the ball's present position, so the check
  // looks for the far point and does not expect an empty trail.
  bool far_point = false;
  for (int i = 0; i < st.trail->positionCount(); ++i)
    far_point = far_point || (st.trail->GetPosition(i) - Vector3{9, 0, 9}).Magnitude() < 0.01f;
  EXPECT_FALSE(far_point);
}

TEST(MinigolfHole, EachEntryScoresAndTheHoleWalksItsPlacesApplauseSkippedWhilePlaying) {
  GolfStage st;
  st.h.Frame();
  const std::vector<int> places{1, 2, 0, 1, 2};  // after each score
  std::vector<int> played;                       // the hole each entry was in
  // Five entries over three places go once around the wrap and on into a second lap.
  for (int i = 0; i < 5; ++i) {
    played.push_back(st.golf->_indiceBuca);
    // A speed of 60 is below the scoring limit, so each entry counts. The reset inside the entry
    // then stops the ball, which is why the speed is given again every time.
    st.ball->SetVelocity({0, 0, 60});
    st.golf->TriggerBuca("Player");
    EXPECT_EQ(st.golf->_punti, i + 1);
    EXPECT_EQ(st.points->text, std::to_string(i + 1));
    EXPECT_EQ(st.golf->_indiceBuca, places[static_cast<size_t>(i)]);
    ExpectNear(st.hole->position(), st.golf->posizioniBuche[static_cast<size_t>(places[static_cast<size_t>(i)])], "hole");
    ExpectNear(st.ball->position(), st.Tee(), "ball back on the tee");
    EXPECT_TRUE(st.source->isPlaying());
    // A frame between entries lets the applause's clock move, which the last check depends on.
    st.h.Frame();
  }
  EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 0, 1}));
  // The applause started once: its clip is still playing, so the later
  // requests were skipped (a restart would have put it back at 0).
  EXPECT_GT(st.source->time(), 4.5f / 60);
}

}  // namespace
}  // namespace toys::minigolf
