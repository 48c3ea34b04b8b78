// The preview: pages in a grid on a grey desk (one column when fitted, several at small fixed zooms),
// each with a shadow, painted directly from the prepared report at the current scale.
#include "ReportPreview.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace spr::report {
namespace {

// Shows a prepared report in a scroll area, working in pixels derived from page sizes in
// millimetres. Page positions are not stored: PixelsPerMm derives the scale from the zoom mode and
// viewport, PageRectInContent places a page in the grid with it, and PageRect shifts the result by
// the scroll position for painting. The report, mode, fixed zoom and viewport size thus determine
// the layout. After one of them changes, UpdateScrollBars has to run before a scroll position is
// set, because the bars clamp values to their current range.
constexpr double kGap = 12;  // pixels around and between pages
// Both limits are fractions of natural size and bound the fitted modes as well as the fixed zoom.
constexpr double kMinZoom = 0.05;
constexpr double kMaxZoom = 8.0;

}  // namespace

ReportPreview::ReportPreview(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("frPreviewCalc"));
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent fills the whole viewport itself, so an automatic background would be painted twice.
  viewport()->setAutoFillBackground(false);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
}

// Shares ownership of the report and accepts null, which leaves an empty desk. Zoom and mode are
// kept, while the view returns to the top left corner.
void ReportPreview::SetPages(std::shared_ptr<const PreparedReport> report) {
  report_ = std::move(report);
  UpdateScrollBars();
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  viewport()->update();
}

void ReportPreview::Clear() { SetPages(nullptr); }

// Takes a fraction where 1.0 is natural size, and leaves any fitted mode. Infinite and NaN values
// are ignored; NaN would pass through the clamp unchanged.
void ReportPreview::SetZoom(double fraction) {
  if (!std::isfinite(fraction)) return;
  // Read before the mode changes, since Zoom() depends on it.
  const double before = Zoom();
  mode_ = ZoomMode::Fixed;
  zoom_ = std::clamp(fraction, kMinZoom, kMaxZoom);
  // Keep the same part of the report in view.
  const double relative = verticalScrollBar()->maximum() > 0
                              ? double(verticalScrollBar()->value()) / verticalScrollBar()->maximum()
                              : 0.0;
  UpdateScrollBars();
  // Restores the position as a share of the new range: 300 of 1200 is 0.25, which becomes 600 when
  // the range grows to 2400.
  verticalScrollBar()->setValue(static_cast<int>(std::lround(relative * verticalScrollBar()->maximum())));
  viewport()->update();
  if (before != Zoom()) emit zoomChanged(Zoom());
}

void ReportPreview::SetZoomMode(ZoomMode mode) {
  if (mode == ZoomMode::Fixed) {
    // The fitted modes leave zoom_ untouched, so returning to Fixed brings back the last fixed
    // zoom.
    SetZoom(zoom_);
    return;
  }
  const double before = Zoom();
  mode_ = mode;
  UpdateScrollBars();
  viewport()->update();
  if (before != Zoom()) emit zoomChanged(Zoom());
}

// Gives the effective zoom in the fitted modes too. At 96 dpi natural size is about 3.78 pixels
// per millimetre.
double ReportPreview::Zoom() const { return PixelsPerMm() / (logicalDpiX() / 25.4); }

double ReportPreview::PixelsPerMm() const {
  const double screen = logicalDpiX() / 25.4;
  // Without pages there is no size to fit, so the stored zoom serves in every mode and the
  // divisions below are avoided.
  if (mode_ == ZoomMode::Fixed || !report_ || report_->IsEmpty()) return zoom_ * screen;
  double w = 0, h = 0;
  // The largest width and height are taken separately, so portrait and landscape A4 together are
  // fitted as 297 by 297 mm.
  for (const PreparedPage& page : report_->pages) {
    w = std::max(w, page.size.width());
    h = std::max(h, page.size.height());
  }
  // Fitting uses the viewport without the vertical scroll bar, so that fitting does not toggle it.
  const double vw = std::max(40.0, double(viewport()->width()) - 2 * kGap);
  const double vh = std::max(40.0, double(viewport()->height()) - 2 * kGap);
  double ppm = screen;
  switch (mode_) {
    case ZoomMode::PageWidth: ppm = vw / w; break;
    case ZoomMode::WholePage: ppm = std::min(vw / w, vh / h); break;
    // Two pages need three gaps, and vw has already lost two. A viewport 1024 wide gives vw =
    // 1000, leaving 988 pixels for both pages.
    case ZoomMode::TwoPages: ppm = std::min((vw - kGap) / (2 * w), vh / h); break;
    case ZoomMode::Fixed: break;
  }
  return std::clamp(ppm, kMinZoom * screen, kMaxZoom * screen);
}

QSizeF ReportPreview::ContentSize() const {
  if (!report_ || report_->IsEmpty()) return {};
  const QRectF last = PageRectInContent(report_->PageCount() - 1);
  double right = 0;
  for (int i = 0; i < report_->PageCount() && i < 16; ++i) right = std::max(right, PageRectInContent(i).right());
  return {right + kGap, last.bottom() + kGap};
}

// Fills the grid row by row in cells of the largest page size; a bad index gives an empty
// rectangle. With a viewport of 800 and cells 200 wide, 788 / 212 gives 3 columns, the grid takes
// 648 and the offset is 76. Page 4 then lands in column 1, row 1, at x = 76 + 12 + 212 = 300.
QRectF ReportPreview::PageRectInContent(int index) const {
  if (!report_ || index < 0 || index >= report_->PageCount()) return {};
  const double ppm = PixelsPerMm();
  double w = 0, h = 0;
  for (const PreparedPage& page : report_->pages) {
    w = std::max(w, page.size.width());
    h = std::max(h, page.size.height());
  }
  const double cellW = w * ppm, cellH = h * ppm;
  int columns = 1;
  if (mode_ == ZoomMode::TwoPages) {
    columns = 2;
  } else if (mode_ == ZoomMode::Fixed) {
    columns = std::max(1, static_cast<int>((viewport()->width() - kGap) / (cellW + kGap)));
  }
  // Capped by the page count so that a short report is centred by the columns it really fills.
  columns = std::min(columns, report_->PageCount());
  const double gridW = columns * cellW + (columns + 1) * kGap;
  const double offset = std::max(0.0, (viewport()->width() - gridW) / 2);  // centre a narrow grid
  const int col = index % columns, row = index / columns;
  const PreparedPage& page = report_->pages[static_cast<std::size_t>(index)];
  return {offset + kGap + col * (cellW + kGap), kGap + row * (cellH + kGap), page.size.width() * ppm,
          page.size.height() * ppm};
}

QRectF ReportPreview::PageRect(int index) const {
  return PageRectInContent(index).translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

void ReportPreview::UpdateScrollBars() {
  const QSizeF content = ContentSize();
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setPageStep(viewport()->height());
  // Content that fits gives a range of zero, which hides the bar under the as-needed policy.
  horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::lround(content.width())) - viewport()->width()));
  verticalScrollBar()->setRange(0,
                                std::max(0, static_cast<int>(std::lround(content.height())) - viewport()->height()));
}

// The first page whose bottom lies below the viewport's top edge counts as current, even if only a
// strip of it shows.
int ReportPreview::CurrentPage() const {
  if (!report_) return 0;
  for (int i = 0; i < report_->PageCount(); ++i)
    if (PageRect(i).bottom() > 0) return i;
  return std::max(0, report_->PageCount() - 1);
}

void ReportPreview::GoToPage(int index) {
  if (!report_ || report_->IsEmpty()) return;
  index = std::clamp(index, 0, report_->PageCount() - 1);
  // Leaves the gap visible above the page; pages in the same row share one position.
  verticalScrollBar()->setValue(static_cast<int>(PageRectInContent(index).top() - kGap));
  viewport()->update();
}

void ReportPreview::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
  if (!report_) return;
  const QRectF visible(viewport()->rect());
  for (int i = 0; i < report_->PageCount(); ++i) {
    const QRectF rect = PageRect(i);
    // The margin of 4 covers the shadow, which reaches 3 pixels past the page, so it is still
    // drawn when the page itself has just left the view.
    if (!rect.adjusted(0, 0, 4, 4).intersects(visible)) continue;
    painter.fillRect(rect.translated(3, 3), QColor(70, 70, 70));
    report_->RenderPage(painter, i, rect);
    // Pen and brush are set after RenderPage, so the border does not depend on what that call
    // leaves in the painter.
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
  }
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
  const double before = Zoom();
  QAbstractScrollArea::resizeEvent(event);
  // The column count and the centring depend on the viewport width, so even a fixed zoom needs new
  // ranges here.
  UpdateScrollBars();
  if (before != Zoom()) emit zoomChanged(Zoom());  // the fitted modes follow the size
}

void ReportPreview::contextMenuEvent(QContextMenuEvent* event) {
  if (popup_) popup_->popup(event->globalPos());
}

void ReportPreview::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageDown: verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_PageUp: verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_Home: verticalScrollBar()->setValue(0); break;
    case Qt::Key_End: verticalScrollBar()->setValue(verticalScrollBar()->maximum()); break;
    // Starts from the effective zoom, so a fitted view continues from the scale on screen and
    // becomes fixed.
    case Qt::Key_Plus: SetZoom(Zoom() * 1.25); break;
    case Qt::Key_Minus: SetZoom(Zoom() / 1.25); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

void ReportPreview::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // One wheel notch is 120 units; a delta of 240 gives 2 steps and a factor of 1.21.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) SetZoom(Zoom() * std::pow(1.1, steps));
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

}  // namespace spr::report
