// The XML tree behind a TSVGRootVCL, for the engines that draw from it. The one place
// outside a backend that names pugixml (portable, compiled for every backend).
#pragma once

#include <pugixml.hpp>

#include "platform/SvgDocument.h"

struct TSvgXmlAccess {
  static const pugi::xml_document& Document(const TSVGRootVCL& Doc);
  static pugi::xml_node Node(const ISVGElement& E) { return pugi::xml_node(E.FNode); }
};
