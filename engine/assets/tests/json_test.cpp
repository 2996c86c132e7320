/*
 * Checks how parsed JSON is read through JsonValue handles: typed reads, fallbacks, and the paths
 * that messages give. Each test parses a literal and uses a LogCapture to see which reads report
 * and which stay silent. The document keeps its own error count, which several tests compare with
 * the log.
 */
#include "engine/assets/json.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"

namespace engine {
namespace {

// Shared by the first two tests. "big" does not fit in 32 bits, and "none" is there to be null.
constexpr const char* kConfig = R"({
  "test_values": false,
  "app": {"AdId": "ca-app", "retries": 3, "scale": 1.5, "big": 9000000000, "none": null},
  "levels": [{"no": 1, "map": [1, 2]}, {"no": 2, "map": []}]
})";

TEST(JsonReader, ReadsTypedValuesByPath) {
  LogCapture log;
  auto doc = JsonDocument::Parse(kConfig, "config.json");
  ASSERT_TRUE(doc);
  JsonValue root = doc->root();
  EXPECT_EQ(root.Get<bool>("test_values"), false);
  JsonValue app = root["app"];
  EXPECT_TRUE(app.isObject());
  EXPECT_EQ(app.path(), "app");
  EXPECT_EQ(app.Get<std::string>("AdId"), "ca-app");
  EXPECT_EQ(app.Get<int>("retries"), 3);
  EXPECT_EQ(app.Get<double>("retries"), 3.0) << "a whole number is also a number";
  EXPECT_EQ(app.Get<float>("scale"), 1.5f);
  EXPECT_EQ(app.Get<int64_t>("big"), int64_t{9000000000});
  // Keys come back sorted, not as written: "big" stands before "retries" here but after it in the
  // text.
  EXPECT_EQ(app.keys(), (std::vector<std::string>{"AdId", "big", "none", "retries", "scale"}));

  std::vector<int> numbers;
  for (JsonValue level : root["levels"].items()) {
    // A "no" that failed to read would show as -1 in the comparison below.
    numbers.push_back(level.Get<int>("no").value_or(-1));
    EXPECT_TRUE(level["map"].isArray());
  }
  EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
  EXPECT_EQ(root["levels"][0]["map"][1].As<int>(), 2);
  EXPECT_EQ(root["levels"][0]["map"][1].path(), "levels[0].map[1]");
  EXPECT_EQ(root["levels"].size(), 2u);
  EXPECT_EQ(log.lines().size(), 0u);
  EXPECT_EQ(doc->errors(), 0);
}

TEST(JsonReader, OptionalMembersFallBackQuietlyButWrongTypesAreReported) {
  auto doc = JsonDocument::Parse(kConfig, "config.json");
  ASSERT_TRUE(doc);
  JsonValue app = doc->root()["app"];
  LogCapture log;
  EXPECT_EQ(app.Get("absent", 5), 5);
  EXPECT_EQ(app.Get("none", 6), 6) << "null reads as absent";
  EXPECT_EQ(app.Get("absent", "x"), "x");
  EXPECT_EQ(log.lines().size(), 0u);

  // These members exist with the wrong type, so each read returns its fallback and also logs one
  // error, three in all.
  EXPECT_EQ(app.Get("AdId", 7), 7);
  EXPECT_EQ(app.Get("scale", 8), 8) << "1.5 is not a whole number";
  EXPECT_EQ(app.Get("retries", std::string("y")), "y");
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains(R"(config.json: "app.AdId" is not a whole number)", LogLevel::Error));
  EXPECT_TRUE(log.Contains(R"(config.json: "app.scale" is not a whole number)", LogLevel::Error));
  EXPECT_TRUE(log.Contains(R"(config.json: "app.retries" is not a text)", LogLevel::Error));
  EXPECT_EQ(doc->errors(), 3);
}

TEST(JsonReader, PeekTriesAShapeWithoutReporting) {
  auto doc = JsonDocument::Parse(R"({"v": "12"})", "p.json");
  LogCapture log;
  JsonValue v = doc->root()["v"];
  // Peek is silent on a wrong type and, further down, on the absent "w" alike, so a caller can try
  // one shape after another.
  EXPECT_FALSE(v.Peek<int>());
  EXPECT_EQ(v.Peek<std::string>(), "12");
  EXPECT_FALSE(doc->root()["w"].Peek<int>());
  EXPECT_EQ(log.lines().size(), 0u);
  EXPECT_EQ(doc->errors(), 0);
}

TEST(JsonReader, ValuesStayValidWhenTheDocumentMoves) {
  std::optional<JsonDocument> doc = JsonDocument::Parse(R"({"a": {"b": 4}})", "m.json");
  JsonValue a = doc->root()["a"];
  // The handle a was taken before this move and is read after it. Its later error is counted on
  // moved.
  JsonDocument moved = std::move(*doc);
  EXPECT_EQ(a.Get<int>("b"), 4);
  LogCapture log;
  EXPECT_FALSE(a.Get<int>("c"));
  EXPECT_TRUE(log.Contains(R"(m.json: "a.c" is missing)"));
  EXPECT_EQ(moved.errors(), 1);
}

TEST(JsonReader, TheTopLevelIsNamedInMessages) {
  auto doc = JsonDocument::Parse("[1]", "list.json");
  LogCapture log;
  EXPECT_FALSE(doc->root().ExpectObject());
  // The expected text contains a parenthesis followed by a quote, which would end a plain raw
  // string, hence the x delimiter.
  EXPECT_TRUE(log.Contains(R"x(list.json: "(top level)" is not an object)x"));
}

}  // namespace
}  // namespace engine
