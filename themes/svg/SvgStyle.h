// Style text of SVG documents: colours, declaration lists and the <style> sheet's rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "platform/SvgXml.h"

struct TSvgDeclaration {
  std::string Name;
  std::string Value;
};

// "fill: red; stroke : blue" (comments and !important markers dropped).
std::vector<TSvgDeclaration> ParseSvgDeclarations(std::string_view Text);

// A colour: keyword, #rgb, #rgba, #rrggbb, #rrggbbaa, rgb()/rgba() (numbers or percentages),
// hsl()/hsla(), transparent. CurrentColor is set (and Color untouched) for currentColor.
bool ParseSvgColor(std::string_view Text, TARGB& Color, bool& CurrentColor);

// The rules of a document's <style> elements that use element, class, id, universal and
// grouped selectors; other rules are skipped and named.
class TSvgStyleSheet {
public:
  // Adds the rules of one sheet; appends what it skipped to Skipped.
  void Add(std::string_view Css, std::vector<std::string>& Skipped);
  bool Empty() const { return FRules.empty(); }
  // The declarations of every rule that matches Node, in cascade order (weakest first).
  void Match(pugi::xml_node Node, std::vector<TSvgDeclaration>& Out) const;

private:
  struct TSelector {
    std::string Tag;  // empty or "*" for any
    std::string Id;
    std::vector<std::string> Classes;
    int Specificity = 0;
  };
  struct TRule {
    TSelector Selector;
    std::size_t Order;
    std::vector<TSvgDeclaration> Declarations;
  };
  std::vector<TRule> FRules;
};
