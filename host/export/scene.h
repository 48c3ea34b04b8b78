// A document turned into sheet-space pieces (lines, arcs, fills, placed texts): what the canvas paints and
// the SVG, PDF and DXF writers write. Qt-free; dimensions, hatches, frame and title block are worked out here.
#pragma once

#include "document.h"

#include <functional>
#include <string>
#include <vector>

namespace tvhost::scene {

struct Item {
  enum class Kind : std::uint8_t { Line, Arc, Circle, Fill, Text };
  Kind kind = Kind::Line;
  std::int32_t style = kStyleMain;  // kStyle*; 0 for fills and texts of the frame
  Ref owner = 0;                    // the top-level object it belongs to (0: the sheet)
  Point a, b;                       // line; text baseline start in `a`
  Point c;                          // arc, circle centre
  double r = 0, start = 0, sweep = 360;  // arc: counter-clockwise from `start`, degrees
  std::vector<Point> polygon;       // fill
  std::string text;                 // UTF-8
  double height = 0, angle = 0, width = 0;  // text: height, direction (degrees) and width, all in sheet mm
  std::uint32_t line = 0;           // text: the pieces of one laid-out line share a number (0: none)
};

// What a view is drawn with: the group that follows the pointer while the user places it.
struct Phantom {
  Ref group = 0;
  double x = 0, y = 0, angle = 0;  // the group's (0, 0) goes to (x, y) of its view, turned by angle
};

struct Options {
  bool sheet = true;      // frame, title block, requirements
  bool temporary = true;  // temporary groups (not in files and exports)
  const Phantom* phantom = nullptr;
  Ref skip = 0;           // a top-level object left out (the phantom, drawn on its own)
};

// The English of the printed labels of the sheet's form ("Изм.", "Лист", "Разраб." ...): a function from a
// label as written (UTF-8) to its English. A document made in English (control::DocumentLanguage) is drawn
// with them, any other as written; without a function every form is drawn as written.
TVHOST_EXPORT void SetFormLabels(std::function<std::string(const std::string&)> english);

// Everything of a document in drawing order.
TVHOST_EXPORT std::vector<Item> Build(const Document& doc, const Options& options);
// The pieces of one object (and of what it holds), in sheet coordinates.
TVHOST_EXPORT void EmitObject(const Document& doc, Ref ref, std::vector<Item>& out, Ref owner,
                              const Phantom* phantom = nullptr);
// Frame, title block and its texts (sheet coordinates).
TVHOST_EXPORT void EmitSheet(const Document& doc, std::vector<Item>& out);
// Sheet extent: the sheet for drawings, the content box for parts.
TVHOST_EXPORT Box Extent(const Document& doc);
// The top-level object nearest to a sheet point within `tolerance` mm, or 0.
TVHOST_EXPORT Ref HitTest(const std::vector<Item>& items, Point p, double tolerance);

// What an angular dimension measures, in sheet degrees: counter-clockwise from `start` through `sweep`;
// `fromFirst` when the sweep starts at the first point. Sense -1 takes the smaller angle, 0 goes
// counter-clockwise from point 1 to point 2, 1 clockwise.
struct AngularSpan {
  double start = 0, sweep = 0;
  bool fromFirst = true;
};
TVHOST_EXPORT AngularSpan MeasuredSpan(Point centre, Point p1, Point p2, std::int32_t sense);

// The boundary of a hatch as closed loops, in view coordinates. Circles are loops of their own; the other
// curves are chained by their end points (in any order and direction, within a tolerance), each loop's
// edges head to tail, a gap left open closed by a straight edge. Loops at an even depth of nesting run
// counter-clockwise, the ones inside them clockwise: the fill is the even-odd rule's.
struct HatchLoop {
  std::vector<Curve> edges;  // an arc edge runs from a1 to a2 in its direction
  int depth = 0;             // how many other loops enclose it
};
TVHOST_EXPORT std::vector<HatchLoop> HatchLoops(const std::vector<Curve>& boundary);
// A loop as a polygon (arcs as chords of at most 5 degrees), in view coordinates.
TVHOST_EXPORT std::vector<Point> LoopPolygon(const HatchLoop& loop);

// Title block geometry (GOST 2.104 form 1): the cell rectangles in sheet mm, by cell number.
TVHOST_EXPORT bool StampCell(const Document& doc, std::int32_t cell, Box& box);

}  // namespace tvhost::scene
