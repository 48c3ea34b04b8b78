// The 3D view of a part: the triangulated solid shaded in its appearance colour with its edges, drawn by
// our own small depth-buffer renderer into an image, so it looks the same on a display, under Xvfb and
// under the offscreen platform. Left button turns, middle button (or Shift+left) pans, the wheel zooms,
// F9 or a double click fits all.
#pragma once

#include "part_control.h"

#include <QImage>
#include <QQuaternion>
#include <QWidget>

namespace tvhost::app {

class SolidView : public QWidget {
  Q_OBJECT

 public:
  explicit SolidView(QWidget* parent = nullptr);

  void SetMesh(part::Mesh mesh, const part::Appearance& appearance);
  void SetMessage(const QString& text);  // shown instead of a picture (no solid, or why not)
  void FitAll();
  // Turns the view by degrees about the screen's vertical and horizontal axes.
  void Turn(double yaw, double pitch);
  void ZoomBy(double factor, QPointF around);
  void PanBy(QPointF pixels);
  // The picture as painted, of the widget's size.
  QImage Render(QSize size) const;
  const part::Mesh& mesh() const { return mesh_; }
  double scale() const { return scale_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  part::Mesh mesh_;
  part::Appearance appearance_;
  QString message_;
  QQuaternion rotation_;
  QVector3D centre_;
  double scale_ = 1;  // pixels per mm
  QPointF pan_;
  bool fitted_ = false;
  Qt::MouseButton dragging_ = Qt::NoButton;
  bool panDrag_ = false;
  QPointF last_;
};

}  // namespace tvhost::app
