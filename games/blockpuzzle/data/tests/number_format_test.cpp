/*
 * Pins down how integers turn into text and back, through tables of inputs with their expected
 * results. ParseInt gives no value for text it refuses, and TryParseInt puts a caller's default in
 * that place. FormatGrouped and ParseGrouped are checked as a pair, so each table value must
 * survive the way out and back, while FormatInt writes plain digits. The last test repeats these
 * calls under a changed global locale and puts the earlier one back before it ends.
 */
#include "games/blockpuzzle/data/number_format.h"

#include <locale>
#include <sstream>

#include <gtest/gtest.h>

namespace blockpuzzle {
namespace {

TEST(ParseIntTest, ReadsDecimalIntegersAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    // The smallest int is written below as -2147483647 - 1, because the literal 2147483648 does
    // not fit an int and its negation would have a wider type.
    std::optional<int> value;
  } cases[] = {
      {"0", 0},
      {"12", 12},
      {"-1", -1},
      {"+7", 7},
      {"  42 ", 42},
      {"\t\n-3\r\n", -3},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"1 2", std::nullopt},
      {"12a", std::nullopt},
      {"0x10", std::nullopt},
      {"1.5", std::nullopt},
      {"1,000", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseIntTest, TryParseIntGivesTheDefaultForNonNumbers) {
  EXPECT_EQ(TryParseInt("abc", 60), 60);
  EXPECT_EQ(TryParseInt("", 0), 0);
  EXPECT_EQ(TryParseInt(" 12 ", 60), 12);
}

// Zero formats as empty text and empty text parses as 0, so the round trip in the loop holds for
// zero too.
TEST(FormatTest, GroupsThousandsAndLeavesZeroEmpty) {
  struct Case {
    long long value;
    const char* grouped;
  } cases[] = {
      {0, ""},
      {7, "7"},
      {189, "189"},
      {1701, "1,701"},
      {1890, "1,890"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {-12000, "-12,000"},
      {-5, "-5"},
      {-123456, "-123,456"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatGrouped(c.value), c.grouped) << c.value;
    EXPECT_EQ(ParseGrouped(c.grouped), c.value) << c.grouped;
  }
  // Unlike the grouped form, the plain form keeps zero visible.
  EXPECT_EQ(FormatInt(0), "0");
  EXPECT_EQ(FormatInt(-2147483648LL), "-2147483648");
  EXPECT_EQ(ParseGrouped("garbage"), 0);
}

TEST(FormatTest, IgnoresTheProcessLocale) {
  // A global locale that groups with "." and writes decimals with "," changes nothing.
  struct Punct : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    char do_decimal_point() const override { return ','; }
    // The grouping string holds sizes as character values, not digits: "\3" is one character of
    // value 3, and the last size repeats for all higher groups.
    std::string do_grouping() const override { return "\3"; }
  };
  // The locale takes ownership of the facet, so the new Punct needs no delete.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Punct));
  // A stream copies the global locale when it is constructed, so the probe has to come after the
  // swap.
  std::ostringstream probe;
  probe << 1234567;
  EXPECT_EQ(probe.str(), "1.234.567");  // the locale is in force
  EXPECT_EQ(FormatGrouped(1234567), "1,234,567");
  EXPECT_EQ(FormatInt(-1234567), "-1234567");
  EXPECT_EQ(ParseInt("1234567"), 1234567);
  EXPECT_EQ(ParseGrouped("1,234,567"), 1234567);
  // The checks above are EXPECT, which carry on after a failure, so this restore is still reached
  // and later tests keep their locale.
  std::locale::global(previous);
}

}  // namespace
}  // namespace blockpuzzle
