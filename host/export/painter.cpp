// QPainter back end of the scene: pens per line style, arcs, fills and stretched texts.
#include "painter.h"

#include <QFont>
#include <QImage>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <latch>
#include <thread>
#include <vector>

namespace tvhost::paint {

double LineWidth(std::int32_t style) { return style == kStyleMain ? 0.5 : 0.25; }

namespace {

QFont DrawingFont(const QString& family) {
  QFont f(family.isEmpty() ? QStringLiteral("DejaVu Sans") : family);
  f.setPixelSize(100);
  f.setStyleHint(QFont::SansSerif);
  return f;
}

// A text laid out once: its natural width and its glyphs with their places (baseline at y 0).
struct ShapedText {
  double natural = 0;
  QList<QGlyphRun> runs;
};

// The font of a family with its cap height, made once per family and kept: a batch draws thousands of
// texts. A file's font also keeps its texts laid out, since the sheets of a batch repeat most of them.
struct TextFont {
  QFont font;
  double capHeight = 1;
  bool keepsTexts = false;
  QHash<QString, ShapedText> texts;

  const ShapedText& Shaped(const QString& s) {
    if (const auto found = texts.constFind(s); found != texts.constEnd()) return *found;
    if (texts.size() >= 4096) texts.clear();  // the texts of many different drawings: start again
    ShapedText shaped;
    shaped.natural = QFontMetricsF(font).horizontalAdvance(s);
    QTextLayout layout(s, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setPosition(QPointF(0, 0));
    layout.endLayout();
    if (line.isValid()) {
      shaped.runs = layout.glyphRuns();
      // As drawText places a text: its baseline at y 0.
      for (QGlyphRun& run : shaped.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& q : positions) q.ry() -= line.ascent();
        run.setPositions(positions);
      }
    }
    return *texts.insert(s, std::move(shaped));
  }
};

TextFont& FontOf(const QString& family) {
  static TextFont standard = [] {
    TextFont t{DrawingFont(QString()), 1, false, {}};
    t.capHeight = QFontMetricsF(t.font).capHeight();
    return t;
  }();
  if (family.isEmpty()) return standard;
  // Per thread: the bands of a frame are painted at once.
  thread_local QString lastFamily;
  thread_local TextFont last;
  if (family != lastFamily) {
    last.font = DrawingFont(family);
    last.capHeight = QFontMetricsF(last.font).capHeight();
    last.keepsTexts = true;
    last.texts.clear();
    lastFamily = family;
  }
  return last;
}

}  // namespace

namespace {

// Whether an item can touch the device rectangle `clip` (sheet-space test widened by the item's extent).
bool MayTouch(const scene::Item& it, const QRectF& clip) {
  switch (it.kind) {
    case scene::Item::Kind::Line:
      return !(std::max(it.a.x, it.b.x) < clip.left() || std::min(it.a.x, it.b.x) > clip.right() ||
               std::max(it.a.y, it.b.y) < clip.top() || std::min(it.a.y, it.b.y) > clip.bottom());
    case scene::Item::Kind::Circle:
    case scene::Item::Kind::Arc:
      return !(it.c.x + it.r < clip.left() || it.c.x - it.r > clip.right() || it.c.y + it.r < clip.top() ||
               it.c.y - it.r > clip.bottom());
    case scene::Item::Kind::Fill:
      for (const Point& q : it.polygon)
        if (clip.contains(q.x, q.y)) return true;
      return !it.polygon.empty() && clip.contains(it.polygon[0].x, it.polygon[0].y);
    case scene::Item::Kind::Text: {
      double reach = it.width + it.height;
      return !(it.a.x + reach < clip.left() || it.a.x - reach > clip.right() || it.a.y + reach < clip.top() ||
               it.a.y - reach > clip.bottom());
    }
  }
  return true;
}

}  // namespace

void Paint(QPainter& p, const std::vector<scene::Item>& items, const QTransform& toDevice, const Style& style,
           const QRectF* deviceClip) {
  // Items wholly outside the painted area are skipped before Qt strokes them.
  QRectF sheetClip;
  if (deviceClip) sheetClip = toDevice.inverted().mapRect(deviceClip->adjusted(-4, -4, 4, 4));
  const double k = std::sqrt(std::fabs(toDevice.determinant()));  // device units per mm
  TextFont& textFont = FontOf(style.fontFamily);
  const QFont& font = textFont.font;
  const double capHeight = textFont.capHeight;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen pens[5];
  for (std::int32_t s = 0; s <= 4; ++s) {
    double w = LineWidth(s) * k;
    if (style.minimumPixels > 0) w = std::max(w, style.minimumPixels);
    // Flat caps stroke fastest; wide lines (close zoom, files) get round caps so arcs drawn as chords and
    // lines meeting at an angle join without notches.
    QPen pen(style.ink, w, Qt::SolidLine, w > 2.0 ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin);
    // On screen a line of about a pixel is drawn by Qt's cosmetic stroker, many times faster than a stroked
    // outline and indistinguishable at that width.
    if (style.minimumPixels > 0 && w <= 1.5) {
      pen.setCosmetic(true);
      pen.setWidthF(1.0);
      w = 1.0;
    }
    // Dash lengths in mm (GOST 2.303), expressed in pen widths as Qt wants them.
    if (s == kStyleAxial) pen.setDashPattern({12 * k / w, 3 * k / w, 1 * k / w, 3 * k / w});
    if (s == kStyleHidden) pen.setDashPattern({4 * k / w, 1.5 * k / w});
    if (s == kStyleAxial || s == kStyleHidden) pen.setCapStyle(Qt::FlatCap);
    pens[s] = pen;
  }
  // Inks by number, so that batching compares integers rather than colours.
  const QColor inks[4] = {style.ink, style.highlightInk, style.selectedInk, style.phantomInk};
  auto inkOf = [&](Ref owner) -> int {
    if (owner == 0) return 0;
    if (owner == style.phantom) return 3;
    if (owner == style.selected) return 2;
    if (owner == style.highlight) return 1;
    return 0;
  };
  // Lines are collected while the pen stays the same and drawn in one call: a drawing is mostly lines, and
  // one call per line costs more than the drawing itself.
  std::vector<QLineF> batch;
  int batchPen = -1;
  int batchInk = -1;
  auto flush = [&] {
    if (batch.empty()) return;
    QPen pen = pens[batchPen];
    pen.setColor(inks[batchInk]);
    p.setPen(pen);
    p.drawLines(batch.data(), static_cast<int>(batch.size()));
    batch.clear();
  };
  p.setBrush(Qt::NoBrush);
  const bool screen = style.minimumPixels > 0;
  for (const scene::Item& it : items) {
    if (deviceClip && !MayTouch(it, sheetClip)) continue;
    int penIndex = (it.style >= 0 && it.style <= 4) ? it.style : kStyleMain;
    int inkIndex = inkOf(it.owner);
    const QColor& ink = inks[inkIndex];
    // On screen solid arcs become chords (below); files and dashed arcs keep true curves.
    bool chords = screen && penIndex != kStyleAxial && penIndex != kStyleHidden;
    if (it.kind == scene::Item::Kind::Line || (chords && (it.kind == scene::Item::Kind::Arc ||
                                                        it.kind == scene::Item::Kind::Circle))) {
      if (penIndex != batchPen || inkIndex != batchInk) {
        flush();
        batchPen = penIndex;
        batchInk = inkIndex;
      }
      if (it.kind == scene::Item::Kind::Line) {
        batch.emplace_back(toDevice.map(QPointF(it.a.x, it.a.y)), toDevice.map(QPointF(it.b.x, it.b.y)));
        continue;
      }
      // Arcs are flattened to chords within 0.4 pixel and go into the same batch: far cheaper than
      // Qt's Bézier arcs and indistinguishable from them.
      QPointF c = toDevice.map(QPointF(it.c.x, it.c.y));
      double r = it.r * k;
      double sweep = it.kind == scene::Item::Kind::Circle ? 360.0 : it.sweep;
      double step = r > 0.3 ? 2.0 * std::acos(std::max(-1.0, 1.0 - 0.4 / r)) * 180.0 / M_PI : 90.0;
      int n = std::clamp(static_cast<int>(std::ceil(sweep / std::max(step, 0.5))), 3, 720);
      // Successive chord ends by rotation, one sine and cosine per arc.
      double a0 = it.start * M_PI / 180.0, da = sweep / n * M_PI / 180.0;
      double cd = std::cos(da), sd = std::sin(da);
      double ux = std::cos(a0), uy = std::sin(a0);
      QPointF prev(c.x() + r * ux, c.y() - r * uy);
      for (int i = 1; i <= n; ++i) {
        double nx = ux * cd - uy * sd;
        uy = ux * sd + uy * cd;
        ux = nx;
        QPointF next(c.x() + r * ux, c.y() - r * uy);
        batch.emplace_back(prev, next);
        prev = next;
      }
      continue;
    }
    flush();
    switch (it.kind) {
      case scene::Item::Kind::Line: break;
      case scene::Item::Kind::Circle:
      case scene::Item::Kind::Arc: {
        // True arcs: dashed ones keep their dash pattern along the whole curve, files stay exact.
        QPen pen = pens[penIndex];
        pen.setColor(ink);
        p.setPen(pen);
        QPointF c = toDevice.map(QPointF(it.c.x, it.c.y));
        double r = it.r * k;
        QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
        if (it.kind == scene::Item::Kind::Circle) p.drawEllipse(box);
        else p.drawArc(box, static_cast<int>(std::lround(it.start * 16)), static_cast<int>(std::lround(it.sweep * 16)));
        break;
      }
      case scene::Item::Kind::Fill: {
        QPolygonF poly;
        for (const Point& q : it.polygon) poly << toDevice.map(QPointF(q.x, q.y));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(poly);
        p.setBrush(Qt::NoBrush);
        break;
      }
      case scene::Item::Kind::Text: {
        if (it.text.empty() || it.height <= 0) break;
        QString s = QString::fromUtf8(it.text.data(), static_cast<qsizetype>(it.text.size()));
        const ShapedText* shaped = textFont.keepsTexts ? &textFont.Shaped(s) : nullptr;
        double natural = shaped ? shaped->natural : QFontMetricsF(font).horizontalAdvance(s);
        double sy = it.height / capHeight;                       // mm per font pixel
        double sx = natural > 0 ? it.width / natural : sy;       // stretched to the layout's width
        QTransform t;
        t.translate(it.a.x, it.a.y);
        t.rotate(it.angle);
        t.scale(sx, -sy);  // y up on the sheet, y down for glyphs
        p.save();
        p.setTransform(t * toDevice, true);
        p.setFont(font);
        p.setPen(ink);
        if (shaped) {
          for (const QGlyphRun& run : shaped->runs) p.drawGlyphRun(QPointF(0, 0), run);
        } else {
          p.drawText(QPointF(0, 0), s);
        }
        p.restore();
        break;
      }
    }
  }
  flush();
  p.restore();
}

namespace {

QThreadPool* bandPool = nullptr;

// The threads that paint the bands of a frame; ended with the application, made again if asked after that.
QThreadPool* BandPool() {
  if (!bandPool) {
    bandPool = new QThreadPool;
    bandPool->setMaxThreadCount(8);
    bandPool->setExpiryTimeout(-1);
    qAddPostRoutine([] {
      delete bandPool;
      bandPool = nullptr;
    });
  }
  return bandPool;
}

}  // namespace

void PaintImage(QImage& image, const std::vector<scene::Item>& items, const QTransform& toDevice,
                const Style& style, int threads) {
  if (threads <= 0) threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  int h = image.height();
  threads = std::max(1, std::min(threads, h / 64));
  if (threads == 1) {
    QPainter p(&image);
    QRectF all(0, 0, image.width(), image.height());
    Paint(p, items, toDevice, style, &all);
    return;
  }
  // Each band paints everything; the raster engine drops what falls outside its band cheaply. The bands run on
  // threads kept while the application runs: Qt caches fonts and glyphs per thread, and a new thread for every
  // frame would match the fonts and render the glyphs again (most of a frame's time).
  QThreadPool* pool = BandPool();
  int band = (h + threads - 1) / threads;
  int count = 0;
  for (int i = 0; i < threads; ++i)
    if (i * band < h) ++count;
  std::latch done(count);
  for (int i = 0; i < count; ++i) {
    int y0 = i * band, y1 = std::min(h, y0 + band);
    pool->start([&, y0, y1] {
      // A view of the image's rows: no copy, and the bands never overlap.
      QImage part(image.scanLine(y0), image.width(), y1 - y0, static_cast<qsizetype>(image.bytesPerLine()),
                  image.format());
      {
        QPainter p(&part);
        QRectF clip(0, 0, part.width(), part.height());
        Paint(p, items, toDevice * QTransform::fromTranslate(0, -y0), style, &clip);
      }
      done.count_down();
    });
  }
  done.wait();
}

}  // namespace tvhost::paint
