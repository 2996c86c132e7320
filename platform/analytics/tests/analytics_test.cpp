/*
 * Tests the file-writing, recording and startup analytics clients, and the link from ads to a
 * client. The file tests send events into a temporary folder and read the file back, checking
 * content, appending, threads, broken text and failed writes. The ad test drives a scripted ad
 * client through a frame queue, whose Run() has to come before results are checked. Log captures
 * are created before the step whose messages they count.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/line_file.h"
#include "engine/log/log.h"
#include "platform/ads/scripted_ad_client.h"
#include "platform/ads/tests/frame_queue.h"
#include "platform/analytics/jsonl_analytics_client.h"
#include "platform/analytics/recording_analytics_client.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using nlohmann::json;

// A fresh folder for one test, deleted with the object. The process id keeps parallel test
// processes apart and the counter keeps folders within one process apart: process 42 gets
// analytics_test_42_0, then analytics_test_42_1. Declare it before the client that writes into it,
// so that the client is destroyed first.
class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("analytics_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    // A past process with the same id may have left a folder behind, and its lines would be
    // appended to.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string str() const { return path_.string(); }
  fs::path path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

// Newlines are stripped, a last line without one still counts, and a file that cannot be opened
// gives an empty list.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(JsonlAnalyticsClient, WritesOneWellFormedObjectPerEvent) {
  TempDir dir;
  double now = 1.5;
  // The clock reads `now` by reference, so assigning to it sets the time of the events that
  // follow. The progression and design events share 2.25.
  JsonlAnalyticsClient client(dir.str(), [&] { return now; });
  EXPECT_EQ(client.path(), (dir.path() / "analytics.jsonl").string());
  client.Initialize();
  now = 2.25;
  client.NewProgressionEvent(ProgressionStatus::Fail, "_Game_BubbleShooter_L7");
  client.NewDesignEvent("AdShown_AdType:RewardedAd_AdLocation:UnlockKnife");
  now = 3;
  // The amount is above 4294967296, so it would come out wrong if it passed through 32 bits on its
  // way to the file.
  client.AdImpressionRevenue(AdFormat::RewardedInterstitial, "unit-r",
                             {"EUR", 123456789012LL, AdValuePrecision::Precise});
  EXPECT_EQ(client.lines_written(), 4);

  // Every line is on disk already, before the client closes.
  auto lines = ReadLines(client.path());
  ASSERT_EQ(lines.size(), 4u);
  std::vector<json> j;
  for (const auto& line : lines) {
    j.push_back(json::parse(line));
    // Checked on the raw text, because this `json` type sorts its keys and the parsed objects
    // below compare equal in any key order.
    EXPECT_EQ(line.rfind("{\"time\":", 0), 0u) << line;
  }
  EXPECT_EQ(j[0], json::parse(R"({"time":1.5,"type":"initialize","name":"analytics"})"));
  EXPECT_EQ(j[1], json::parse(R"({"time":2.25,"type":"progression","name":"_Game_BubbleShooter_L7",
                                  "status":"Fail","status_code":3})"));
  EXPECT_EQ(j[2], json::parse(R"({"time":2.25,"type":"design",
                                  "name":"AdShown_AdType:RewardedAd_AdLocation:UnlockKnife"})"));
  EXPECT_EQ(j[3], json::parse(R"({"time":3.0,"type":"ad_impression_revenue","name":"unit-r",
                                  "format":"rewarded_interstitial","currency":"EUR",
                                  "value_micros":123456789012,"precision":"precise"})"));
}

// Two folder levels are missing at the start, so creating only the last one would not do. The
// inner scope destroys the first client before the second opens the same file, as two runs would.
TEST(JsonlAnalyticsClient, AppendsAcrossRunsAndCreatesTheDataFolder) {
  TempDir dir;
  std::string data = (dir.path() / "nested" / "data").string();
  {
    JsonlAnalyticsClient first(data, [] { return 0.0; });
    first.NewDesignEvent("one");
  }
  JsonlAnalyticsClient second(data, [] { return 0.0; });
  second.NewDesignEvent("two");
  auto lines = ReadLines(second.path());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[0])["name"], "one");
  EXPECT_EQ(json::parse(lines[1])["name"], "two");
}

// Four threads send 250 events each under distinct names, from _T0_L0 to _T3_L249. A torn or mixed
// line would fail to parse or change the line count, and 1000 distinct names show that none was
// lost or doubled.
TEST(JsonlAnalyticsClient, LinesStayWholeWhenSentFromManyThreads) {
  TempDir dir;
  JsonlAnalyticsClient client(dir.str(), [] { return 0.5; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&client, t] {
      for (int i = 0; i < 250; ++i) {
        client.NewProgressionEvent(ProgressionStatus::Start,
                                   "_T" + std::to_string(t) + "_L" + std::to_string(i));
      }
    });
  }
  for (auto& th : threads) th.join();
  auto lines = ReadLines(client.path());
  ASSERT_EQ(lines.size(), 1000u);
  std::set<std::string> names;
  for (const auto& line : lines) names.insert(json::parse(line)["name"].get<std::string>());
  EXPECT_EQ(names.size(), 1000u);
}

// The bytes 0xff and 0xfe never occur in valid UTF-8, and a strict dump() would throw on them. The
// test checks that the text around them survives, without fixing what replaces them, and that the
// next event is still written.
TEST(JsonlAnalyticsClient, BrokenUtf8InANameIsReplacedNotLost) {
  TempDir dir;
  JsonlAnalyticsClient client(dir.str(), [] { return 0.0; });
  client.NewDesignEvent(std::string("Toys_\xff\xfe") + "Slime");
  client.NewDesignEvent("after");
  auto lines = ReadLines(client.path());
  ASSERT_EQ(lines.size(), 2u);
  std::string name = json::parse(lines[0])["name"];
  EXPECT_EQ(name.rfind("Toys_", 0), 0u);
  EXPECT_NE(name.find("Slime"), std::string::npos);
}

// Of four events sent, the first and last are written. With the two lines already there the file
// has four, while lines_written() counts just this client's two. The cut line stays as it was,
// except that it gets its newline.
TEST(JsonlAnalyticsClient, AFullDiskCutsNoLineAndTheNextRunStartsOnALineOfItsOwn) {
  TempDir dir;
  const std::string path = (dir.path() / "analytics.jsonl").string();
  // An earlier run left the file ending inside a line.
  const std::string whole = R"({"time":0.0,"type":"initialize","name":"analytics"})";
  const std::string cut = R"({"time":1.5,"type":"des)";
  std::ofstream(path, std::ios::binary) << whole << "\n" << cut;
  {
    LogCapture log;
    JsonlAnalyticsClient client(dir.str(), [] { return 2.0; });
    client.NewDesignEvent("first of this run");
    // Too little for any event here: {"time":2.0, alone takes 12 characters. The limit is set on
    // the class, not on this client's file, so it must be lifted again before other writes.
    engine::LineFile::SetDiskRoomForTesting(12);  // the disk fills up in the middle of an event
    client.NewDesignEvent("cut by the full disk");
    client.NewDesignEvent("no room either");
    engine::LineFile::SetDiskRoomForTesting(-1);
    client.NewDesignEvent("room again");
    EXPECT_EQ(client.lines_written(), 2);
    // Both failed events belong to one streak, so the second adds no error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
  std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], whole);
  EXPECT_EQ(lines[1], cut);
  EXPECT_EQ(json::parse(lines[2])["name"], "first of this run");
  EXPECT_EQ(json::parse(lines[3])["name"], "room again");
}

// The path runs through a plain file, so neither the folder nor the file can be created. The
// single error comes from the constructor, which is why the capture starts before it; the two
// events are then dropped without a message.
TEST(JsonlAnalyticsClient, UnwritableFolderIsALoggedErrorAndEventsAreDropped) {
  TempDir dir;
  // A plain file where the data folder should be.
  std::string blocked = (dir.path() / "blocked").string();
  std::ofstream(blocked) << "x";
  LogCapture log;
  JsonlAnalyticsClient client(blocked, [] { return 0.0; });
  client.NewDesignEvent("lost");
  client.NewDesignEvent("lost too");
  EXPECT_EQ(client.lines_written(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(client.path(), LogLevel::Error));
}

TEST(RecordingAnalyticsClient, KeepsEveryCallInOrder) {
  RecordingAnalyticsClient client;
  client.Initialize();
  client.NewProgressionEvent(ProgressionStatus::Start, "_Game_Gumlark_L1");
  client.NewProgressionEvent(ProgressionStatus::Complete, "_Game_Gumlark_L1");
  client.NewDesignEvent("RateUsClick");
  client.AdImpressionRevenue(AdFormat::Banner, "top-hf", {"USD", 400, AdValuePrecision::Estimated});
  EXPECT_EQ(client.Texts(),
            (std::vector<std::string>{"initialize", "progression Start _Game_Gumlark_L1",
                                      "progression Complete _Game_Gumlark_L1", "design RateUsClick",
                                      "ad_impression_revenue banner top-hf 400 USD"}));
  EXPECT_EQ(client.events()[2].status, ProgressionStatus::Complete);
  // The number matters as well as the name, since the JSON client writes it as `status_code`.
  EXPECT_EQ(static_cast<int>(client.events()[2].status), 2);
  client.Clear();
  EXPECT_TRUE(client.events().empty());
}

// Follows payments from a rewarded ad and a banner to the recorded texts, then destroys the client
// while the ad still holds its subscription.
TEST(AnalyticsClient, SubscribedAdsReportTheirPaymentsWithTheirUnitIds) {
  testing::FrameQueue frames;
  ScriptedAdClient ads(frames.Post());
  // Held by pointer so that it can be destroyed in the middle of the test.
  auto recording = std::make_unique<RecordingAnalyticsClient>();
  std::shared_ptr<RewardedAd> ad;
  ads.LoadRewardedAd("r-hf", {}, [&](auto a, auto) {
    ad = a;
    // Subscribed inside the load callback, before the ad can be shown or paid.
    recording->SubscribeAdImpressionRevenue(*a, "r-hf");
  });
  ads.FinishLoad("r-hf", true);
  auto banner = ads.CreateBannerView("top-hf", AdSize::Standard(), BannerPosition::Top);
  recording->SubscribeAdImpressionRevenue(*banner, "top-hf");
  banner->LoadAd({});
  // Delivers the finished load, which sets `ad`.
  frames.Run();
  ASSERT_TRUE(ad);
  // The shell's own paid handler and the subscription both hear the payment.
  int shell_heard = 0;
  ad->on_paid.Add([&](const AdValue&) { shell_heard++; });
  ad->Show([](const Reward&) {});
  ads.PayAd({"USD", 15000, AdValuePrecision::Estimated});
  ads.FinishBannerLoad("top-hf", true);
  ads.PayBanner("top-hf", {"USD", 400, AdValuePrecision::Estimated});
  frames.Run();
  EXPECT_EQ(shell_heard, 1);
  EXPECT_EQ(recording->Texts(),
            (std::vector<std::string>{"ad_impression_revenue rewarded r-hf 15000 USD",
                                      "ad_impression_revenue banner top-hf 400 USD"}));

  // A subscription that outlives its client does nothing.
  recording.reset();
  ads.PayAd({"USD", 1, AdValuePrecision::Estimated});
  frames.Run();
  // The count going from 1 to 2 proves that the last payment did reach the ad's handlers, so the
  // expired subscription was called and did nothing.
  EXPECT_EQ(shell_heard, 2);
}

// Run with an available and an unavailable status, because Start() does not look at the status and
// has to behave the same for both.
TEST(LoggingStartupAnalyticsClient, ReportsItsStatusAndLogsItsStartOnce) {
  for (DependencyStatus status :
       {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
    SCOPED_TRACE(DependencyStatusName(status));
    LoggingStartupAnalyticsClient client(status);
    std::optional<DependencyStatus> got;
    client.CheckAndFixDependencies([&](DependencyStatus s) { got = s; });
    // Can be checked right away, as the callback has run before CheckAndFixDependencies returns.
    EXPECT_EQ(got, status);
    EXPECT_EQ(client.checks(), 1);
    EXPECT_FALSE(client.started());
    LogCapture log;
    client.Start();
    client.Start();
    EXPECT_TRUE(client.started());
    // Two calls to Start() but one line: the second finds the flag set and returns before logging.
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

}  // namespace
}  // namespace platform
