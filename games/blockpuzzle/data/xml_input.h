#pragma once
// Internal to the data layer (includes pugixml): the one way untrusted XML text is parsed,
// the engine's hardened reader.
#include "engine/assets/xml_untrusted.h"

namespace blockpuzzle::detail {

using engine::ChildElement;
using engine::NextInDocumentOrder;
using engine::ParseUntrustedXml;

}  // namespace blockpuzzle::detail
