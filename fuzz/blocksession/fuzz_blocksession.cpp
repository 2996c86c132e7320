// Feeds arbitrary text to the saved-session reader. Whatever it accepts must write back and
// read again to the very same session.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/log/log.h"
#include "games/blockpuzzle/data/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(99));
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<blockpuzzle::SessionData> session = blockpuzzle::SessionXml::Read(text);
  if (!session) return 0;
  std::string written = blockpuzzle::SessionXml::Write(*session);
  std::optional<blockpuzzle::SessionData> again = blockpuzzle::SessionXml::Read(written);
  if (!again || !(*again == *session)) std::abort();
  return 0;
}
