// The report preview: the prepared pages on a grey desk, scrolled in both directions, at a fixed zoom or
// fitted to the page, the page width or two pages side by side.
#pragma once

#include "PreparedReport.h"

#include <QAbstractScrollArea>

#include <memory>

class QMenu;

namespace spr::report {

enum class ZoomMode { Fixed, WholePage, PageWidth, TwoPages };

class ReportPreview : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ReportPreview(QWidget* parent = nullptr);

  void SetPages(std::shared_ptr<const PreparedReport> report);
  void Clear();
  const PreparedReport* Pages() const { return report_.get(); }
  int PageCount() const { return report_ ? report_->PageCount() : 0; }

  // A fixed zoom as a fraction (1 = the page at its printed size on the screen).
  void SetZoom(double fraction);
  void SetZoomMode(ZoomMode mode);
  ZoomMode Mode() const { return mode_; }
  // The zoom in effect, as a fraction, for every mode.
  double Zoom() const;

  // The first page at least partly visible (0-based), and scrolling a page to the top of the view.
  int CurrentPage() const;
  void GoToPage(int index);

  // The context menu (not owned).
  void SetPopupMenu(QMenu* menu) { popup_ = menu; }

  // The on-screen rectangle of a page in viewport coordinates at the current zoom and scroll.
  QRectF PageRect(int index) const;

 signals:
  void zoomChanged(double fraction);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  double PixelsPerMm() const;
  QSizeF ContentSize() const;
  QRectF PageRectInContent(int index) const;
  void UpdateScrollBars();

  std::shared_ptr<const PreparedReport> report_;
  ZoomMode mode_ = ZoomMode::PageWidth;
  double zoom_ = 1.0;
  QMenu* popup_ = nullptr;
};

}  // namespace spr::report
