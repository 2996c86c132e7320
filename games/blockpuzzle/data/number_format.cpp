/*
 * Converts integers to text and back by hand or with to_chars, so that saved values and labels do
 * not depend on the locale.
 */
#include "games/blockpuzzle/data/number_format.h"

#include <charconv>

namespace blockpuzzle {
namespace {

// The range from tab to carriage return covers the five control characters that count as white
// space.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  std::string_view body = text.substr(begin, end - begin);
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // Refuses blank text and a lone sign.
  if (body.empty()) return std::nullopt;
  for (char c : body) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Accumulate as a negative number so that the lowest int reads too.
  long long value = 0;
  for (char c : body) {
    value = value * 10 - (c - '0');
    // Checked after each digit, so even a very long number stops before `value` can overflow.
    if (value < -2147483648LL) return std::nullopt;
  }
  if (!negative) {
    // 2147483648 without a minus sign has no int, although -2147483648 does.
    if (value < -2147483647LL) return std::nullopt;
    value = -value;
  }
  return static_cast<int>(value);
}

int TryParseInt(std::string_view text, int default_result) {
  return ParseInt(text).value_or(default_result);
}

std::string FormatInt(long long value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;  // 32 characters always hold a long long
  return std::string(buffer, end);
}

std::string FormatGrouped(long long value) {
  if (value == 0) return "";
  std::string digits = FormatInt(value);
  size_t first = digits[0] == '-' ? 1 : 0;
  std::string out = digits.substr(0, first);
  size_t count = digits.size() - first;
  for (size_t i = 0; i < count; ++i) {
    // Puts a comma wherever a multiple of three digits remains: for 1890, at i = 1 three are left,
    // giving "1,890".
    if (i > 0 && (count - i) % 3 == 0) out += ',';
    out += digits[first + i];
  }
  return out;
}

int ParseGrouped(std::string_view text) {
  std::string stripped;
  stripped.reserve(text.size());
  for (char c : text) {
    if (c != ',') stripped += c;
  }
  // Text that is no int, or is too large for one, also reads as 0.
  return TryParseInt(stripped, 0);
}

}  // namespace blockpuzzle
