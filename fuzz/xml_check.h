// A strict check that a document is well-formed XML as an SVG picture needs
// it: one root element svg, every tag closed in order, attributes quoted and
// not repeated, every & an entity, the text valid UTF-8 without the control
// characters XML forbids, and the geometric attributes finite numbers (sizes
// and radii not negative). Returns an empty string or what is wrong.
#pragma once

#include <string>
#include <string_view>

std::string svg_fault(std::string_view document);
