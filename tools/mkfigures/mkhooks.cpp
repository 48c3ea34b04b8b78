// mkhooks FOLDER: draws the hook pictures of the drawing dialog into FOLDER with the drawing's own hook and
// scheme routines, run against the host library and painted as the host paints: spr_crsl0.bmp (left hook,
// shape 0: types 0 and 1, 141 x 97 each), spr_crsl1.bmp (shapes 1 and 2: types 2 to 5, 79 x 97 each), the
// same two for the right hook, and spr_crso.bmp (the sixteen orientation schemes, 141 x 97 each). The
// background colour is the pictures' transparent colour (the bottom-left pixel).
#include "DrawingContext.h"
#include "HookScheme.h"
#include "Hooks.h"
#include "SpringBody.h"
#include "host_control.h"
#include "painter.h"
#include "scene.h"
#include "tvAPI2D5.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

const QColor kTransparent(255, 0, 255);
constexpr int kHeight = 97;

spr::SpringResult PictureSpring(double turnsFraction) {
  spr::SpringResult s{};
  s.OuterDiameter = 20;
  s.WireDiameter = 2;
  s.BodyLength = 10;
  s.TurnsFraction = turnsFraction;
  return s;
}

// Draws with `draw` into a fresh document and paints it into the cell `index` of the strip.
// `circlesOnly`: the picture is framed on the circles drawn (the scheme's end view), not on its dimension.
void Cell(QImage& strip, int index, int width, const std::function<void()>& draw, bool circlesOnly = false) {
  tvhost::control::Reset();
  tvhost::Document* doc = tvhost::control::CreateDocument(tvhost::DocumentKind::Drawing);
  NewGroup(0);
  draw();
  EndGroup();
  tvhost::scene::Options options;
  options.sheet = false;
  const std::vector<tvhost::scene::Item> items = tvhost::scene::Build(*doc, options);
  tvhost::Box box = doc->ContentBounds(false);
  if (circlesOnly) {
    box = tvhost::Box{};
    for (const auto& item : items)
      if (item.kind == tvhost::scene::Item::Kind::Circle) {
        box.Add(item.c.x - item.r - 4, item.c.y - item.r - 4);
        box.Add(item.c.x + item.r + 4, item.c.y + item.r + 4);
      }
  }
  if (!box.valid) return;
  const double margin = 4;
  const double scale = std::min((width - 2 * margin) / (box.x2 - box.x1), (kHeight - 2 * margin) / (box.y2 - box.y1));
  QTransform t;
  t.translate(index * width + width / 2.0, kHeight / 2.0);
  t.scale(scale, -scale);
  t.translate(-(box.x1 + box.x2) / 2, -(box.y1 + box.y2) / 2);
  QPainter painter(&strip);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(QRect(index * width, 0, width, kHeight));
  tvhost::paint::Style style;
  style.paper = kTransparent;
  style.minimumPixels = 1.0;
  tvhost::paint::Paint(painter, items, t, style);
}

// The side view's end group and hook of one side (family S), as the build draws them.
void Hook(bool left, int type) {
  namespace sd = spr::drawing;
  sd::DrawingSession session;
  session.body.spring = PictureSpring(0);
  session.body.x1 = 20;
  const sd::DrawingContext ctx = session.Context();
  if (left) {
    sd::DrawLeftEndGroup(session.body);
    sd::DrawHookLeftS(ctx, type);
  } else {
    sd::DrawRightEndGroup(session.body);
    sd::DrawHookRightS(ctx, type);
  }
}

bool Save(const QImage& image, const std::string& file) {
  if (image.save(QString::fromStdString(file), "BMP")) return true;
  std::fprintf(stderr, "mkhooks: cannot write %s\n", file.c_str());
  return false;
}

QImage Strip(int width, int count) {
  QImage strip(width * count, kHeight, QImage::Format_RGB32);
  strip.fill(kTransparent);
  return strip;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkhooks FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  bool ok = true;
  for (bool left : {true, false}) {
    QImage shape0 = Strip(141, 2);
    for (int type = 0; type < 2; ++type) Cell(shape0, type, 141, [&] { Hook(left, type); });
    QImage shapes12 = Strip(79, 4);
    for (int type = 2; type < 6; ++type) Cell(shapes12, type - 2, 79, [&] { Hook(left, type); });
    const std::string side = left ? "l" : "r";
    ok = Save(shape0, folder + "spr_crs" + side + "0.bmp") && ok;
    ok = Save(shapes12, folder + "spr_crs" + side + "1.bmp") && ok;
  }
  // Picture i shows the fraction and orientation that the dialog's table sends to it.
  struct Scheme {
    double f;
    int o;
  };
  const Scheme schemes[16] = {{0, 0},    {0, 1},    {0, 2},    {0, 3},    {0.5, 0},  {0.5, 1},  {0.5, 2},  {0.5, 3},
                              {0.75, 1}, {0.75, 2}, {0.75, 3}, {0.75, 0}, {0.25, 1}, {0.25, 2}, {0.25, 3}, {0.25, 0}};
  QImage orientation = Strip(141, 16);
  for (int i = 0; i < 16; ++i)
    Cell(orientation, i, 141, [&] {
      spr::drawing::DrawHookScheme(PictureSpring(schemes[i].f), 20, spr::drawing::HookParams{}, schemes[i].o);
    }, true);
  ok = Save(orientation, folder + "spr_crso.bmp") && ok;
  return ok ? 0 : 1;
}
