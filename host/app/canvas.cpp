// Painting, navigation and pointer input of the document canvas.
#include "canvas.h"

#include "painter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace tvhost::app {

Canvas::Canvas(Ref document, QWidget* parent) : QWidget(parent), document_(document) {
  setObjectName(QStringLiteral("canvas"));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(200, 150);
  setCursor(Qt::CrossCursor);
}

Document* Canvas::Doc() const { return control::FindDocument(document_); }

QTransform Canvas::SheetToWidget() const {
  QTransform t;
  t.translate(width() / 2.0, height() / 2.0);
  t.scale(scale_, -scale_);
  t.translate(-centre_.x(), -centre_.y());
  return t;
}

Point Canvas::WidgetToSheet(QPointF p) const {
  QPointF q = SheetToWidget().inverted().map(p);
  return {q.x(), q.y()};
}

void Canvas::ShowAll() {
  Document* doc = Doc();
  if (!doc || width() <= 0 || height() <= 0) return;
  Box b = doc->zoom.valid ? doc->zoom : scene::Extent(*doc);
  if (!doc->zoom.valid) b.Add(doc->ContentBounds(true));
  double w = std::max(b.x2 - b.x1, 1e-3), h = std::max(b.y2 - b.y1, 1e-3);
  scale_ = std::min(width() / (w * 1.04), height() / (h * 1.04));
  centre_ = QPointF((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
  fitted_ = true;
  autoFit_ = true;
  update();
}

void Canvas::FollowDocumentZoom() { ShowAll(); }

void Canvas::ZoomBy(double factor, QPointF around) {
  autoFit_ = false;
  Point before = WidgetToSheet(around);
  scale_ = std::clamp(scale_ * factor, 0.01, 2000.0);
  Point after = WidgetToSheet(around);
  centre_ += QPointF(before.x - after.x, before.y - after.y);
  update();
}

void Canvas::SetSelected(Ref ref) {
  if (selected_ == ref) return;
  selected_ = ref;
  emit selectionChanged(ref);
  update();
}

void Canvas::BeginInput(const InputSource::Request& request) {
  request_ = request;
  angle_ = request.hasPhantom ? request.phantom.Angle : 0;
  setFocus();
  update();
}

void Canvas::EndInput() {
  request_.reset();
  turning_ = false;
  update();
}

Point Canvas::pointerInView() const {
  Document* doc = Doc();
  Point sheet = WidgetToSheet(pointer_);
  if (!doc || !request_) return sheet;
  return doc->FromSheet(request_->view, sheet);
}

void Canvas::MovePointer(QPointF widgetPos) {
  pointer_ = widgetPos;
  Point v = pointerInView();
  emit pointerMoved(v.x, v.y);
  if (!request_) {
    Ref hit = scene::HitTest(items_, WidgetToSheet(pointer_), 4.0 / scale_);
    if (hit != hovered_) hovered_ = hit;
  }
  update();
}

void Canvas::RebuildIfNeeded() {
  Document* doc = Doc();
  if (!doc) {
    items_.clear();
    return;
  }
  Ref skip = (request_ && request_->hasPhantom && request_->phantom.Type == kPhantomGroup) ? request_->phantom.Group : 0;
  if (doc->revision == builtRevision_ && skip == builtSkip_) return;
  scene::Options opt;
  opt.skip = skip;
  items_ = scene::Build(*doc, opt);
  builtRevision_ = doc->revision;
  builtSkip_ = skip;
}

void Canvas::paintEvent(QPaintEvent*) {
  if (!fitted_) ShowAll();
  RebuildIfNeeded();
  QPainter p(this);
  Document* doc = Doc();
  if (!doc) {
    p.fillRect(rect(), QColor(128, 128, 128));
    return;
  }
  QTransform t = SheetToWidget();
  paint::Style style;
  style.minimumPixels = 1.0;
  style.highlight = hovered_;
  style.selected = selected_;
  qreal dpr = devicePixelRatioF();
  QSize pixels(static_cast<int>(width() * dpr), static_cast<int>(height() * dpr));
  if (!cacheValid_ || cache_.size() != pixels || cacheRevision_ != builtRevision_ || cacheHover_ != hovered_ ||
      cacheSelected_ != selected_ || cacheScale_ != scale_ || cacheCentre_ != centre_) {
    if (cache_.size() != pixels) cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    cache_.setDevicePixelRatio(1.0);
    cache_.fill(QColor(128, 128, 128));
    QTransform dt = t * QTransform::fromScale(dpr, dpr);
    {
      QPainter bg(&cache_);
      if (doc->kind() == DocumentKind::Drawing) {
        double w, h;
        doc->SheetSize(w, h);
        bg.fillRect(dt.mapRect(QRectF(0, 0, w, h)), Qt::white);
      } else {
        bg.fillRect(cache_.rect(), Qt::white);
      }
    }
    paint::PaintImage(cache_, items_, dt, style);
    cache_.setDevicePixelRatio(dpr);
    cacheValid_ = true;
    cacheRevision_ = builtRevision_;
    cacheHover_ = hovered_;
    cacheSelected_ = selected_;
    cacheScale_ = scale_;
    cacheCentre_ = centre_;
  }
  p.drawImage(QPointF(0, 0), cache_);
  if (request_ && request_->hasPhantom) {
    Point v = pointerInView();
    if (request_->phantom.Type == kPhantomGroup && doc->Find(request_->phantom.Group)) {
      scene::Phantom ph{request_->phantom.Group, v.x, v.y, angle_};
      std::vector<scene::Item> phantom;
      scene::EmitObject(*doc, ph.group, phantom, ph.group, &ph);
      paint::Style ps = style;
      ps.phantom = ph.group;
      paint::Paint(p, phantom, t, ps);
    } else if (request_->phantom.Type == kPhantomRectangle) {
      Point a = doc->ToSheet(request_->view, {request_->phantom.X, request_->phantom.Y});
      Point b = WidgetToSheet(pointer_);
      p.setPen(QPen(QColor(0, 150, 60), 1, Qt::DashLine));
      p.drawRect(QRectF(t.map(QPointF(a.x, a.y)), t.map(QPointF(b.x, b.y))).normalized());
    }
  }
}

void Canvas::resizeEvent(QResizeEvent*) {
  if (!fitted_ || autoFit_) ShowAll();
}

void Canvas::mouseMoveEvent(QMouseEvent* e) {
  if (turning_) {
    const QPointF d = e->position() - turnAnchor_;
    if (std::hypot(d.x(), d.y()) > 3) {
      angle_ = std::atan2(-d.y(), d.x()) * 180.0 / 3.14159265358979323846;
      update();
    }
    return;
  }
  if (panning_) {
    QPointF d = e->position() - panStart_;
    panStart_ = e->position();
    centre_ -= QPointF(d.x() / scale_, -d.y() / scale_);
    autoFit_ = false;
  }
  MovePointer(e->position());
}

void Canvas::mousePressEvent(QMouseEvent* e) {
  pointer_ = e->position();
  if (e->button() == Qt::MiddleButton || (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ShiftModifier))) {
    panning_ = true;
    panStart_ = e->position();
    return;
  }
  if (e->button() == Qt::RightButton && request_ && request_->rotation) {
    turning_ = true;
    turnAnchor_ = e->position();
    return;
  }
  if (e->button() == Qt::RightButton && !request_) {
    SetSelected(scene::HitTest(items_, WidgetToSheet(pointer_), 4.0 / scale_));
    emit contextMenuWanted(e->globalPosition().toPoint());
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  if (request_) {
    Point v = pointerInView();
    emit pointFixed(v.x, v.y, angle_);
    return;
  }
  SetSelected(scene::HitTest(items_, WidgetToSheet(pointer_), 4.0 / scale_));
}

void Canvas::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton || e->button() == Qt::LeftButton) panning_ = false;
  if (e->button() == Qt::RightButton) turning_ = false;
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* e) {
  if (request_ || e->button() != Qt::LeftButton) return;
  Ref hit = scene::HitTest(items_, WidgetToSheet(e->position()), 4.0 / scale_);
  if (hit) {
    SetSelected(hit);
    emit editRequested(hit);
  }
}

void Canvas::Turn(double degrees) {
  angle_ = std::remainder(angle_ + degrees, 360.0);
  update();
}

void Canvas::wheelEvent(QWheelEvent* e) {
  double notches = e->angleDelta().y() / 120.0;
  if (request_ && request_->rotation && !(e->modifiers() & Qt::ControlModifier)) {
    // Placement: the wheel turns the phantom, 15° a notch (1° with Shift); Ctrl+wheel still zooms.
    Turn(notches * ((e->modifiers() & Qt::ShiftModifier) ? 1.0 : 15.0));
    return;
  }
  ZoomBy(std::pow(1.2, notches), e->position());
}

void Canvas::keyPressEvent(QKeyEvent* e) {
  if (request_) {
    switch (e->key()) {
      case Qt::Key_Escape: emit inputCancelled(); return;
      case Qt::Key_Return:
      case Qt::Key_Enter: {
        Point v = pointerInView();
        emit pointFixed(v.x, v.y, angle_);
        return;
      }
      case Qt::Key_Left:
        if (request_->rotation) Turn((e->modifiers() & Qt::ShiftModifier) ? 1 : 15);
        return;
      case Qt::Key_Right:
        if (request_->rotation) Turn((e->modifiers() & Qt::ShiftModifier) ? -1 : -15);
        return;
      default: break;
    }
  }
  if (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Equal) ZoomBy(1.25, rect().center());
  else if (e->key() == Qt::Key_Minus) ZoomBy(0.8, rect().center());
  else QWidget::keyPressEvent(e);
}

void Canvas::leaveEvent(QEvent*) {
  if (hovered_ != 0 && !request_) {
    hovered_ = 0;
    update();
  }
}

}  // namespace tvhost::app
