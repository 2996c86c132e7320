#pragma once
// Integer text in and out, the same on every machine: no locale is consulted.
#include <optional>
#include <string>
#include <string_view>

namespace blockpuzzle {

// The value of a decimal integer with an optional sign and surrounding white space
// (space, tab, line feed, vertical tab, form feed, carriage return); none when the text
// is not such an integer or does not fit an int.
std::optional<int> ParseInt(std::string_view text);
// ParseInt, or `default_result` when the text does not read as an integer.
int TryParseInt(std::string_view text, int default_result);

// Plain decimal digits: "-12", "0", "1890".
std::string FormatInt(long long value);
// Thousands grouped with ",", no decimals, and an empty text for 0: "1,890", "", "-12,000".
std::string FormatGrouped(long long value);
// Reads a label written by FormatGrouped back: every "," removed, then TryParseInt(…, 0),
// so an empty label reads as 0.
int ParseGrouped(std::string_view text);

}  // namespace blockpuzzle
