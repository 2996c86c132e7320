// Feeds arbitrary text to the engine's JSON and XML readers (the first byte
// picks one) and reads every value of what parses with every typed getter.
// Nothing may crash, and every error line must name the source.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/json.h"
#include "engine/assets/xml.h"
#include "fuzz/named_errors.h"

namespace {

const std::string kSource = "fuzz-input";

void Walk(const engine::JsonValue& v, int depth) {
  (void)v.As<bool>();
  (void)v.As<int>();
  (void)v.As<int64_t>();
  (void)v.As<float>();
  (void)v.As<double>();
  (void)v.As<std::string>();
  (void)v.Get("key", 0);
  (void)v["missing"].As<int>();
  if (depth > 70) __builtin_trap();  // deeper than the reader's nesting cap
  for (const engine::JsonValue& child : v.items()) Walk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NamedErrors::Begin(kSource);
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    if (auto doc = engine::JsonDocument::Parse(text, kSource)) Walk(doc->root(), 0);
  } else if (auto doc = engine::XmlDocument::Parse(text, kSource, 1 << 16)) {
    size_t seen = 0;
    doc->root().ForEachDescendant([&](engine::XmlElement e) {
      (void)e.Attribute("name");
      (void)e.text();
      (void)e.Children();
      ++seen;
    });
    if (seen > size) __builtin_trap();  // every element takes at least one byte of text
  }
  NamedErrors::Check();
  return 0;
}
