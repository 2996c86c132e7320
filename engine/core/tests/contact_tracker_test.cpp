// The contact pairs both physics worlds share: what each pair reports after a
// step, brief contacts, colliders that go away, and handlers that end pairs.
#include "engine/core/contact_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// The collider type the tracker is built with here. id_ is set by hand, so a test knows which of
// two colliders has the lower id and comes first in their pair.
class FakeCollider : public Component {
 public:
  uint32_t id_ = 0;
  uint32_t id() const { return id_; }
  bool isTrigger() const { return false; }
};

// What the tracker carries for each pair on its user's behalf; here only whether the pair touches
// after the current step.
struct Touch {
  bool now = false;
};
using Tracker = ContactTracker<FakeCollider, Touch>;

class ContactTrackerTest : public ::testing::Test {
 protected:
  // Gives each collider an object of its own, because Report spells log entries from the object
  // names. Ids must differ within a test, as they order the pair.
  FakeCollider& Make(const char* name, uint32_t id) {
    auto& c = scene.Create(name).AddComponent<FakeCollider>();
    c.id_ = id;
    return c;
  }
  // One step: the pairs that touch after it, then the reports.
  void Step(std::vector<std::pair<FakeCollider*, FakeCollider*>> touching,
            std::vector<std::pair<FakeCollider*, FakeCollider*>> brief = {}) {
    // Pairs kept from the step before are cleared first, so one that this step does not name reads
    // as no longer touching and can report its exit.
    for (auto& p : tracker.pairs()) p.data.now = false;
    for (auto [x, y] : touching) tracker.Get(*x, *y).data.now = true;
    // Marks a start without setting `now`: this is how a contact that was over before the step
    // ended looks to Dispatch.
    for (auto [x, y] : brief) tracker.Get(*x, *y).began = true;
    tracker.Dispatch([](const Tracker::Pair& p) { return p.data.now; },
                     [&](Tracker::Pair& p, ContactKind k) { Report(p, k); });
  }
  void Report(Tracker::Pair& p, ContactKind k) {
    // Indexed by the value of ContactKind, so the names must stay in the order of that enum.
    static const char* const kNames[] = {"enter", "stay", "exit"};
    log.push_back(p.a->name() + p.b->name() + ":" + kNames[static_cast<int>(k)]);
    // Runs after the entry is logged, so whatever the handler causes appears later in the log.
    if (on_report) on_report(p, k);
  }

  testing::Harness h;
  Scene& scene = h.engine().CreateScene("T");
  Tracker tracker;
  std::vector<std::string> log;
  std::function<void(Tracker::Pair&, ContactKind)> on_report;
};

TEST_F(ContactTrackerTest, EnterStayExitFollowTheStateAfterEachStep) {
  FakeCollider& a = Make("A", 1);
  FakeCollider& b = Make("B", 2);
  // Met as B then A, yet the log reads "AB": ids 1 and 2 decide the order, not the arguments.
  Step({{&b, &a}});
  Step({{&a, &b}});
  Step({});
  // A second step without contact must add nothing, since an exit is reported once.
  Step({});
  EXPECT_EQ(log, (std::vector<std::string>{"AB:enter", "AB:stay", "AB:exit"}))
      << "the lower id first, whichever way the pair was met";
  EXPECT_EQ(tracker.pairs().size(), 0u) << "ended pairs leave the table";
  EXPECT_EQ(tracker.activeCount(), 0);
}

TEST_F(ContactTrackerTest, AContactThatBeganAndEndedWithinAStepReportsEnterThenExit) {
  FakeCollider& a = Make("A", 1);
  FakeCollider& b = Make("B", 2);
  Step({}, {{&a, &b}});
  EXPECT_EQ(log, (std::vector<std::string>{"AB:enter", "AB:exit"}));
  log.clear();
  // The brief pair has had both its reports, so the next step must not repeat either.
  Step({});
  EXPECT_TRUE(log.empty());
}

TEST_F(ContactTrackerTest, AColliderThatGoesAwayEndsItsPairsAtOnce) {
  FakeCollider& a = Make("A", 1);
  FakeCollider& b = Make("B", 2);
  FakeCollider& c = Make("C", 3);
  Step({{&a, &b}, {&b, &c}});
  log.clear();
  // B is in both pairs, so both exit inside this call, without waiting for a step.
  tracker.Kill(b, [&](Tracker::Pair& p, ContactKind k) { Report(p, k); });
  EXPECT_EQ(log, (std::vector<std::string>{"AB:exit", "BC:exit"}));
  EXPECT_EQ(tracker.activeCount(), 0);
  log.clear();
  // A and C had no pair before, so this is an enter, and nothing of B is reported again.
  Step({{&a, &c}});
  EXPECT_EQ(log, (std::vector<std::string>{"AC:enter"}));
}

TEST_F(ContactTrackerTest, AHandlerThatEndsAPairStopsItsLaterReports) {
  FakeCollider& a = Make("A", 1);
  FakeCollider& b = Make("B", 2);
  FakeCollider& c = Make("C", 3);
  Step({{&a, &b}, {&a, &c}});
  log.clear();
  // A's first stay report takes C away: the A-C pair exits at once and does
  // not report its stay.
  on_report = [&](Tracker::Pair&, ContactKind k) {
    if (k != ContactKind::Stay) return;
    on_report = nullptr;
    tracker.Kill(c, [&](Tracker::Pair& p, ContactKind kind) { Report(p, kind); });
  };
  // A-B is reported first, so A-C ends while the same Dispatch has yet to reach it.
  Step({{&a, &b}, {&a, &c}});
  EXPECT_EQ(log, (std::vector<std::string>{"AB:stay", "AC:exit"}));
}

TEST_F(ContactTrackerTest, BothSidesHearOfAPairUnlessTheFirstEndsIt) {
  FakeCollider& a = Make("A", 1);
  FakeCollider& b = Make("B", 2);
  // Get makes the pair when there is none. It is asked for as (b, a), but the sides still hear of
  // it lower id first.
  Tracker::Pair& p = tracker.Get(b, a);
  std::vector<std::string> sides;
  auto has = [](FakeCollider&) { return true; };
  tracker.DeliverBoth(
      p, ContactKind::Enter, has,
      [&](Tracker::Pair&, FakeCollider& self, FakeCollider&) { sides.push_back(self.name()); });
  EXPECT_EQ(sides, (std::vector<std::string>{"A", "B"}));
  sides.clear();
  // DeliverBoth has to look at `dead` again between the two sides; otherwise B would hear of a
  // pair that A's handler has just ended.
  tracker.DeliverBoth(tracker.Get(a, b), ContactKind::Stay, has,
                      [&](Tracker::Pair& q, FakeCollider& self, FakeCollider&) {
                        sides.push_back(self.name());
                        q.dead = true;  // the first side's handler ended it
                      });
  EXPECT_EQ(sides, (std::vector<std::string>{"A"}));
}

}  // namespace
}  // namespace engine
