// Our own SVG engine: draws a document's tree through the platform canvas, so that every
// backend has the same renderer (the static SVG 1.1 subset that icon themes use, and the
// blur and drop-shadow filters).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/SvgRenderer.h"

std::unique_ptr<ISvgRenderer> NewOwnSvgRenderer();

// What our engine leaves out of Doc, one entry per element name or property
// ("element mask", "property marker-end"), each once, in document order.
std::vector<std::string> SvgUnsupportedFeatures(const TSVGRootVCL& Doc);
