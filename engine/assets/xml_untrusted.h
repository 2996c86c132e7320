#pragma once
// Parsing XML from outside (content, saved files) straight into pugixml, for
// readers that also edit or write the document. Includes pugixml: include it
// from .cpp files only. Readers that only read use engine/assets/xml.h.
#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace engine {

// Parses `text` into `doc`. Refuses, with the reason in `reason`: text longer
// than `max_bytes`, text pugixml cannot parse, a document type declaration (no
// DTD is ever read, so no entity of one can be expanded, and no external
// entity is fetched), and anything but exactly one top element. Only the five
// predefined entities and character references are decoded.
bool ParseUntrustedXml(pugi::xml_document& doc, std::string_view text, size_t max_bytes,
                       std::string* reason);

// The first element child named `name`, or an empty node.
inline pugi::xml_node ChildElement(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element && std::string_view(n.name()) == name) return n;
  }
  return {};
}

// The next node after `node` in document order, staying below `root`; empty at
// the end. Walks without recursion, so deep documents cannot exhaust the stack.
inline pugi::xml_node NextInDocumentOrder(pugi::xml_node node, pugi::xml_node root) {
  if (pugi::xml_node child = node.first_child()) return child;
  while (node && node != root) {
    if (pugi::xml_node sibling = node.next_sibling()) return sibling;
    node = node.parent();
  }
  return {};
}

}  // namespace engine
