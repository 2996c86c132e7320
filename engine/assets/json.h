#pragma once
// Reading JSON documents (authored content, settings files, saved data).
//
//   auto doc = ReadJsonFile(ContentPath("platform/ads/config/ads.json"), 64 << 10);
//   if (!doc) return Defaults();                          // logged: missing, too large, malformed
//   JsonValue app = doc->root()["app"];
//   std::string id = app.Get<std::string>("AdId", "");    // absent: the fallback, quietly
//   std::optional<int> n = doc->root().Get<int>("count");  // required: absent is an error
//
// Every typed read that fails is an error naming the document's source and
// the value's path (`"levels[2].map" is not a list`), logged unless the
// document was parsed quiet, and counted in errors(). Values are handles into
// their document and must not outlive it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonDocument;
namespace detail {
struct JsonData;
}

enum class JsonType { Missing, Null, Bool, Integer, Number, String, Array, Object };

class JsonValue {
 public:
  JsonValue() = default;  // a missing value

  bool present() const { return node_ != nullptr; }
  JsonType type() const;
  bool isObject() const { return type() == JsonType::Object; }
  bool isArray() const { return type() == JsonType::Array; }
  bool isString() const { return type() == JsonType::String; }
  // Whole numbers are also numbers.
  bool isNumber() const { return type() == JsonType::Integer || type() == JsonType::Number; }
  // Where the value sits: "units.bannerId", "levels[2].map"; empty for the top level.
  const std::string& path() const { return path_; }

  // A member of an object, or an element of a list; missing when there is none
  // (reading it then reports the path that was asked for).
  JsonValue operator[](std::string_view key) const;
  JsonValue operator[](size_t index) const;
  // Elements of a list, or members of an object; 0 for anything else.
  size_t size() const;
  // The elements of a list (members of an object, by name); empty otherwise.
  std::vector<JsonValue> items() const;
  // The member names of an object, sorted; empty otherwise.
  std::vector<std::string> keys() const;

  // This value as T (bool, int, int64_t, double, float, std::string). Missing,
  // a different type, or a number that does not fit T is reported; gives none.
  template <typename T>
  std::optional<T> As() const;
  // As<T>, but nothing is reported (for values that may take several shapes).
  template <typename T>
  std::optional<T> Peek() const;
  // A required member as T.
  template <typename T>
  std::optional<T> Get(std::string_view key) const {
    return (*this)[key].template As<T>();
  }
  // An optional member as T: `fallback` when it is absent or null, quietly; a
  // member of the wrong type is reported and gives `fallback`.
  template <typename T>
  T Get(std::string_view key, T fallback) const;
  std::string Get(std::string_view key, const char* fallback) const {
    return Get<std::string>(key, std::string(fallback));
  }
  // True for an object (a list); anything else is reported.
  bool ExpectObject() const;
  bool ExpectArray() const;
  // Reports `reason` against this value's path ("<source>: \"<path>\" <reason>").
  void Report(std::string_view reason) const;
  // The value as compact JSON text (for messages; quote it before logging);
  // empty for a missing value.
  std::string Dump() const;

 private:
  friend class JsonDocument;
  JsonValue(const void* node, const detail::JsonData* doc, std::string path)
      : node_(node), doc_(doc), path_(std::move(path)) {}
  const void* node_ = nullptr;
  const detail::JsonData* doc_ = nullptr;
  std::string path_;
};

struct JsonOptions {
  size_t max_depth = 64;  // lists and objects nested deeper are refused before parsing
  bool quiet = false;     // errors are kept in messages() but not logged
};

class JsonDocument {
 public:
  // Parses `text`; `source` names it in every message (a file path). Malformed
  // or too deeply nested text is reported and gives none; `error`, when given,
  // receives the message.
  static std::optional<JsonDocument> Parse(std::string_view text, std::string source,
                                           JsonOptions options = {}, std::string* error = nullptr);
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  ~JsonDocument();

  JsonValue root() const;
  const std::string& source() const;
  // Reports made through this document's values, and their messages.
  int errors() const;
  const std::vector<std::string>& messages() const;

 private:
  explicit JsonDocument(std::unique_ptr<detail::JsonData> data);
  std::unique_ptr<detail::JsonData> data_;
};

// Whether lists and objects in `text` nest deeper than `limit`, found without
// parsing (JsonDocument::Parse refuses such text; a reader that reports depth
// in its own words asks first).
bool JsonNestsDeeperThan(std::string_view text, size_t limit);

// ReadFile (bounded by `max_bytes`) and Parse. A read failure or malformed text
// is reported (logged unless quiet) and gives none.
std::optional<JsonDocument> ReadJsonFile(const std::string& path, size_t max_bytes,
                                         JsonOptions options = {}, std::string* error = nullptr);

}  // namespace engine
