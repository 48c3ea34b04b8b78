// DXF writer of our own (group codes after the DXF R2000 reference): header, tables, blocks, entities and
// the objects section with the root dictionary, every record with its handle and owner.
#include "dxf_writer.h"

#include "document_file.h"
#include "geometry.h"
#include "scene.h"
#include "text_codec.h"
#include "text_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <new>
#include <stdexcept>

namespace tvhost::dxf {

namespace {

using scene::Item;

class Out {
 public:
  std::string s;
  void Tag(int code, const std::string& value) {
    s += std::to_string(code);
    s += '\n';
    s += value;
    s += '\n';
  }
  void Tag(int code, int value) { Tag(code, std::to_string(value)); }
  void Real(int code, double v) {
    char buf[48];
    if (!std::isfinite(v)) v = 0;
    // Group values carry a point whatever the process locale (to_chars, unlike printf, ignores it).
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
    Tag(code, ec == std::errc() ? std::string(buf, end) : std::string("0"));
  }
  // A point in the plane (hatch edges, viewport and limits carry no Z).
  void PlanePoint(int code, double x, double y) {
    Real(code, x);
    Real(code + 10, y);
  }
  void Point(int code, double x, double y) {
    PlanePoint(code, x, y);
    Real(code + 20, 0.0);
  }
};

std::string Hex(unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", v);
  return buf;
}

// Non-ASCII characters as \U+XXXX, the DXF notation that readers of every version decode.
std::string DxfText(const std::string& utf8) {
  std::string out;
  for (char32_t c : Utf8ToU32(utf8)) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else if (c >= 0x10000 || c < 32) {
      out += '?';
    } else {
      char buf[12];
      std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

// The one text style of every text and dimension. LibreCAD takes the style's name for the name of one of
// its own fonts, so the style is named after its single-stroke font of the drawing standard's narrow type A
// letters, which has the Cyrillic letters and the signs of our dimensions; it is narrow itself and drawn at
// its own width (LibreCAD applies no width factor to an MTEXT), so that TEXT and MTEXT come out alike, a
// little narrower than the host lays them out. Other readers take the TrueType font the record names, the
// one the host draws with.
constexpr const char* kTextStyle = "lc_opengost-ar";
constexpr const char* kTextFont = "DejaVuSans.ttf";

const char* LayerOf(std::int32_t style) {
  switch (style) {
    case kStyleMain: return "MAIN";
    case kStyleAxial: return "AXIAL";
    case kStyleHidden: return "HIDDEN";
    default: return "THIN";
  }
}

struct BlockDef {
  std::string name;
  unsigned recordHandle = 0;
  bool anonymous = false;
  std::string body;  // entities, owned by recordHandle
};

double Distance(tvhost::Point a, tvhost::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

constexpr double kHalfTurnShortfall = 0.01;  // degrees

class Writer {
 public:
  Writer(const Document& doc, Version version) : doc_(doc), version_(version) {}

  std::string Run() {
    modelRecord_ = Next();
    paperRecord_ = Next();
    layoutDictionary_ = Next();
    modelLayout_ = Next();
    paperLayout_ = Next();
    // Entities first, so the blocks they need are known before the tables are written.
    Out entities;
    std::vector<Item> sheet;
    scene::EmitSheet(doc_, sheet);
    EmitItems(entities, sheet, modelRecord_, "FRAME");
    EmitContainer(entities, doc_.members(), modelRecord_);
    // Blocks of groups and macros, breadth first from a queue: nesting of any depth without recursion.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      Out body;
      EmitContainer(body, pending_[i].members, blocks_[pending_[i].block].recordHandle);
      blocks_[pending_[i].block].body = std::move(body.s);
    }

    Out o;
    Header(o);
    o.Tag(0, "SECTION");
    o.Tag(2, "CLASSES");
    o.Tag(0, "CLASS");
    o.Tag(1, "LAYOUT");
    o.Tag(2, "AcDbLayout");
    o.Tag(3, "ObjectDBX Classes");
    o.Tag(90, 0);
    if (version_ == Version::R2007) o.Tag(91, 2);
    o.Tag(280, 0);
    o.Tag(281, 0);
    o.Tag(0, "ENDSEC");
    Tables(o);
    Blocks(o);
    o.Tag(0, "SECTION");
    o.Tag(2, "ENTITIES");
    o.s += entities.s;
    o.Tag(0, "ENDSEC");
    Objects(o);
    o.Tag(0, "EOF");
    // The handle seed is only known now; it was written as a placeholder.
    std::string seed = Hex(next_ + 1);
    std::size_t at = o.s.find("$HANDSEED\n5\n");
    if (at != std::string::npos) {
      std::size_t pos = at + 12;
      std::size_t end = o.s.find('\n', pos);
      o.s.replace(pos, end - pos, seed);
    }
    return o.s;
  }

 private:
  unsigned Next() { return next_++; }

  // R2007 files are UTF-8 throughout; R2000 ones carry what is not ASCII as \U+XXXX.
  std::string Text(const std::string& utf8) const {
    if (version_ == Version::R2000) return DxfText(utf8);
    std::string out;
    for (char32_t c : Utf8ToU32(utf8)) out += c < 32 ? std::string("?") : U32ToUtf8(std::u32string(1, c));
    return out;
  }

  void EntityHead(Out& o, const char* type, unsigned owner, const std::string& layer) {
    o.Tag(0, type);
    o.Tag(5, Hex(Next()));
    o.Tag(330, Hex(owner));
    o.Tag(100, "AcDbEntity");
    o.Tag(8, layer);
  }

  void EmitItem(Out& o, const Item& it, unsigned owner, const std::string& layerOverride = {}) {
    bool text = it.kind == Item::Kind::Text;
    std::string layer = !layerOverride.empty() ? layerOverride : (text ? "TEXT" : LayerOf(it.style));
    switch (it.kind) {
      case Item::Kind::Line:
        EntityHead(o, "LINE", owner, layer);
        o.Tag(100, "AcDbLine");
        o.Point(10, it.a.x, it.a.y);
        o.Point(11, it.b.x, it.b.y);
        break;
      case Item::Kind::Circle:
        EntityHead(o, "CIRCLE", owner, layer);
        o.Tag(100, "AcDbCircle");
        o.Point(10, it.c.x, it.c.y);
        o.Real(40, it.r);
        break;
      case Item::Kind::Arc:
        EntityHead(o, "ARC", owner, layer);
        o.Tag(100, "AcDbCircle");
        o.Point(10, it.c.x, it.c.y);
        o.Real(40, it.r);
        o.Tag(100, "AcDbArc");
        o.Real(50, std::fmod(it.start + 720.0, 360.0));
        o.Real(51, std::fmod(it.start + it.sweep + 720.0, 360.0));
        break;
      case Item::Kind::Fill: {
        if (it.polygon.size() < 3) break;
        EntityHead(o, "SOLID", owner, layer);
        o.Tag(100, "AcDbTrace");
        const auto& p = it.polygon;
        o.Point(10, p[0].x, p[0].y);
        o.Point(11, p[1].x, p[1].y);
        o.Point(12, p[2].x, p[2].y);
        const auto& last = p.size() > 3 ? p[3] : p[2];
        o.Point(13, last.x, last.y);
        break;
      }
      case Item::Kind::Text: {
        EntityHead(o, "TEXT", owner, layer);
        o.Tag(100, "AcDbText");
        o.Point(10, it.a.x, it.a.y);
        o.Real(40, it.height);
        if (it.angle != 0) o.Real(50, it.angle);
        o.Tag(7, kTextStyle);
        // The text is the last value of its subclass: a reader that takes the entity as done at its text
        // and looks for the next one line by line would otherwise take a value "0" for the next entity.
        o.Tag(1, Text(it.text));
        o.Tag(100, "AcDbText");
        break;
      }
    }
  }

  void EmitHatch(Out& o, const Object& obj, const HatchData& h, unsigned owner) {
    if (h.boundary.empty()) return;
    const ViewData* v = nullptr;
    if (const Object* vo = doc_.Find(obj.view)) v = std::get_if<ViewData>(&vo->data);
    double scale = v ? v->record.Scale : 1.0, turn = v ? v->record.Angle : 0.0;
    EntityHead(o, "HATCH", owner, "HATCH");
    o.Tag(100, "AcDbHatch");
    o.Point(10, 0, 0);
    o.Real(210, 0);
    o.Real(220, 0);
    o.Real(230, 1);
    // A standard pattern by name, with its definition: ANSI31 is lines at 45 degrees 3.175 units apart, so
    // the pattern angle and scale carry the hatch's own angle and step.
    double angle = std::fmod(std::fmod(h.angle, 360.0) + std::fmod(turn, 360.0), 360.0), step = h.step * scale;
    o.Tag(2, "ANSI31");
    o.Tag(70, 0);
    o.Tag(71, 0);
    // One boundary path per closed loop, its edges head to tail.
    std::vector<scene::HatchLoop> loops = scene::HatchLoops(h.boundary);
    o.Tag(91, static_cast<int>(loops.size()));
    for (const scene::HatchLoop& loop : loops) {
      o.Tag(92, loop.depth == 0 ? 1 : 0);  // the outermost loops are external
      o.Tag(93, static_cast<int>(loop.edges.size()));
      for (const Curve& c : loop.edges) {
        tvhost::Point cc = doc_.ToSheet(obj.view, {c.xc, c.yc});
        if (c.kind == Curve::Kind::Segment) {
          tvhost::Point a = doc_.ToSheet(obj.view, {c.x1, c.y1}), b = doc_.ToSheet(obj.view, {c.x2, c.y2});
          o.Tag(72, 1);
          o.PlanePoint(10, a.x, a.y);
          o.PlanePoint(11, b.x, b.y);
        } else if (c.kind == Curve::Kind::Circle) {
          o.Tag(72, 2);
          o.PlanePoint(10, cc.x, cc.y);
          o.Real(40, c.r * scale);
          o.Real(50, 0.0);
          o.Real(51, 360.0);
          o.Tag(73, 1);
        } else {
          // From a1 to a2 in the arc's direction; a clockwise edge keeps its ends in its own order and
          // stores them as complementary angles, as the format wants.
          double a1 = std::fmod(std::fmod(c.a1 + turn, 360.0) + 360.0, 360.0);
          double sweep = 0, start = 0;
          c.CcwSweep(start, sweep);
          o.Tag(72, 2);
          o.PlanePoint(10, cc.x, cc.y);
          o.Real(40, c.r * scale);
          if (c.direction > 0) {
            o.Real(50, a1);
            o.Real(51, a1 + sweep);
          } else {
            double s1 = 360.0 - a1;
            o.Real(50, s1);
            o.Real(51, s1 + sweep);
          }
          o.Tag(73, c.direction > 0 ? 1 : 0);
        }
      }
      o.Tag(97, 0);
    }
    o.Tag(75, 0);  // odd parity: the even-odd rule of the canvas, SVG and PDF
    o.Tag(76, 1);  // predefined pattern
    o.Real(52, angle - 45.0);
    o.Real(41, step / 3.175);
    o.Tag(77, 0);
    o.Tag(78, 1);
    o.Real(53, angle);
    tvhost::Point base = doc_.ToSheet(obj.view, {h.x0, h.y0});
    o.Real(43, base.x);
    o.Real(44, base.y);
    o.Real(45, -std::sin(geometry::Rad(angle)) * step);
    o.Real(46, std::cos(geometry::Rad(angle)) * step);
    o.Tag(79, 0);
    o.Tag(98, 0);
  }

  // One MTEXT per line of a paragraph, with its indices and stacked deviations as inline formatting, so
  // that a reader lays the line out with its own font.
  void EmitParagraph(Out& o, const Object& obj, const ParagraphData& p, unsigned owner) {
    double turn = 0;
    if (const Object* vo = doc_.Find(obj.view))
      if (const auto* v = std::get_if<ViewData>(&vo->data)) turn = v->record.Angle;
    const double angle = std::fmod(std::fmod(p.record.Angle, 360.0) + std::fmod(turn, 360.0), 360.0);
    const double cs = std::cos(geometry::Rad(angle)), sn = std::sin(geometry::Rad(angle));
    const tvhost::Point origin = doc_.ToSheet(obj.view, {p.record.X, p.record.Y});
    const std::vector<text::RunLine> lines = text::SplitLines(p.runs, p.record.Height);
    // A paragraph with indices or stacked deviations goes as one TEXT per piece, placed as the host lays it
    // out: readers that cannot stack (FreeCAD) would show an MTEXT's formatting codes as they stand.
    const auto laidOut = [](const text::RunLine& l) {
      return std::any_of(l.parts.begin(), l.parts.end(), [&](const text::RunLine::Part& part) {
        return part.position != 0 || std::fabs(part.height - l.height) > 1e-9;
      });
    };
    if (std::any_of(lines.begin(), lines.end(), laidOut)) {
      for (const text::Piece& piece : text::LayoutRuns(p.runs, p.record.Height).pieces) {
        Item it;
        it.kind = Item::Kind::Text;
        it.a = {origin.x + cs * piece.x - sn * piece.y, origin.y + sn * piece.x + cs * piece.y};
        it.height = piece.height;
        it.angle = angle;
        it.text = piece.text;
        EmitItem(o, it, owner, "TEXT");
      }
      return;
    }
    for (const text::RunLine& line : lines) {
      // A line of one plain run with a brace or a backslash goes as a TEXT: readers disagree on how such
      // signs are escaped inside an MTEXT (LibreCAD shows the escapes), a TEXT shows them as they are.
      if (const std::string plain = PlainLine(line); plain.find_first_of("{}\\") != std::string::npos) {
        Item it;
        it.kind = Item::Kind::Text;
        it.a = {origin.x - sn * line.baseline, origin.y + cs * line.baseline};
        it.height = line.height;
        it.angle = angle;
        it.text = plain;
        EmitItem(o, it, owner, "TEXT");
        continue;
      }
      // Attached at its top left: the line's baseline lies one height below.
      const double up = line.baseline + line.height;
      WriteMText(o, owner, "TEXT", {origin.x - sn * up, origin.y + cs * up}, line.height, angle,
                 MTextContent(line));
    }
  }

  // One MTEXT attached at its top left corner `at`, running at `angle`.
  void WriteMText(Out& o, unsigned owner, const std::string& layer, tvhost::Point at, double height, double angle,
                  const std::string& content) {
    if (content.empty()) return;
    EntityHead(o, "MTEXT", owner, layer);
    o.Tag(100, "AcDbMText");
    o.Point(10, at.x, at.y);
    o.Real(40, height);
    o.Tag(71, 1);
    o.Tag(72, 1);
    o.Tag(7, kTextStyle);
    o.Point(11, std::cos(geometry::Rad(angle)), std::sin(geometry::Rad(angle)));
    // The contents come last (see the TEXT entity); long ones go in chunks of 250 bytes, never inside a
    // UTF-8 sequence.
    std::size_t from = 0;
    while (content.size() - from > 250) {
      std::size_t n = 250;
      while (n > 1 && (static_cast<unsigned char>(content[from + n]) & 0xC0) == 0x80) --n;
      o.Tag(3, content.substr(from, n));
      from += n;
    }
    o.Tag(1, content.substr(from));
  }

  // The items of a title block, requirements area or dimension picture in their order; a text line laid out
  // in several pieces (an index, stacked deviations) goes as one MTEXT, so that a reader's own font cannot
  // make the pieces collide.
  void EmitItems(Out& o, const std::vector<Item>& items, unsigned owner, const std::string& layerOverride) {
    for (std::size_t i = 0; i < items.size();) {
      std::size_t j = i + 1;
      if (items[i].kind == Item::Kind::Text && items[i].line != 0)
        while (j < items.size() && items[j].kind == Item::Kind::Text && items[j].line == items[i].line) ++j;
      if (j - i > 1)
        EmitTextLine(o, items, i, j, owner, layerOverride.empty() ? "TEXT" : layerOverride);
      else
        EmitItem(o, items[i], owner, layerOverride);
      i = j;
    }
  }

  // Pieces [from, to) of one line: the tallest stands on the baseline, the ones above or below it are raised
  // or lowered runs.
  void EmitTextLine(Out& o, const std::vector<Item>& items, std::size_t from, std::size_t to, unsigned owner,
                    const std::string& layer) {
    const Item* base = &items[from];
    for (std::size_t k = from; k < to; ++k)
      if (items[k].height > base->height + 1e-9) base = &items[k];
    const double cs = std::cos(geometry::Rad(base->angle)), sn = std::sin(geometry::Rad(base->angle));
    text::RunLine line;
    line.height = base->height;
    for (std::size_t k = from; k < to; ++k) {
      const Item& it = items[k];
      const double up = -(it.a.x - base->a.x) * sn + (it.a.y - base->a.y) * cs;
      const int position = up > 1e-6 ? kTextRaised : up < -1e-6 ? kTextLowered : 0;
      line.parts.push_back({position, position ? it.height / text::kSmallRatio : it.height, it.text});
    }
    const Item& first = items[from];
    const double along = (first.a.x - base->a.x) * cs + (first.a.y - base->a.y) * sn;
    const tvhost::Point start{base->a.x + cs * along, base->a.y + sn * along};
    WriteMText(o, owner, layer, {start.x - sn * line.height, start.y + cs * line.height}, line.height,
               base->angle, MTextContent(line));
  }

  // The text of a line whose runs all stand on the baseline at the line's height; empty otherwise.
  static std::string PlainLine(const text::RunLine& line) {
    std::string s;
    for (const auto& part : line.parts) {
      if (part.position != 0 || std::fabs(part.height - line.height) > 1e-9) return {};
      s += part.text;
    }
    return s;
  }

  // The inline form of one line: "{\H0.6x;\S+0.188^ -1.0;}" stacks a raised run over the lowered one after
  // it, a raised or lowered run alone is a superscript or subscript, a run of another height gets \H. A
  // caret is followed by a space, since a caret before any other sign stands for a control character.
  std::string MTextContent(const text::RunLine& line) const {
    auto escape = [](const std::string& t, bool stacked) {
      std::string out;
      for (char c : t) {
        if (c == '\\' || c == '{' || c == '}' || (stacked && (c == '^' || c == '/' || c == '#' || c == ';')))
          out += '\\';
        out += c;
      }
      return out;
    };
    std::string s;
    const auto& parts = line.parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const auto& part = parts[i];
      std::string body;
      if (part.position == kTextRaised) {
        std::string lower;
        if (i + 1 < parts.size() && parts[i + 1].position == kTextLowered) lower = escape(parts[++i].text, true);
        body = "\\S" + escape(part.text, true) + "^ " + lower + ";";
      } else if (part.position == kTextLowered) {
        body = "\\S^ " + escape(part.text, true) + ";";
      } else {
        body = escape(part.text, false);
      }
      // Every run drawn at another height gets its own, a stack too (raised and lowered runs are drawn
      // smaller): a reader that sizes a stack by the height around it would otherwise draw the deviations
      // as tall as the value.
      const double drawn = part.position ? part.height * text::kSmallRatio : part.height;
      if (std::fabs(drawn - line.height) > 1e-9) {
        char factor[32];
        auto [end, ec] = std::to_chars(factor, factor + sizeof factor, drawn / line.height,
                                       std::chars_format::general, 6);
        (void)ec;
        body = "{\\H" + std::string(factor, end) + "x;" + body + "}";
      }
      s += body;
    }
    return Text(s);
  }

  unsigned NewBlock(const std::string& name, bool anonymous) {
    BlockDef b;
    b.name = name;
    b.recordHandle = Next();
    b.anonymous = anonymous;
    blocks_.push_back(std::move(b));
    return blocks_.back().recordHandle;
  }

  void EmitDimension(Out& o, const Object& obj, unsigned owner) {
    // The picture of the dimension goes into its own anonymous block, which the entity references.
    std::string blockName = "*D" + std::to_string(++dimensions_);
    unsigned record = NewBlock(blockName, true);
    std::vector<Item> items;
    scene::EmitObject(doc_, obj.ref, items, obj.ref);
    Out body;
    EmitItems(body, items, record, "DIMENSIONS");
    blocks_.back().body = body.s;
    // The middle of the text as drawn: a reader that draws the dimension itself puts its text there, above
    // the line rather than across it.
    Box textBox;
    for (const Item& it : items) {
      if (it.kind != Item::Kind::Text) continue;
      const double cs = std::cos(geometry::Rad(it.angle)), sn = std::sin(geometry::Rad(it.angle));
      for (double u : {0.0, it.width})
        for (double v : {0.0, it.height}) textBox.Add(it.a.x + u * cs - v * sn, it.a.y + u * sn + v * cs);
    }
    const bool drawnText = textBox.valid;
    const tvhost::Point textMiddle{(textBox.x1 + textBox.x2) / 2, (textBox.y1 + textBox.y2) / 2};

    EntityHead(o, "DIMENSION", owner, "DIMENSIONS");
    o.Tag(100, "AcDbDimension");
    o.Tag(2, blockName);
    if (const auto* d = std::get_if<LinearDimensionData>(&obj.data)) {
      const auto& r = d->record;
      tvhost::Point p1 = doc_.ToSheet(obj.view, {r.X1, r.Y1}), p2 = doc_.ToSheet(obj.view, {r.X2, r.Y2});
      tvhost::Point def = r.Orientation == 0 ? doc_.ToSheet(obj.view, {r.X2, r.Y1 + r.Dy})
                                             : doc_.ToSheet(obj.view, {r.X1 + r.Dx, r.Y2});
      tvhost::Point mid = r.Orientation == 0 ? doc_.ToSheet(obj.view, {(r.X1 + r.X2) / 2, r.Y1 + r.Dy})
                                             : doc_.ToSheet(obj.view, {r.X1 + r.Dx, (r.Y1 + r.Y2) / 2});
      double measured = r.Orientation == 0 ? std::fabs(r.X2 - r.X1) : std::fabs(r.Y2 - r.Y1);
      text::DimensionText t = text::InterpretDimension(r.TextKind, r.TextFlags, d->items, measured, false);
      if (drawnText) mid = textMiddle;
      o.Point(10, def.x, def.y);
      o.Point(11, mid.x, mid.y);
      o.Tag(70, 32);
      o.Tag(1, Text(t.Plain()));
      o.Tag(3, "Standard");
      o.Tag(100, "AcDbAlignedDimension");
      o.Point(13, p1.x, p1.y);
      o.Point(14, p2.x, p2.y);
      double viewTurn = 0;
      if (const Object* vo = doc_.Find(obj.view))
        if (const auto* v = std::get_if<ViewData>(&vo->data)) viewTurn = v->record.Angle;
      o.Real(50, (r.Orientation == 0 ? 0.0 : 90.0) + viewTurn);
      o.Tag(100, "AcDbRotatedDimension");
      // The points are sheet millimetres; the linear factor of the dimension's own style override makes a
      // reader that measures again show the view's length, the one the text gives.
      const double viewScale = doc_.ViewScale(obj.view);
      if (viewScale > 0 && std::fabs(viewScale - 1.0) > 1e-12) {
        o.Tag(1001, "ACAD");
        o.Tag(1000, "DSTYLE");
        o.Tag(1002, "{");
        o.Tag(1070, 144);
        o.Real(1040, 1.0 / viewScale);
        o.Tag(1002, "}");
      }
    } else if (const auto* a = std::get_if<AngularDimensionData>(&obj.data)) {
      const auto& r = a->record;
      tvhost::Point c = doc_.ToSheet(obj.view, {r.Xc, r.Yc});
      tvhost::Point p1 = doc_.ToSheet(obj.view, {r.X1, r.Y1}), p2 = doc_.ToSheet(obj.view, {r.X2, r.Y2});
      const scene::AngularSpan span = scene::MeasuredSpan(c, p1, p2, r.Sense);
      const double start = span.start, sweep = span.sweep;
      double rad = std::fabs(r.Radius) * doc_.ViewScale(obj.view);
      text::DimensionText t = text::InterpretDimension(r.TextKind, r.TextFlags, a->items, sweep, true);
      // Two lines through the centre, the first along the start of the measured sweep; the arc point picks
      // the angle between them that is measured. Readers draw this kind, not all of them the three-point one.
      tvhost::Point q1 = span.fromFirst ? p1 : p2, q2 = span.fromFirst ? p2 : p1;
      auto ray = [&](double deg, double length) {
        const double turn = geometry::Rad(deg);
        return tvhost::Point{c.x + length * std::cos(turn), c.y + length * std::sin(turn)};
      };
      // A point given on the centre still needs a direction: the ray of the sweep's end stands for it.
      if (Distance(c, q1) < 1e-9) q1 = ray(start, rad);
      if (Distance(c, q2) < 1e-9) q2 = ray(start + sweep, rad);
      // Two collinear lines meet nowhere for a reader that finds the centre as their meeting point
      // (LibreCAD drops such a dimension): a half turn is written a hundredth of a degree short. The text
      // is the dimension's own, so no reader shows the difference.
      if (std::fabs(sweep - 180.0) < 1e-6) q2 = ray(start + sweep - kHalfTurnShortfall, Distance(c, q2));
      o.Point(10, q2.x, q2.y);
      tvhost::Point text = drawnText ? textMiddle : ray(start + sweep / 2, rad + 3);
      o.Point(11, text.x, text.y);
      o.Tag(70, 32 + 2);
      o.Tag(1, Text(t.Plain()));
      o.Tag(3, "Standard");
      o.Tag(100, "AcDb2LineAngularDimension");
      o.Point(13, c.x, c.y);
      o.Point(14, q1.x, q1.y);
      o.Point(15, c.x, c.y);
      tvhost::Point arc = ray(start + sweep / 2, rad);
      o.Point(16, arc.x, arc.y);
    }
  }

  // The objects of one block or of the model space; hatches come after every other entity, since some
  // readers lose what follows a hatch.
  void EmitContainer(Out& o, const std::vector<Ref>& members, unsigned owner) {
    Out hatches;
    for (Ref m : members) EmitObject(o, hatches, m, owner);
    o.s += hatches.s;
  }

  void EmitObject(Out& o, Out& hatches, Ref ref, unsigned owner) {
    const Object* obj = doc_.Find(ref);
    if (!obj || obj->type == kObjectView || obj->type == kObjectSpecification) return;
    if (const auto* g = std::get_if<GroupData>(&obj->data); g && g->temporary) return;
    switch (obj->type) {
      case kObjectHatch: EmitHatch(hatches, *obj, std::get<HatchData>(obj->data), owner); return;
      case kObjectLinearDimension:
      case kObjectAngularDimension: EmitDimension(o, *obj, owner); return;
      case kObjectGroup:
      case kObjectMacro: {
        bool macro = obj->type == kObjectMacro;
        std::string name = (macro ? "MACRO_" : "GROUP_") + std::to_string(ref);
        NewBlock(name, false);
        const auto& members = macro ? std::get<MacroData>(obj->data).members : std::get<GroupData>(obj->data).members;
        pending_.push_back({blocks_.size() - 1, members});
        EntityHead(o, "INSERT", owner, "0");
        o.Tag(100, "AcDbBlockReference");
        o.Tag(2, name);
        o.Point(10, 0, 0);
        return;
      }
      case kObjectParagraph: EmitParagraph(o, *obj, std::get<ParagraphData>(obj->data), owner); return;
      default: {
        std::vector<Item> items;
        scene::EmitObject(doc_, ref, items, ref);
        EmitItems(o, items, owner, obj->type == kObjectTechnicalDemand ? "TEXT" : "");
        return;
      }
    }
  }

  void Header(Out& o) {
    Box e = scene::Extent(doc_);
    o.Tag(0, "SECTION");
    o.Tag(2, "HEADER");
    o.Tag(9, "$ACADVER");
    o.Tag(1, version_ == Version::R2007 ? "AC1021" : "AC1015");
    o.Tag(9, "$DWGCODEPAGE");
    o.Tag(3, "ANSI_1251");
    o.Tag(9, "$HANDSEED");
    o.Tag(5, "FFFFFFFF");
    o.Tag(9, "$INSUNITS");
    o.Tag(70, 4);
    o.Tag(9, "$MEASUREMENT");
    o.Tag(70, 1);
    o.Tag(9, "$LUNITS");
    o.Tag(70, 2);
    o.Tag(9, "$EXTMIN");
    o.Point(10, e.x1, e.y1);
    o.Tag(9, "$EXTMAX");
    o.Point(10, e.x2, e.y2);
    // The limits are the sheet: a reader that prints the drawing's limits prints the whole sheet on its paper.
    const Box paper = Paper();
    o.Tag(9, "$LIMMIN");
    o.PlanePoint(10, paper.x1, paper.y1);
    o.Tag(9, "$LIMMAX");
    o.PlanePoint(10, paper.x2, paper.y2);
    // The paper of the layout, its origin and scale: LibreCAD prints on this paper, the sheet at 1:1 at its
    // corner, instead of on A4 portrait.
    o.Tag(9, "$PINSBASE");
    o.Point(10, paper.x1, paper.y1);
    o.Tag(9, "$PLIMMIN");
    o.PlanePoint(10, paper.x1, paper.y1);
    o.Tag(9, "$PLIMMAX");
    o.PlanePoint(10, paper.x2, paper.y2);
    o.Tag(9, "$PSVPSCALE");
    o.Real(40, 1.0);
    o.Tag(9, "$LTSCALE");
    o.Real(40, 1.0);
    o.Tag(9, "$DIMSTYLE");
    o.Tag(2, "Standard");
    // The settings of the dimension style once more as the drawing's own: readers that draw dimensions
    // themselves take them from here, the text above its line as the drawing standard has it.
    o.Tag(9, "$DIMTXSTY");
    o.Tag(7, kTextStyle);
    o.Tag(9, "$DIMTXT");
    o.Real(40, 3.5);
    o.Tag(9, "$DIMASZ");
    o.Real(40, 2.5);
    o.Tag(9, "$DIMEXO");
    o.Real(40, 0.0);
    o.Tag(9, "$DIMEXE");
    o.Real(40, 2.0);
    o.Tag(9, "$DIMGAP");
    o.Real(40, 1.0);
    o.Tag(9, "$DIMTAD");
    o.Tag(70, 1);
    o.Tag(0, "ENDSEC");
  }

  unsigned TableHead(Out& o, const char* name, int count) {
    unsigned h = Next();
    o.Tag(0, "TABLE");
    o.Tag(2, name);
    o.Tag(5, Hex(h));
    o.Tag(330, "0");
    o.Tag(100, "AcDbSymbolTable");
    o.Tag(70, count);
    return h;
  }

  void RecordHead(Out& o, const char* type, unsigned table, const char* subclass, unsigned handle = 0) {
    o.Tag(0, type);
    o.Tag(5, Hex(handle ? handle : Next()));
    o.Tag(330, Hex(table));
    o.Tag(100, "AcDbSymbolTableRecord");
    o.Tag(100, subclass);
  }

  void Linetype(Out& o, unsigned table, const char* name, const char* description,
                const std::vector<double>& dashes) {
    RecordHead(o, "LTYPE", table, "AcDbLinetypeTableRecord");
    o.Tag(2, name);
    o.Tag(70, 0);
    o.Tag(3, description);
    o.Tag(72, 65);
    o.Tag(73, static_cast<int>(dashes.size()));
    double total = 0;
    for (double d : dashes) total += std::fabs(d);
    o.Real(40, total);
    for (double d : dashes) {
      o.Real(49, d);
      o.Tag(74, 0);
    }
  }

  void Tables(Out& o) {
    o.Tag(0, "SECTION");
    o.Tag(2, "TABLES");

    unsigned t = TableHead(o, "VPORT", 1);
    Box e = scene::Extent(doc_);
    RecordHead(o, "VPORT", t, "AcDbViewportTableRecord");
    o.Tag(2, "*Active");
    o.Tag(70, 0);
    o.PlanePoint(10, 0, 0);
    o.PlanePoint(11, 1, 1);
    o.PlanePoint(12, (e.x1 + e.x2) / 2, (e.y1 + e.y2) / 2);
    o.Real(40, (e.y2 - e.y1) * 1.1);
    o.Real(41, (e.y2 - e.y1) > 0 ? (e.x2 - e.x1) / (e.y2 - e.y1) : 1.0);
    o.Tag(0, "ENDTAB");

    t = TableHead(o, "LTYPE", 5);
    Linetype(o, t, "ByBlock", "", {});
    Linetype(o, t, "ByLayer", "", {});
    Linetype(o, t, "Continuous", "Solid line", {});
    // GOST 2.303: dash-dot 12/3/1/3 and dashed 4/1.5 mm.
    Linetype(o, t, "CENTER", "Axial ____ . ____ . ____", {12, -3, 0, -3});
    Linetype(o, t, "HIDDEN", "Hidden __ __ __", {4, -1.5});
    o.Tag(0, "ENDTAB");

    struct Layer {
      const char* name;
      int colour;
      const char* linetype;
      int weight;
    };
    static const Layer kLayers[] = {{"0", 7, "Continuous", -3},        {"MAIN", 7, "Continuous", 50},
                                    {"THIN", 7, "Continuous", 25},     {"AXIAL", 1, "CENTER", 25},
                                    {"HIDDEN", 8, "HIDDEN", 25},       {"DIMENSIONS", 3, "Continuous", 25},
                                    {"TEXT", 7, "Continuous", 25},     {"HATCH", 8, "Continuous", 18},
                                    {"FRAME", 7, "Continuous", 50}};
    t = TableHead(o, "LAYER", static_cast<int>(std::size(kLayers)));
    for (const Layer& l : kLayers) {
      RecordHead(o, "LAYER", t, "AcDbLayerTableRecord");
      o.Tag(2, l.name);
      o.Tag(70, 0);
      o.Tag(62, l.colour);
      o.Tag(6, l.linetype);
      o.Tag(370, l.weight);
    }
    o.Tag(0, "ENDTAB");

    t = TableHead(o, "STYLE", 1);
    const unsigned textStyle = Next();
    RecordHead(o, "STYLE", t, "AcDbTextStyleTableRecord", textStyle);
    o.Tag(2, kTextStyle);
    o.Tag(70, 0);
    o.Real(40, 0);
    o.Real(41, 1.0);
    o.Real(50, 0);
    o.Tag(71, 0);
    o.Real(42, 3.5);
    o.Tag(3, kTextFont);
    o.Tag(4, "");
    o.Tag(0, "ENDTAB");

    t = TableHead(o, "VIEW", 0);
    o.Tag(0, "ENDTAB");
    t = TableHead(o, "UCS", 0);
    o.Tag(0, "ENDTAB");

    t = TableHead(o, "APPID", 1);
    RecordHead(o, "APPID", t, "AcDbRegAppTableRecord");
    o.Tag(2, "ACAD");
    o.Tag(70, 0);
    o.Tag(0, "ENDTAB");

    t = TableHead(o, "DIMSTYLE", 1);
    o.Tag(100, "AcDbDimStyleTable");
    o.Tag(0, "DIMSTYLE");
    o.Tag(105, Hex(Next()));
    o.Tag(330, Hex(t));
    o.Tag(100, "AcDbSymbolTableRecord");
    o.Tag(100, "AcDbDimStyleTableRecord");
    o.Tag(2, "Standard");
    o.Tag(70, 0);
    o.Real(41, 2.5);   // arrow size
    o.Real(42, 0.0);   // extension line offset
    o.Real(44, 2.0);   // extension beyond the dimension line
    o.Real(140, 3.5);  // text height
    o.Real(147, 1.0);  // gap
    o.Tag(77, 1);      // text above the dimension line
    o.Tag(340, Hex(textStyle));  // a reader that draws the dimension itself writes its text in our font
    o.Tag(0, "ENDTAB");

    t = TableHead(o, "BLOCK_RECORD", static_cast<int>(2 + blocks_.size()));
    blockTable_ = t;
    RecordHead(o, "BLOCK_RECORD", t, "AcDbBlockTableRecord", modelRecord_);
    o.Tag(2, "*Model_Space");
    o.Tag(340, Hex(modelLayout_));
    RecordHead(o, "BLOCK_RECORD", t, "AcDbBlockTableRecord", paperRecord_);
    o.Tag(2, "*Paper_Space");
    o.Tag(340, Hex(paperLayout_));
    for (const BlockDef& b : blocks_) {
      RecordHead(o, "BLOCK_RECORD", t, "AcDbBlockTableRecord", b.recordHandle);
      o.Tag(2, b.name);
    }
    o.Tag(0, "ENDTAB");
    o.Tag(0, "ENDSEC");
  }

  void Block(Out& o, const std::string& name, unsigned record, bool anonymous, const std::string& body) {
    o.Tag(0, "BLOCK");
    o.Tag(5, Hex(Next()));
    o.Tag(330, Hex(record));
    o.Tag(100, "AcDbEntity");
    o.Tag(8, "0");
    o.Tag(100, "AcDbBlockBegin");
    o.Tag(2, name);
    o.Tag(70, anonymous ? 1 : 0);
    o.Point(10, 0, 0);
    o.Tag(3, name);
    o.Tag(1, "");
    o.s += body;
    o.Tag(0, "ENDBLK");
    o.Tag(5, Hex(Next()));
    o.Tag(330, Hex(record));
    o.Tag(100, "AcDbEntity");
    o.Tag(8, "0");
    o.Tag(100, "AcDbBlockEnd");
  }

  void Blocks(Out& o) {
    o.Tag(0, "SECTION");
    o.Tag(2, "BLOCKS");
    Block(o, "*Model_Space", modelRecord_, false, "");
    Block(o, "*Paper_Space", paperRecord_, false, "");
    // A block is made after the block that inserts it; written the other way round, every block is defined
    // before its first reference, which readers that insert the geometry as they meet an INSERT need.
    for (auto b = blocks_.rbegin(); b != blocks_.rend(); ++b) Block(o, b->name, b->recordHandle, b->anonymous, b->body);
    o.Tag(0, "ENDSEC");
  }

  // A layout: the plot settings of the sheet, then the layout's limits and its block record.
  // The sheet in sheet millimetres; the drawing's extent when the document has no sheet size.
  Box Paper() const {
    double w = 0, h = 0;
    doc_.SheetSize(w, h);
    if (w > 0 && h > 0) {
      Box b;
      b.Add(0, 0);
      b.Add(w, h);
      return b;
    }
    return scene::Extent(doc_);
  }

  void Layout(Out& o, unsigned handle, const char* name, int tab, unsigned record) {
    Box e = Paper();
    o.Tag(0, "LAYOUT");
    o.Tag(5, Hex(handle));
    o.Tag(102, "{ACAD_REACTORS");
    o.Tag(330, Hex(layoutDictionary_));
    o.Tag(102, "}");
    o.Tag(330, Hex(layoutDictionary_));
    o.Tag(100, "AcDbPlotSettings");
    o.Tag(1, "");
    o.Tag(2, "none_device");
    o.Tag(4, "");
    o.Tag(6, "");
    for (int code : {40, 41, 42, 43}) o.Real(code, 0.0);
    o.Real(44, e.x2 - e.x1);
    o.Real(45, e.y2 - e.y1);
    for (int code : {46, 47, 48, 49, 140, 141}) o.Real(code, 0.0);
    o.Real(142, 1.0);
    o.Real(143, 1.0);
    o.Tag(70, tab == 0 ? 1024 : 0);
    o.Tag(72, 1);  // millimetres
    o.Tag(73, 0);
    o.Tag(74, 5);
    o.Tag(7, "");
    o.Tag(75, 16);
    o.Real(147, 1.0);
    o.Real(148, 0.0);
    o.Real(149, 0.0);
    o.Tag(100, "AcDbLayout");
    o.Tag(1, name);
    o.Tag(70, 1);
    o.Tag(71, tab);
    o.PlanePoint(10, e.x1, e.y1);
    o.PlanePoint(11, e.x2, e.y2);
    o.Point(12, 0, 0);
    o.Point(14, e.x1, e.y1);
    o.Point(15, e.x2, e.y2);
    o.Real(146, 0.0);
    o.Point(13, 0, 0);
    o.Point(16, 1, 0);
    o.Point(17, 0, 1);
    o.Tag(76, 1);
    o.Tag(330, Hex(record));
  }

  void Objects(Out& o) {
    unsigned root = Next(), groups = Next();
    o.Tag(0, "SECTION");
    o.Tag(2, "OBJECTS");
    o.Tag(0, "DICTIONARY");
    o.Tag(5, Hex(root));
    o.Tag(330, "0");
    o.Tag(100, "AcDbDictionary");
    o.Tag(281, 1);
    o.Tag(3, "ACAD_GROUP");
    o.Tag(350, Hex(groups));
    o.Tag(3, "ACAD_LAYOUT");
    o.Tag(350, Hex(layoutDictionary_));
    o.Tag(0, "DICTIONARY");
    o.Tag(5, Hex(groups));
    o.Tag(330, Hex(root));
    o.Tag(100, "AcDbDictionary");
    o.Tag(281, 1);
    o.Tag(0, "DICTIONARY");
    o.Tag(5, Hex(layoutDictionary_));
    o.Tag(330, Hex(root));
    o.Tag(100, "AcDbDictionary");
    o.Tag(281, 1);
    o.Tag(3, "Model");
    o.Tag(350, Hex(modelLayout_));
    o.Tag(3, "Layout1");
    o.Tag(350, Hex(paperLayout_));
    Layout(o, modelLayout_, "Model", 0, modelRecord_);
    Layout(o, paperLayout_, "Layout1", 1, paperRecord_);
    o.Tag(0, "ENDSEC");
  }

  const Document& doc_;
  Version version_;
  unsigned next_ = 0x20;
  unsigned modelRecord_ = 0, paperRecord_ = 0, blockTable_ = 0;
  unsigned layoutDictionary_ = 0, modelLayout_ = 0, paperLayout_ = 0;
  int dimensions_ = 0;
  std::vector<BlockDef> blocks_;
  struct PendingBlock {
    std::size_t block;
    std::vector<Ref> members;
  };
  std::vector<PendingBlock> pending_;
};

}  // namespace

std::string Write(const Document& doc, Version version) { return Writer(doc, version).Run(); }

bool Export(const Document& doc, const std::string& path, std::string& error, Version version) {
  try {
    std::string text = Write(doc, version);
    return file::WriteAtomically(path, text.data(), text.size(), error);
  } catch (const std::bad_alloc&) {
    error = "Не хватает памяти для DXF: " + path;
    return false;
  } catch (const std::exception&) {
    error = "Не удалось построить DXF: " + path;
    return false;
  }
}

}  // namespace tvhost::dxf
