// Key names as scripts and tools write them.
#include <cctype>
#include <charconv>
#include <map>
#include <string>

#include "engine/input/input.h"

namespace engine {

// Matching ignores case. The table is tried first, then single letters and digits, then function
// keys; an empty or unknown name gives None.
KeyCode KeyFromName(std::string_view raw) {
  std::string n;
  // The cast to unsigned char matters because std::tolower is undefined for negative values other
  // than EOF.
  for (char c : raw) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::map<std::string, KeyCode, std::less<>> names = {
      {"escape", KeyCode::Escape},     {"back", KeyCode::Escape},
      {"space", KeyCode::Space},       {"return", KeyCode::Return},
      {"enter", KeyCode::Return},      {"backspace", KeyCode::Backspace},
      {"tab", KeyCode::Tab},           {"left", KeyCode::LeftArrow},
      {"right", KeyCode::RightArrow},  {"up", KeyCode::UpArrow},
      {"down", KeyCode::DownArrow},    {"pageup", KeyCode::PageUp},
      {"pagedown", KeyCode::PageDown}, {"f11", KeyCode::F11},
      {"f12", KeyCode::F12},           {"shift", KeyCode::LeftShift},
      {"ctrl", KeyCode::LeftControl}};
  if (auto it = names.find(n); it != names.end()) return it->second;
  // Relies on A to Z being consecutive in KeyCode, as Alpha0 to Alpha9 are below: "c" is A + 2.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
  // "f5" gives F1 + 4. A lone "f" has already matched as a letter, "f05" is refused by its zero,
  // and "f1x" because parsing must reach the end.
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f' && n[1] != '0') {
    int f = 0;
    auto [end, ec] = std::from_chars(n.data() + 1, n.data() + n.size(), f);
    if (ec == std::errc() && end == n.data() + n.size() && f >= 1 && f <= 12)
      return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
  }
  return KeyCode::None;
}

}  // namespace engine
