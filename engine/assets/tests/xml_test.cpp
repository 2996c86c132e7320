/*
 * Parses XML literals and checks lookup by name, decoding of entities, walking of nested elements
 * and the refusal of document type declarations. The number given to Parse is a size limit in
 * bytes.
 */
#include "engine/assets/xml.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"

namespace engine {
namespace {

TEST(XmlReader, ReadsElementsAttributesAndText) {
  auto doc = XmlDocument::Parse(
      R"(<Resources><string name="a" text="A &amp; B"/><group><string name="b" text="&#66;"/></group>)"
      R"(<note>hello</note></Resources>)",
      "strings.xml", 1024);
  ASSERT_TRUE(doc);
  XmlElement root = doc->root();
  EXPECT_EQ(root.name(), "Resources");
  EXPECT_EQ(root.Children().size(), 3u);
  ASSERT_EQ(root.Children("string").size(), 1u);
  EXPECT_EQ(root.Children("string")[0].Attribute("text"), "A & B");
  EXPECT_EQ(root.Child("note").text(), "hello");
  // An absent child comes back as an element that tests false, so a lookup needs no separate check
  // first.
  EXPECT_FALSE(root.Child("absent"));
  EXPECT_EQ(root.Child("note").Attribute("name"), std::nullopt);

  std::vector<std::string> names;
  // Reaches below the direct children: "b" sits inside the group element, which Children("string")
  // above does not enter.
  root.ForEachDescendant([&](XmlElement e) {
    if (e.name() == "string") names.emplace_back(e.Attribute("name").value_or(""));
  });
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST(XmlReader, DeepDocumentsAreWalkedWithoutRecursion) {
  // Deep enough that a walk using one call per level could exhaust the stack.
  constexpr int kDepth = 20000;
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "<n>";
  text += "<leaf/>";
  for (int i = 0; i < kDepth; ++i) text += "</n>";
  auto doc = XmlDocument::Parse(text, "deep.xml", text.size());
  ASSERT_TRUE(doc);
  int count = 0;
  doc->root().ForEachDescendant([&](XmlElement) { ++count; });
  // 19999 nested elements plus the leaf make 20000.
  EXPECT_EQ(count, kDepth);  // every <n> below the top one, and the leaf
}

TEST(XmlReader, CustomEntitiesAreNeverExpanded) {
  LogCapture log;
  std::string error;
  // With quiet set, the refusal arrives only through the error string.
  EXPECT_FALSE(XmlDocument::Parse(R"(<!DOCTYPE r [<!ENTITY a "aaaaaaaaaa">]><r>&a;&a;</r>)",
                                  "bomb.xml", 1024, /*quiet=*/true, &error));
  EXPECT_EQ(error, "bomb.xml: document type declarations are not accepted");
  EXPECT_EQ(log.lines().size(), 0u);
  // Without a declaration an unknown entity stays as written.
  auto doc = XmlDocument::Parse("<r>&a;</r>", "plain.xml", 1024);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root().text(), "&a;");
}

}  // namespace
}  // namespace engine
