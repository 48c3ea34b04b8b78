// DXF writer of our own (group codes after the DXF R2000 reference): header, tables, blocks, entities and
// the objects section with the root dictionary, every record with its handle and owner.
#include "dxf_writer.h"

#include "document_file.h"
#include "geometry.h"
#include "scene.h"
#include "text_codec.h"
#include "text_layout.h"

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
    std::snprintf(buf, sizeof buf, "%.10g", v);
    Tag(code, std::string(buf));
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

class Writer {
 public:
  explicit Writer(const Document& doc) : doc_(doc) {}

  std::string Run() {
    modelRecord_ = Next();
    paperRecord_ = Next();
    // Entities first, so the blocks they need are known before the tables are written.
    Out entities;
    std::vector<Item> sheet;
    scene::EmitSheet(doc_, sheet);
    for (const Item& it : sheet) EmitItem(entities, it, modelRecord_, "FRAME");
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
        o.Tag(1, DxfText(it.text));
        if (it.angle != 0) o.Real(50, it.angle);
        o.Real(41, 0.8);  // the narrow drawing font
        o.Tag(7, "Standard");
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
    o.Tag(2, "_USER");
    o.Tag(70, 0);
    o.Tag(71, 0);
    // Circles make their own loops; other curves are chained into one loop.
    std::vector<std::vector<const Curve*>> loops;
    std::vector<const Curve*> chain;
    for (const Curve& c : h.boundary) {
      if (c.kind == Curve::Kind::Circle) loops.push_back({&c});
      else chain.push_back(&c);
    }
    if (!chain.empty()) loops.push_back(chain);
    o.Tag(91, static_cast<int>(loops.size()));
    for (const auto& loop : loops) {
      o.Tag(92, 1);
      o.Tag(93, static_cast<int>(loop.size()));
      for (const Curve* c : loop) {
        tvhost::Point cc = doc_.ToSheet(obj.view, {c->xc, c->yc});
        if (c->kind == Curve::Kind::Segment) {
          tvhost::Point a = doc_.ToSheet(obj.view, {c->x1, c->y1}), b = doc_.ToSheet(obj.view, {c->x2, c->y2});
          o.Tag(72, 1);
          o.PlanePoint(10, a.x, a.y);
          o.PlanePoint(11, b.x, b.y);
        } else {
          double start = 0, sweep = 360;
          if (c->kind == Curve::Kind::Arc) c->CcwSweep(start, sweep);
          start += turn;
          o.Tag(72, 2);
          o.PlanePoint(10, cc.x, cc.y);
          o.Real(40, c->r * scale);
          o.Real(50, c->kind == Curve::Kind::Circle ? 0.0 : std::fmod(start + 720.0, 360.0));
          o.Real(51, c->kind == Curve::Kind::Circle ? 360.0 : std::fmod(start + 720.0, 360.0) + sweep);
          o.Tag(73, 1);
        }
      }
      o.Tag(97, 0);
    }
    o.Tag(75, 1);
    o.Tag(76, 0);
    double angle = h.angle + turn, step = h.step * scale;
    o.Real(52, angle);
    o.Real(41, step);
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
    for (const Item& it : items) EmitItem(body, it, record, "DIMENSIONS");
    blocks_.back().body = body.s;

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
      o.Point(10, def.x, def.y);
      o.Point(11, mid.x, mid.y);
      o.Tag(70, 32);
      o.Tag(1, DxfText(t.Plain()));
      o.Tag(3, "Standard");
      o.Tag(100, "AcDbAlignedDimension");
      o.Point(13, p1.x, p1.y);
      o.Point(14, p2.x, p2.y);
      double viewTurn = 0;
      if (const Object* vo = doc_.Find(obj.view))
        if (const auto* v = std::get_if<ViewData>(&vo->data)) viewTurn = v->record.Angle;
      o.Real(50, (r.Orientation == 0 ? 0.0 : 90.0) + viewTurn);
      o.Tag(100, "AcDbRotatedDimension");
    } else if (const auto* a = std::get_if<AngularDimensionData>(&obj.data)) {
      const auto& r = a->record;
      tvhost::Point c = doc_.ToSheet(obj.view, {r.Xc, r.Yc});
      tvhost::Point p1 = doc_.ToSheet(obj.view, {r.X1, r.Y1}), p2 = doc_.ToSheet(obj.view, {r.X2, r.Y2});
      const scene::AngularSpan span = scene::MeasuredSpan(c, p1, p2, r.Sense);
      const double start = span.start, sweep = span.sweep;
      double rad = std::fabs(r.Radius) * doc_.ViewScale(obj.view);
      double mid = geometry::Rad(start + sweep / 2);
      text::DimensionText t = text::InterpretDimension(r.TextKind, r.TextFlags, a->items, sweep, true);
      o.Point(10, c.x + rad * std::cos(mid), c.y + rad * std::sin(mid));
      o.Point(11, c.x + (rad + 3) * std::cos(mid), c.y + (rad + 3) * std::sin(mid));
      o.Tag(70, 32 + 5);
      o.Tag(1, DxfText(t.Plain()));
      o.Tag(3, "Standard");
      o.Tag(100, "AcDb3PointAngularDimension");
      // The first point starts the measured sweep.
      tvhost::Point q1 = span.fromFirst ? p1 : p2, q2 = span.fromFirst ? p2 : p1;
      o.Point(13, q1.x, q1.y);
      o.Point(14, q2.x, q2.y);
      o.Point(15, c.x, c.y);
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
      default: {
        std::vector<Item> items;
        scene::EmitObject(doc_, ref, items, ref);
        for (const Item& it : items) EmitItem(o, it, owner, obj->type == kObjectTechnicalDemand ? "TEXT" : "");
        return;
      }
    }
  }

  void Header(Out& o) {
    Box e = scene::Extent(doc_);
    o.Tag(0, "SECTION");
    o.Tag(2, "HEADER");
    o.Tag(9, "$ACADVER");
    o.Tag(1, "AC1015");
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
    o.Tag(9, "$LIMMIN");
    o.PlanePoint(10, e.x1, e.y1);
    o.Tag(9, "$LIMMAX");
    o.PlanePoint(10, e.x2, e.y2);
    o.Tag(9, "$LTSCALE");
    o.Real(40, 1.0);
    o.Tag(9, "$DIMSTYLE");
    o.Tag(2, "Standard");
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
    RecordHead(o, "STYLE", t, "AcDbTextStyleTableRecord");
    o.Tag(2, "Standard");
    o.Tag(70, 0);
    o.Real(40, 0);
    o.Real(41, 0.8);
    o.Real(50, 0);
    o.Tag(71, 0);
    o.Real(42, 3.5);
    o.Tag(3, "txt");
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
    o.Tag(0, "ENDTAB");

    t = TableHead(o, "BLOCK_RECORD", static_cast<int>(2 + blocks_.size()));
    blockTable_ = t;
    RecordHead(o, "BLOCK_RECORD", t, "AcDbBlockTableRecord", modelRecord_);
    o.Tag(2, "*Model_Space");
    RecordHead(o, "BLOCK_RECORD", t, "AcDbBlockTableRecord", paperRecord_);
    o.Tag(2, "*Paper_Space");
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
    for (const BlockDef& b : blocks_) Block(o, b.name, b.recordHandle, b.anonymous, b.body);
    o.Tag(0, "ENDSEC");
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
    o.Tag(0, "DICTIONARY");
    o.Tag(5, Hex(groups));
    o.Tag(330, Hex(root));
    o.Tag(100, "AcDbDictionary");
    o.Tag(281, 1);
    o.Tag(0, "ENDSEC");
  }

  const Document& doc_;
  unsigned next_ = 0x20;
  unsigned modelRecord_ = 0, paperRecord_ = 0, blockTable_ = 0;
  int dimensions_ = 0;
  std::vector<BlockDef> blocks_;
  struct PendingBlock {
    std::size_t block;
    std::vector<Ref> members;
  };
  std::vector<PendingBlock> pending_;
};

}  // namespace

std::string Write(const Document& doc) { return Writer(doc).Run(); }

bool Export(const Document& doc, const std::string& path, std::string& error) {
  try {
    std::string text = Write(doc);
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
