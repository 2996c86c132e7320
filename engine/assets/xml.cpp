/*
 * Text from outside passes through ParseUntrustedXml into a pugixml document that an XmlDocument
 * keeps on the heap, and readers then walk it through XmlElement handles holding bare node
 * pointers. ReadXmlFile adds the file read in front and uses one size limit for both steps. A
 * refusal comes back as a reason string, which XmlDocument::Parse prefixes with the source name,
 * logs unless quiet, and turns into an empty optional.
 */
#include "engine/assets/xml.h"

#include "engine/assets/file.h"
#include "engine/assets/xml_untrusted.h"
#include "engine/log/log.h"

namespace engine {

// `reason` must not be null and is written only on refusal. A refusal after the parse leaves the
// parsed nodes in `doc`, so callers must go by the return value.
bool ParseUntrustedXml(pugi::xml_document& doc, std::string_view text, size_t max_bytes,
                       std::string* reason) {
  // Checked before parsing, so oversized text costs no parse work. Text of exactly `max_bytes`
  // passes.
  if (text.size() > max_bytes) {
    *reason = "text of " + std::to_string(text.size()) + " bytes is over the limit of " +
              std::to_string(max_bytes);
    return false;
  }
  // parse_doctype only keeps the declaration as a node so that it can be refused below;
  // pugixml never reads a DTD's content, expands its entities or fetches anything.
  const unsigned options = pugi::parse_default | pugi::parse_doctype;
  pugi::xml_parse_result result =
      doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!result) {
    *reason = std::string("malformed XML at offset ") + std::to_string(result.offset) + " (" +
              result.description() + ")";
    return false;
  }
  int elements = 0;
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_doctype) {
      *reason = "document type declarations are not accepted";
      return false;
    }
    if (n.type() == pugi::node_element) ++elements;
  }
  if (elements != 1) {
    *reason = elements == 0 ? "no top element" : "more than one top element";
    return false;
  }
  return true;
}

namespace {

// Node and Handle convert between pugixml's node and the void pointer that keeps pugixml out of
// xml.h. Neither owns anything, and an empty node becomes null, which is how an XmlElement says
// "none".
pugi::xml_node Node(void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p)); }
void* Handle(pugi::xml_node n) { return n.internal_object(); }

}  // namespace

// ---- XmlElement ----------------------------------------------------------------

std::string_view XmlElement::name() const { return node_ ? Node(node_).name() : ""; }

std::optional<std::string_view> XmlElement::Attribute(std::string_view name) const {
  if (!node_) return std::nullopt;
  for (pugi::xml_attribute a = Node(node_).first_attribute(); a; a = a.next_attribute())
    if (std::string_view(a.name()) == name) return std::string_view(a.value());
  return std::nullopt;
}

std::string_view XmlElement::text() const { return node_ ? Node(node_).text().get() : ""; }

XmlElement XmlElement::Child(std::string_view name) const {
  if (!node_) return {};
  pugi::xml_node c = ChildElement(Node(node_), name);
  return c ? XmlElement(Handle(c)) : XmlElement();
}

std::vector<XmlElement> XmlElement::Children(std::string_view name) const {
  std::vector<XmlElement> out;
  if (!node_) return out;
  for (pugi::xml_node n = Node(node_).first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    // An empty `name` means no filter, so all element children are kept.
    if (!name.empty() && std::string_view(n.name()) != name) continue;
    out.push_back(XmlElement(Handle(n)));
  }
  return out;
}

void XmlElement::ForEachDescendant(const std::function<void(XmlElement)>& visit) const {
  if (!node_) return;
  pugi::xml_node root = Node(node_);
  // Passing the start node as `root` too makes the climb stop there, so its own siblings are not
  // reached. For a start node holding b (which holds c) and d, the visits are b, c, d.
  for (pugi::xml_node n = NextInDocumentOrder(root, root); n; n = NextInDocumentOrder(n, root))
    if (n.type() == pugi::node_element) visit(XmlElement(Handle(n)));
}

// ---- XmlDocument ---------------------------------------------------------------

struct XmlDocument::Data {
  // Data sits behind a unique_ptr, so moving an XmlDocument moves only the pointer. The nodes stay
  // where they are and existing XmlElement handles remain usable.
  pugi::xml_document doc;
  std::string source;
};

XmlDocument::XmlDocument(std::unique_ptr<Data> data) : data_(std::move(data)) {}
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
// Defined here because unique_ptr needs the complete Data type to delete it, and xml.h only
// declares that type.
XmlDocument::~XmlDocument() = default;

XmlElement XmlDocument::root() const { return XmlElement(Handle(data_->doc.document_element())); }
const std::string& XmlDocument::source() const { return data_->source; }

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string source,
                                              size_t max_bytes, bool quiet, std::string* error) {
  auto data = std::make_unique<Data>();
  std::string reason;
  if (!ParseUntrustedXml(data->doc, text, max_bytes, &reason)) {
    // `source` is still needed for this message, so it is moved into the data only after the parse
    // has succeeded.
    std::string message = source + ": " + reason;
    if (!quiet) Log::Error(message);
    if (error) *error = std::move(message);
    return std::nullopt;
  }
  data->source = std::move(source);
  return XmlDocument(std::move(data));
}

std::optional<XmlDocument> ReadXmlFile(const std::string& path, size_t max_bytes, bool quiet,
                                       std::string* error) {
  FileText file = ReadFile(path, max_bytes, quiet ? OnFileError::Quiet : OnFileError::Log);
  if (!file) {
    // ReadFile has already been told whether to log, so here the message is only handed on.
    if (error) *error = file.message;
    return std::nullopt;
  }
  return XmlDocument::Parse(file.text, path, max_bytes, quiet, error);
}

}  // namespace engine
