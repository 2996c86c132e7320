/*
 * Wraps a parsed nlohmann::json tree in path-aware handles, so that a failed read can say which
 * value of which document was wrong. Parse checks nesting, builds the tree and stores it in a
 * JsonData on the heap; root() hands out the first JsonValue, and indexing makes further ones that
 * carry a node, the document and a path. Typed reads go through Convert, and their failures end in
 * the document's Report, which counts, keeps and, unless quiet, logs them. ReadJsonFile puts a
 * bounded file read in front of Parse.
 */
#include "engine/assets/json.h"

#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/file.h"
#include "engine/log/log.h"

namespace engine {

using nlohmann::json;

namespace detail {

// Handles hold a const pointer to this, yet reading through them records errors, hence the mutable
// fields. It lives on the heap so that moving the JsonDocument leaves those pointers valid.
struct JsonData {
  json root;
  std::string source;
  bool quiet = false;
  mutable int errors = 0;
  mutable std::vector<std::string> messages;

  void Report(const std::string& path, std::string_view reason) const {
    std::string message =
        Log::Join(source, ": \"", path.empty() ? "(top level)" : path, "\" ", reason);
    // Counted and kept even when quiet; only the logging is skipped.
    ++errors;
    if (!quiet) Log::Error(message);
    messages.push_back(std::move(message));
  }
};

}  // namespace detail

namespace {

// The header stores nodes as void pointers to keep the JSON library out of it. Callers check for
// null first.
const json& Node(const void* p) { return *static_cast<const json*>(p); }

}  // namespace

// The parser and the tree's destructor would otherwise recurse that deep.
bool JsonNestsDeeperThan(std::string_view text, size_t limit) {
  // Counts open brackets without checking that they match; the parser does that later. With a
  // limit of 2, "[[[" is refused at the third bracket.
  size_t depth = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets inside strings are not counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

namespace {

// Why a value is not a T; empty when it is one.
template <typename T>
std::optional<T> Convert(const json& v, std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<T> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) return fail("is not true or false");
    return v.get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) return fail("is not a text");
    return v.get<std::string>();
  } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
    if (!v.is_number()) return fail("is not a number");
    double d = v.get<double>();
    if constexpr (std::is_same_v<T, float>) {
      // Checked before narrowing: 1e39 fits a double but not a float and is refused.
      if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        return fail("is out of range");
    }
    return static_cast<T>(d);
  } else {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, int64_t>);
    // Goes by how the number was written: 3.0 is stored as a float and refused, although its value
    // is whole.
    if (!v.is_number_integer()) return fail("is not a whole number");
    // Non-negative numbers are parsed as unsigned. Comparing them unsigned keeps a large one from
    // wrapping: 4294967297 read as int would otherwise become 1.
    if (v.is_number_unsigned()) {
      uint64_t u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return fail("is out of range");
      return static_cast<T>(u);
    }
    int64_t s = v.get<int64_t>();
    if (s < std::numeric_limits<T>::min() || s > std::numeric_limits<T>::max())
      return fail("is out of range");
    return static_cast<T>(s);
  }
}

std::string MemberPath(const std::string& parent, std::string_view key) {
  // An empty parent is the top level, which gets no leading dot. "levels[2]" and "map" give
  // "levels[2].map".
  if (parent.empty()) return std::string(key);
  std::string p = parent;
  p += '.';
  p += key;
  return p;
}

std::string ElementPath(const std::string& parent, size_t index) {
  return parent + "[" + std::to_string(index) + "]";
}

}  // namespace

// ---- JsonValue ----------------------------------------------------------------

JsonType JsonValue::type() const {
  if (!node_) return JsonType::Missing;
  const json& v = Node(node_);
  switch (v.type()) {
    case json::value_t::null:
      return JsonType::Null;
    case json::value_t::boolean:
      return JsonType::Bool;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return JsonType::Integer;
    case json::value_t::number_float:
      return JsonType::Number;
    case json::value_t::string:
      return JsonType::String;
    case json::value_t::array:
      return JsonType::Array;
    case json::value_t::object:
      return JsonType::Object;
    default:
      return JsonType::Null;
  }
}

JsonValue JsonValue::operator[](std::string_view key) const {
  // Built before the lookup because a missing member keeps its path as well. A chain such as
  // a["b"]["c"] can then run past the gap and still report the full path that was asked for.
  std::string path = MemberPath(path_, key);
  if (node_) {
    const json& v = Node(node_);
    if (v.is_object())
      if (auto it = v.find(key); it != v.end()) return JsonValue(&*it, doc_, std::move(path));
  }
  return JsonValue(nullptr, doc_, std::move(path));
}

JsonValue JsonValue::operator[](size_t index) const {
  std::string path = ElementPath(path_, index);
  if (node_) {
    const json& v = Node(node_);
    // An index past the end, or a value that is not a list, gives a missing value instead of an
    // error; only reading it reports.
    if (v.is_array() && index < v.size()) return JsonValue(&v[index], doc_, std::move(path));
  }
  return JsonValue(nullptr, doc_, std::move(path));
}

size_t JsonValue::size() const {
  if (!node_) return 0;
  const json& v = Node(node_);
  return v.is_array() || v.is_object() ? v.size() : 0;
}

std::vector<JsonValue> JsonValue::items() const {
  std::vector<JsonValue> out;
  if (!node_) return out;
  const json& v = Node(node_);
  if (v.is_array()) {
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i)
      out.push_back(JsonValue(&v[i], doc_, ElementPath(path_, i)));
  } else if (v.is_object()) {
    out.reserve(v.size());
    for (auto it = v.begin(); it != v.end(); ++it)
      out.push_back(JsonValue(&*it, doc_, MemberPath(path_, it.key())));
  }
  return out;
}

std::vector<std::string> JsonValue::keys() const {
  std::vector<std::string> out;
  if (!node_ || !Node(node_).is_object()) return out;
  for (auto it = Node(node_).begin(); it != Node(node_).end(); ++it) out.push_back(it.key());
  return out;
}

// Either returns a value or reports exactly one error, so callers need not report again.
template <typename T>
std::optional<T> JsonValue::As() const {
  if (!node_) {
    Report("is missing");
    return std::nullopt;
  }
  std::string why;
  std::optional<T> v = Convert<T>(Node(node_), &why);
  if (!v) Report(why);
  return v;
}

// A missing value and a wrong type both give none here, and the caller cannot tell them apart.
template <typename T>
std::optional<T> JsonValue::Peek() const {
  if (!node_) return std::nullopt;
  return Convert<T>(Node(node_), nullptr);
}

template <typename T>
T JsonValue::Get(std::string_view key, T fallback) const {
  JsonValue member = (*this)[key];
  // Absent and null are handled before As, which would report both. A member of the wrong type
  // goes on to As and is reported there.
  if (!member.node_ || Node(member.node_).is_null()) return fallback;
  std::optional<T> v = member.As<T>();
  return v ? std::move(*v) : std::move(fallback);
}

bool JsonValue::ExpectObject() const {
  if (!node_) {
    Report("is missing");
    return false;
  }
  if (Node(node_).is_object()) return true;
  Report("is not an object");
  return false;
}

bool JsonValue::ExpectArray() const {
  if (!node_) {
    Report("is missing");
    return false;
  }
  if (Node(node_).is_array()) return true;
  Report("is not a list");
  return false;
}

std::string JsonValue::Dump() const {
  if (!node_) return {};
  // With `replace`, invalid UTF-8 becomes a replacement character; the default handler would
  // throw.
  return Node(node_).dump(-1, ' ', false, json::error_handler_t::replace);
}

void JsonValue::Report(std::string_view reason) const {
  if (doc_)
    doc_->Report(path_, reason);
  else
    Log::Errorf("JSON value \"", path_, "\" ", reason);
}

// The template bodies are in this source file, so other files can link only against the types
// listed below. A new T needs a line here and a branch in Convert.
#define CG_JSON_TYPE(T)                                 \
  template std::optional<T> JsonValue::As<T>() const;   \
  template std::optional<T> JsonValue::Peek<T>() const; \
  template T JsonValue::Get<T>(std::string_view, T) const;
CG_JSON_TYPE(bool)
CG_JSON_TYPE(int)
CG_JSON_TYPE(int64_t)
CG_JSON_TYPE(double)
CG_JSON_TYPE(float)
CG_JSON_TYPE(std::string)
#undef CG_JSON_TYPE

// ---- JsonDocument -------------------------------------------------------------

JsonDocument::JsonDocument(std::unique_ptr<detail::JsonData> data) : data_(std::move(data)) {}
// Defaulted here and not in the header, where JsonData is incomplete and unique_ptr could not
// delete it. A moved-from document holds no data, so its accessors must not be called.
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonValue JsonDocument::root() const { return JsonValue(&data_->root, data_.get(), {}); }
const std::string& JsonDocument::source() const { return data_->source; }
int JsonDocument::errors() const { return data_->errors; }
const std::vector<std::string>& JsonDocument::messages() const { return data_->messages; }

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, std::string source,
                                                JsonOptions options, std::string* error) {
  // Uses `source` by reference, so it must not be called after `source` is moved into the data
  // below.
  auto fail = [&](const std::string& reason) -> std::optional<JsonDocument> {
    std::string message = source + ": " + reason;
    if (!options.quiet) Log::Error(message);
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  if (JsonNestsDeeperThan(text, options.max_depth))
    return fail(Log::Join("is not valid JSON (nested deeper than ", options.max_depth, " levels)"));
  auto data = std::make_unique<detail::JsonData>();
  try {
    data->root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the tag.
    if (size_t tag = what.find("] "); what.rfind("[json.exception", 0) == 0 && tag != what.npos)
      what = what.substr(tag + 2);
    return fail("is not valid JSON (" + what + ")");
  } catch (const json::exception& e) {
    // Reached by library errors other than parse_error, such as a number too large for a double
    // like 1e999.
    return fail(std::string("is not valid JSON (") + e.what() + ")");
  }
  data->source = std::move(source);
  // Carried over so that later typed reads are as quiet as the parse was.
  data->quiet = options.quiet;
  return JsonDocument(std::move(data));
}

std::optional<JsonDocument> ReadJsonFile(const std::string& path, size_t max_bytes,
                                         JsonOptions options, std::string* error) {
  FileText file = ReadFile(path, max_bytes, options.quiet ? OnFileError::Quiet : OnFileError::Log);
  if (!file) {
    // ReadFile has already logged this unless quiet, so the message is only passed on.
    if (error) *error = file.message;
    return std::nullopt;
  }
  return JsonDocument::Parse(file.text, path, options, error);
}

}  // namespace engine
