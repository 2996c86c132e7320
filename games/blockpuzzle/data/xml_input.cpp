#include "games/blockpuzzle/data/xml_input.h"

namespace blockpuzzle::detail {

bool ParseUntrustedXml(pugi::xml_document& doc, std::string_view text, size_t max_bytes,
                       std::string* reason) {
  if (text.size() > max_bytes) {
    *reason = "text of " + std::to_string(text.size()) + " bytes is over the limit of " +
              std::to_string(max_bytes);
    return false;
  }
  // parse_doctype only keeps the declaration as a node so that it can be refused below;
  // pugixml never reads a DTD's content or expands its entities.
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

}  // namespace blockpuzzle::detail
