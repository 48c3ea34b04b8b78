// The sample detail drawing of the host's tests and benchmarks.
#include "sample_drawing.h"

#include "host_records.h"
#include "tvAPI2D5.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace sample {

using namespace tvhost;

std::vector<std::uint8_t> Block(std::size_t size) {
  std::vector<std::uint8_t> b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
  return b;
}

std::int32_t AddText(std::int32_t array, const char* text, std::int32_t size) {
  char item[130] = {};
  std::strncpy(item, text, sizeof item - 1);
  return AddArrayItem(array, item, size);
}

namespace {

struct TextItem {
  const char* text;
  std::int32_t size;
};

// A text array for a dimension, its items given with the sizes the library passes.
std::int32_t TextArray(std::initializer_list<TextItem> items) {
  std::int32_t array = CreateArray(kArrayText);
  for (const TextItem& item : items) AddText(array, item.text, item.size);
  return array;
}

void EndGroupOf(const Spring& s, double x0, bool left) {
  double Rm = (s.D - s.d) / 2, r = s.d / 2, sign = left ? 1 : -1;
  LineSeg(x0, sign * Rm, x0, -sign * Rm, kStyleMain);
  double cx = x0 - sign * r, cy = sign * Rm;
  Circle(cx, cy, r, kStyleMain);
  Hatch(0, 45, s.d / 6, 0, 0, 0);
  Circle(cx, cy, r, kStyleMain);
  EndObj();
  LineSeg(cx, sign * (s.D / 2 + 2), cx, sign * (s.D / 2 - s.d - 2), kStyleAxial);
  ArcByAngle(x0 - sign * (s.Lb + r), sign * Rm, r, 0, 180, left ? 1 : -1, kStyleMain);
  LineSeg(x0 - sign * s.Lb, sign * Rm, x0, -sign * Rm, kStyleMain);
  LineSeg(x0 - sign * (s.Lb + s.d), sign * Rm, x0 - sign * s.d, -sign * Rm, kStyleMain);
  ArcByAngle(x0 - sign * r, -sign * Rm, r, 0, 180, left ? -1 : 1, kStyleMain);
}

void Dimension(std::int32_t kind, std::int32_t flags, std::vector<const char*> items, std::uint8_t orient,
               std::uint8_t arrow, double x1, double y1, double x2, double y2, double dx, double dy) {
  LinearDimensionRecord r{};
  r.TextKind = kind;
  r.TextFlags = flags;
  r.TextArray = CreateArray(kArrayText);
  for (const char* t : items) AddText(r.TextArray, t);
  r.Arrow1 = r.Arrow2 = arrow;
  r.Orientation = orient;
  r.X1 = x1;
  r.Y1 = y1;
  r.X2 = x2;
  r.Y2 = y2;
  r.Dx = dx;
  r.Dy = dy;
  r.ExtensionLines = 1;
  LinDimension(&r, sizeof r);
}

void TorqueLabel(const char* index, double x, double y, const char* value) {
  ParagraphRecord p{};
  p.X = x - 50;
  p.Y = y;
  Paragraph(&p, sizeof p);
  TextLine(kTextNewLine, 0, 0, "M");
  TextLine(kTextLowered, 0, 0, index);
  TextLine(kTextNormal, 0, 0, value);
  TextLine(kTextRaised, 0, 0, "+0.165");
  TextLine(kTextLowered, 0, 0, "-0.88");
  TextLine(kTextNormal, 0, 0, "\xcd\xec\xec");  // "Нмм"
  EndObj();
}

}  // namespace

std::int32_t DetailDrawing(const Spring& s) {
  double Rm = (s.D - s.d) / 2, r = s.d / 2;
  ViewRecord v{};
  v.X = 2 * s.Lb + 70;
  v.Y = 2 * s.D + 20;
  v.Scale = 1;
  v.Colour = 0x000A140A;
  std::strcpy(v.Name, "\xcf\xf0\xf3\xe6\xe8\xed\xe0");  // "Пружина"
  std::int32_t view = CreateSheetView(&v, 0);
  std::int32_t state = kViewActive;
  SetObjParam(view, &state, 4, kObjectView);

  CursorRequest request{};
  request.Prompt = "\xd3\xea\xe0\xe6\xe8\xf2\xe5 \xf2\xee\xf7\xea\xf3";  // "Укажите точку"
  PhantomRecord phantom{};
  phantom.Type = kPhantomGroup;
  phantom.Scale = 1.0;
  std::int32_t macro = 0;
  for (int guard = 0; guard < 10; ++guard) {
    if (phantom.Group) DeleteObj(phantom.Group);
    phantom.Group = NewGroup(1);
    phantom.Angle = 0;
    Dimension(0, 0x80, {"10", "*"}, 0, 2, -r, Rm, -s.Lb - r, Rm, 0, r + 5);
    Dimension(1, 0x60, {"2", "0.08", "-0.08", " "}, 1, 1, -s.Lb - r, s.D / 2, -r, -s.D / 2, -s.Lb - 2 * s.d - 9.25, 0);
    Dimension(1, 0x80, {"2", "*"}, 0, 2, 0, -Rm, -s.d, -Rm, 0, -s.d - 10);
    Dimension(0, 0x80, {"45", "*"}, 0, 2, -s.Lb - s.d, -Rm, 2 * s.Lb + 20 + s.d, -Rm, 0, -r - 30);
    // Hook scheme: end view with an angular dimension whose value the host measures.
    double Xs = 20 + 5 * s.Lb + 9.25 + s.D, Ys = 0;
    Circle(Xs, Ys, s.D / 2, kStyleMain);
    Circle(Xs, Ys, Rm, kStyleAxial);
    Circle(Xs, Ys, s.D / 2 - s.d, kStyleMain);
    Circle(Xs + Rm, Ys, r, kStyleMain);
    Circle(Xs, Ys - Rm, r, kStyleHidden);
    AngularDimensionRecord a{};
    a.TextFlags = 165;
    a.TextArray = TextArray({{"a$*;2$=", 129}, {"+1.3", 5}, {"-1.4", 5}, {"&01", 130}});
    a.Arrow1 = a.Arrow2 = 1;
    a.Xc = Xs;
    a.Yc = Ys;
    a.X1 = Xs + Rm;
    a.Y1 = Ys;
    a.X2 = Xs;
    a.Y2 = Ys - Rm;
    a.Radius = s.D / 2 + 10;
    a.Sense = -1;
    AngDimension(&a, sizeof a);
    // Load diagram.
    double yb = s.D / 2 + 50;
    LineSeg(0, yb, 100, yb, kStyleThin);
    LineSeg(100, yb, 100, yb + 60, kStyleThin);
    LineSeg(0, yb, 100, yb + 60, kStyleThin);
    TorqueLabel("3", 100, yb + 60, "=1100.00");
    LinearDimensionRecord ad{};
    ad.TextFlags = 164;
    ad.TextArray = TextArray({{"f$*;3$=", 129}, {"90", 129}, {"2.97", 129}, {"-1.08", 129}, {"&01", 129}});
    ad.Arrow1 = ad.Arrow2 = 2;
    ad.X1 = 0;
    ad.Y1 = yb;
    ad.X2 = 100;
    ad.Y2 = yb;
    ad.Dy = -18;
    ad.ExtensionLines = 1;
    LinDimension(&ad, sizeof ad);
    // The spring itself, a macro object holding its group.
    macro = Macro(0);
    EndObj();
    std::int32_t group = NewGroup(0);
    EndGroupOf(s, 0, true);
    EndGroupOf(s, 20, false);
    for (double y : {-Rm, 0.0, Rm}) LineSeg(-s.Lb - s.d - 3, y, s.Lb + s.d + 20 + 3, y, kStyleAxial);
    EndGroup();
    tvAddObjectToMacro(macro, group);
    tvAddObjectToMacro(macro, group);
    EndGroup();
    double x = 0, y = 0;
    std::int32_t result = Cursor(&request, &x, &y, &phantom);
    if (result == kCursorFixed) {
      MoveObj(phantom.Group, x, y);
      KeepReference(macro);
      std::vector<std::uint8_t> block = Block();
      SetMacroParam(macro, block.data(), static_cast<std::int32_t>(block.size()), 0, 0, kLibraryRunning);
      StoreTmpGroup(phantom.Group);
      // The dimensions, scheme and diagram beside the macro, and the view, are the spring's build.
      tvAttachToMacro(macro, phantom.Group);
      ClearGroup(phantom.Group);
      tvAttachToMacro(macro, view);
      break;
    }
    if (result == kCursorCancelled) return 0;
  }
  if (OpenStamp() > 0) {
    ColumnNumber(1);
    TextLine(kTextNewLine, 0, 0, "\xcf\xf0\xf3\xe6\xe8\xed\xe0 \xea\xf0\xf3\xf7\xe5\xed\xe8\xff");  // "Пружина кручения"
    ColumnNumber(3);
    TextLine(kTextNewLine, 0, 0, "\xcf\xf0\xee\xe2\xee\xeb\xee\xea\xe0 \xc1-2 \xc3\xce\xd1\xd2 9399-90");
    ColumnNumber(5);
    TextLine(kTextNewLine, 0, 0, "0.01234");
    ColumnNumber(6);
    TextLine(kTextNewLine, 0, 0, "1:1");
    CloseStamp();
  }
  std::int32_t areas = CreateArray(kArrayRectangles);
  RectangleItem rect{230, 65, 410, 210};
  AddArrayItem(areas, &rect, sizeof rect);
  if (OpenTechnicalDemand(areas, 0) > 0) {
    TextLine(kTextNewLine, 0, 0, "1. *\xd0\xe0\xe7\xec\xe5\xf0\xfb \xe4\xeb\xff \xf1\xef\xf0\xe0\xe2\xee\xea.");
    TextLine(kTextNewLine, 0, 0, "2. 42...50 HRC");
    tvAttachToMacro(macro, CloseTechnicalDemand());
  }
  return macro;
}

}  // namespace sample
