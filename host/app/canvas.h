// The document canvas: paints a document on its sheet, zooms and pans, highlights the object under the
// pointer, selects, and answers Cursor / Placement requests with the phantom following the pointer.
#pragma once

#include "host_control.h"
#include "scene.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace tvhost::app {

class Canvas : public QWidget {
  Q_OBJECT

 public:
  Canvas(Ref document, QWidget* parent = nullptr);

  Ref document() const { return document_; }
  // Fits the document's zoom window (or, without one, the sheet and everything on it).
  void ShowAll();
  void ZoomBy(double factor, QPointF around);
  void FollowDocumentZoom();
  QTransform SheetToWidget() const;
  Point WidgetToSheet(QPointF p) const;
  double scale() const { return scale_; }  // pixels per mm

  Ref hovered() const { return hovered_; }
  Ref selected() const { return selected_; }
  void SetSelected(Ref ref);

  // Input mode of Cursor / Placement.
  void BeginInput(const InputSource::Request& request);
  void EndInput();
  bool inputActive() const { return request_.has_value(); }
  double phantomAngle() const { return angle_; }
  // The pointer as the input request sees it (view coordinates of the request's view).
  Point pointerInView() const;
  // Moves the pointer as a mouse move would (tests and keyboard).
  void MovePointer(QPointF widgetPos);

  // The items painted last (tests look at them).
  const std::vector<scene::Item>& items() const { return items_; }
  // Forgets the painted picture, so the next frame paints everything again (benchmarks).
  void Invalidate() { cacheValid_ = false; }

 signals:
  void pointFixed(double x, double y, double angle);
  void inputCancelled();
  void selectionChanged(tvhost::Ref ref);
  void editRequested(tvhost::Ref ref);
  // A right click outside input: the object under the pointer is selected first (0 when none).
  void contextMenuWanted(QPoint globalPosition);
  void pointerMoved(double x, double y);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  void RebuildIfNeeded();
  void Turn(double degrees);
  Document* Doc() const;

  Ref document_;
  double scale_ = 2.0;
  QPointF centre_{210, 148.5};
  bool fitted_ = false;
  bool autoFit_ = true;  // follows the window's size until the user zooms or pans
  std::vector<scene::Item> items_;
  std::uint64_t builtRevision_ = ~0ull;
  Ref builtSkip_ = -1;
  Ref hovered_ = 0, selected_ = 0;
  QPointF pointer_;
  bool panning_ = false;
  QPointF panStart_;
  // The drawing as last painted; frames that only move the phantom or the pointer reuse it.
  QImage cache_;
  bool cacheValid_ = false;
  std::uint64_t cacheRevision_ = ~0ull;
  Ref cacheHover_ = -1, cacheSelected_ = -1;
  double cacheScale_ = 0;
  QPointF cacheCentre_;
  std::optional<InputSource::Request> request_;
  double angle_ = 0;
  // Placement: while the right button is held the phantom stays where it was pressed and turns towards
  // the pointer.
  bool turning_ = false;
  QPointF turnAnchor_;
};

}  // namespace tvhost::app
