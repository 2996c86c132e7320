#pragma once
// Reading XML documents from outside (string tables, themes, saved files),
// hardened: a size cap, no document type declaration (so no DTD and no
// external or custom entity is ever read), exactly one top element.
//
//   auto doc = ReadXmlFile(ContentPath("games/x/content/strings/en.xml"), 1 << 20);
//   if (!doc) return {};                       // logged, naming the file and the reason
//   for (XmlElement s : doc->root().Children("string"))
//     table[std::string(s.Attribute("name").value_or(""))] = s.Attribute("text").value_or("");
//
// Elements are handles into their document and must not outlive it. Readers
// that edit or write the document use engine/assets/xml_untrusted.h.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class XmlElement {
 public:
  XmlElement() = default;  // none
  explicit operator bool() const { return node_ != nullptr; }

  std::string_view name() const;
  // The value of an attribute; none when the element has no such attribute.
  std::optional<std::string_view> Attribute(std::string_view name) const;
  // The text directly inside the element (its first text or CDATA child).
  std::string_view text() const;
  // The first element child named `name`; none when there is none.
  XmlElement Child(std::string_view name) const;
  // Element children in order, only those named `name` when it is given.
  std::vector<XmlElement> Children(std::string_view name = {}) const;
  // Every element below this one in document order (not this one), visited
  // without recursion, so deep documents cannot exhaust the stack.
  void ForEachDescendant(const std::function<void(XmlElement)>& visit) const;

 private:
  friend class XmlDocument;
  explicit XmlElement(void* node) : node_(node) {}
  void* node_ = nullptr;  // pugixml's node
};

class XmlDocument {
 public:
  // Parses untrusted `text`; `source` names it in the message. A refused
  // document (see xml_untrusted.h) is reported, logged unless `quiet`, and
  // gives none; `error`, when given, receives the message.
  static std::optional<XmlDocument> Parse(std::string_view text, std::string source,
                                          size_t max_bytes, bool quiet = false,
                                          std::string* error = nullptr);
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;
  ~XmlDocument();

  // The one top element.
  XmlElement root() const;
  const std::string& source() const;

 private:
  struct Data;
  explicit XmlDocument(std::unique_ptr<Data> data);
  std::unique_ptr<Data> data_;
};

// ReadFile (bounded by `max_bytes`) and Parse.
std::optional<XmlDocument> ReadXmlFile(const std::string& path, size_t max_bytes,
                                       bool quiet = false, std::string* error = nullptr);

}  // namespace engine
