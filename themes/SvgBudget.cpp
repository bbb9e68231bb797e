#include "themes/SvgBudget.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// What one element and everything below it (its <use> copies included) asks for.
struct TCost {
  double Elements = 0, Segments = 0, Dashes = 0, Filters = 0;
  TCost& operator+=(const TCost& C) {
    Elements += C.Elements;
    Segments += C.Segments;
    Dashes += C.Dashes;
    Filters += C.Filters;
    return *this;
  }
};

// The numbers of a list ("1 2,3e1 -4"), as SVG writes coordinates and dash patterns.
std::vector<double> Numbers(std::string_view Text) {
  std::vector<double> out;
  std::string buf(Text);
  const char* p = buf.c_str();
  while (*p) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
      char* end = nullptr;
      const double v = std::strtod(p, &end);
      if (end == p) {
        ++p;
        continue;
      }
      out.push_back(std::isfinite(v) ? v : 0);
      p = end;
    } else {
      ++p;
    }
  }
  return out;
}

// A presentation attribute, or the same property in the style attribute (which wins).
std::string Property(const pugi::xml_node& N, const char* Name) {
  std::string value = N.attribute(Name).value();
  const std::string style = N.attribute("style").value();
  const std::string key = std::string(Name) + ":";
  for (std::size_t at = style.find(key); at != std::string::npos; at = style.find(key, at + 1)) {
    if (at > 0 && style[at - 1] != ';' && style[at - 1] != ' ') continue;
    const std::size_t end = style.find(';', at);
    value = style.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
  }
  return value;
}

// The id in "url(#id)" or "#id"; empty for anything else.
std::string Reference(std::string Text) {
  const std::size_t hash = Text.find('#');
  if (hash == std::string::npos) return {};
  Text.erase(0, hash + 1);
  const std::size_t end = Text.find_first_of(") \"'");
  return end == std::string::npos ? Text : Text.substr(0, end);
}

double Attr(const pugi::xml_node& N, const char* Name) {
  const auto v = Numbers(N.attribute(Name).value());
  return v.empty() ? 0 : std::fabs(v.front());
}

class TBudget {
public:
  explicit TBudget(const pugi::xml_node& Root) {
    struct TIds : pugi::xml_tree_walker {
      std::unordered_map<std::string, pugi::xml_node>* Ids;
      bool for_each(pugi::xml_node& N) override {
        if (N.attribute("id")) Ids->emplace(N.attribute("id").value(), N);  // the first of an id counts
        return true;
      }
    } walker;
    walker.Ids = &FIds;
    if (Root.attribute("id")) FIds.emplace(Root.attribute("id").value(), Root);
    pugi::xml_node(Root).traverse(walker);
  }

  std::string Check(const pugi::xml_node& Root) {
    const TCost c = Cost(Root, 0, 0);
    if (!FProblem.empty()) return FProblem;
    auto over = [](double Value, std::size_t Limit, const char* What) {
      return Value > static_cast<double>(Limit) ? std::string(What) + " " + Figure(Value) + ", more than " +
                                                      std::to_string(Limit)
                                                : std::string();
    };
    for (const std::string& p :
         {over(c.Elements, MaxSVGExpandedElements, "elements once <use> is expanded:"),
          over(c.Segments, MaxSVGPathSegments, "path segments:"),
          over(c.Dashes, MaxSVGDashSegments, "dash segments over the stroked length:"),
          over(c.Filters, MaxSVGFilterPrimitives, "filter primitives applied over the icon:")})
      if (!p.empty()) return p;
    return {};
  }

private:
  static std::string Figure(double V) { return V >= 1e15 ? "over 10^15" : std::to_string(static_cast<long long>(V)); }

  // Cost of N with the dash period it inherits (0: none); Depth guards the recursion.
  TCost Cost(const pugi::xml_node& N, double Period, unsigned Depth) {
    TCost c;
    if (N.type() != pugi::node_element || !FProblem.empty()) return c;
    if (Depth > 256) {
      FProblem = "elements or <use> references nested deeper than 256 levels";
      return c;
    }
    const std::string name = N.name();
    // Definitions are drawn only where they are used.
    if (name == "defs" || name == "symbol" || name == "filter" || name == "clipPath" || name == "mask" ||
        name == "pattern" || name == "linearGradient" || name == "radialGradient" || name == "marker")
      return c;
    c.Elements = 1;
    const std::string dash = Property(N, "stroke-dasharray");
    if (!dash.empty()) {
      const auto entries = Numbers(dash);
      double sum = 0;
      for (double e : entries) sum += std::fabs(e);
      Period = dash == "none" || sum <= 0 ? 0 : sum / double(entries.size());
    }
    const auto [segments, length] = Geometry(N, name);
    c.Segments = segments;
    // Period is the mean entry of the pattern: one segment per entry along the length.
    if (Period > 0 && length > 0) c.Dashes = length / Period;
    if (const std::string f = Reference(Property(N, "filter")); !f.empty())
      if (const auto it = FIds.find(f); it != FIds.end())
        for (pugi::xml_node p : it->second.children()) c.Filters += p.type() == pugi::node_element;
    if (name == "use") {
      const std::string target = Reference(N.attribute("href").value()).empty()
                                     ? Reference(N.attribute("xlink:href").value())
                                     : Reference(N.attribute("href").value());
      if (const auto it = FIds.find(target); it != FIds.end()) c += UseCost(it->second, Depth);
    }
    for (pugi::xml_node child : N.children()) c += Cost(child, Period, Depth + 1);
    return c;
  }

  // A referenced element costs the same at every use: it is counted once, then reused.
  TCost UseCost(const pugi::xml_node& Target, unsigned Depth) {
    const auto key = Target.internal_object();
    if (const auto it = FMemo.find(key); it != FMemo.end()) return it->second;
    if (!FActive.emplace(key, true).second) {
      FProblem = "a <use> element refers to itself";
      return {};
    }
    // A symbol is drawn through its use: its children count, as a group's would.
    TCost c;
    if (std::string(Target.name()) == "symbol")
      for (pugi::xml_node child : Target.children()) c += Cost(child, 0, Depth + 1);
    else
      c = Cost(Target, 0, Depth + 1);
    FActive.erase(key);
    FMemo.emplace(key, c);
    return c;
  }

  // Segments of path data (the basic shapes are bounded by the element count) and the
  // length a stroke follows.
  static std::pair<double, double> Geometry(const pugi::xml_node& N, const std::string& Name) {
    if (Name == "rect") return {0, 2 * (Attr(N, "width") + Attr(N, "height"))};
    if (Name == "circle") return {0, 2 * std::numbers::pi * Attr(N, "r")};
    if (Name == "ellipse") return {0, std::numbers::pi * (Attr(N, "rx") + Attr(N, "ry"))};
    if (Name == "line")
      return {0, std::hypot(Attr(N, "x2") - Attr(N, "x1"), Attr(N, "y2") - Attr(N, "y1"))};
    const bool path = Name == "path";
    if (!path && Name != "polyline" && Name != "polygon") return {0, 0};
    const std::string data = N.attribute(path ? "d" : "points").value();
    const auto v = Numbers(data);
    // Relative path data moves by each pair; absolute data from the previous point. Either
    // way the sum bounds the length well enough to count dash segments by.
    const bool relative = path && data.find_first_of("mlhvcsqtaz") != std::string::npos;
    double length = 0;
    for (std::size_t i = 2; i + 1 < v.size(); i += 2)
      length += relative ? std::hypot(v[i], v[i + 1]) : std::hypot(v[i] - v[i - 2], v[i + 1] - v[i - 1]);
    return {std::max(1.0, double(v.size() / 2)), length};
  }

  std::unordered_map<std::string, pugi::xml_node> FIds;
  std::unordered_map<const void*, TCost> FMemo;
  std::unordered_map<const void*, bool> FActive;
  std::string FProblem;
};

}  // namespace

std::string SvgBudgetProblem(const pugi::xml_node& Root) { return TBudget(Root).Check(Root); }

std::string SvgBudgetProblem(std::string_view Utf8Text) {
  pugi::xml_document doc;
  if (!doc.load_buffer(Utf8Text.data(), Utf8Text.size(), pugi::parse_default, pugi::encoding_utf8)) return {};
  return SvgBudgetProblem(doc.document_element());
}
