// The part's 3D view: orthographic projection, Gouraud shading with one light from above the viewer,
// edges drawn over the surface where they are not hidden.
#include "solid_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tvhost::app {

namespace {

// The first look at a part: its y axis (a spring's axis) across the screen, seen a little from above.
QQuaternion StartRotation() {
  return QQuaternion::fromAxisAndAngle(0, 1, 0, -25) * QQuaternion::fromAxisAndAngle(1, 0, 0, 30) *
         QQuaternion::fromAxisAndAngle(0, 0, 1, -90);
}

constexpr QRgb kBackground = 0xFFF2F4F7;
constexpr QRgb kEdge = 0xFF1E2430;
constexpr QRgb kCurve = 0xFF4060A0;

struct Projected {
  float x, y, z;
};

}  // namespace

SolidView::SolidView(QWidget* parent) : QWidget(parent), rotation_(StartRotation()) {
  setObjectName(QStringLiteral("SolidView"));
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(200, 150);
}

void SolidView::SetMesh(part::Mesh mesh, const part::Appearance& appearance) {
  const bool first = mesh_.positions.empty() && mesh_.curves.empty();
  mesh_ = std::move(mesh);
  appearance_ = appearance;
  message_.clear();
  if (first || !fitted_) FitAll();
  update();
}

void SolidView::SetMessage(const QString& text) {
  mesh_ = part::Mesh{};
  message_ = text;
  fitted_ = false;
  update();
}

void SolidView::FitAll() {
  std::vector<QVector3D> points;
  for (std::size_t i = 0; i + 2 < mesh_.positions.size(); i += 3)
    points.emplace_back(mesh_.positions[i], mesh_.positions[i + 1], mesh_.positions[i + 2]);
  for (const auto& line : mesh_.curves)
    for (std::size_t i = 0; i + 2 < line.size(); i += 3) points.emplace_back(line[i], line[i + 1], line[i + 2]);
  if (points.empty() || width() <= 0 || height() <= 0) return;
  QVector3D lo(points[0]), hi(points[0]);
  for (const QVector3D& p : points) {
    lo = QVector3D(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z()));
    hi = QVector3D(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()), std::max(hi.z(), p.z()));
  }
  centre_ = (lo + hi) / 2;
  double x1 = 1e300, x2 = -1e300, y1 = 1e300, y2 = -1e300;
  for (const QVector3D& p : points) {
    QVector3D v = rotation_.rotatedVector(p - centre_);
    x1 = std::min<double>(x1, v.x()), x2 = std::max<double>(x2, v.x());
    y1 = std::min<double>(y1, v.y()), y2 = std::max<double>(y2, v.y());
  }
  const double w = std::max(x2 - x1, 1e-6), h = std::max(y2 - y1, 1e-6);
  scale_ = 0.9 * std::min(width() / w, height() / h);
  pan_ = QPointF(-scale_ * (x1 + x2) / 2, scale_ * (y1 + y2) / 2);
  fitted_ = true;
  update();
}

void SolidView::Turn(double yaw, double pitch) {
  rotation_ = QQuaternion::fromAxisAndAngle(1, 0, 0, static_cast<float>(pitch)) *
              QQuaternion::fromAxisAndAngle(0, 1, 0, static_cast<float>(yaw)) * rotation_;
  rotation_.normalize();
  update();
}

void SolidView::ZoomBy(double factor, QPointF around) {
  // The point under `around` stays where it is.
  const QPointF c(width() / 2.0 + pan_.x(), height() / 2.0 + pan_.y());
  pan_ += (around - c) * (1 - factor);
  scale_ *= factor;
  fitted_ = false;
  update();
}

void SolidView::PanBy(QPointF pixels) {
  pan_ += pixels;
  fitted_ = false;
  update();
}

QImage SolidView::Render(QSize size) const {
  QImage image(size, QImage::Format_RGB32);
  image.fill(kBackground);
  const int w = size.width(), h = size.height();
  if (w <= 0 || h <= 0) return image;
  if (mesh_.positions.empty() && mesh_.curves.empty()) {
    QPainter p(&image);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap, message_);
    return image;
  }
  std::vector<float> depth(static_cast<std::size_t>(w) * h, -std::numeric_limits<float>::infinity());
  QRgb* pixels = reinterpret_cast<QRgb*>(image.bits());
  const int stride = static_cast<int>(image.bytesPerLine() / 4);
  const float cx = static_cast<float>(w / 2.0 + pan_.x()), cy = static_cast<float>(h / 2.0 + pan_.y());
  const float s = static_cast<float>(scale_);
  auto project = [&](float x, float y, float z) {
    QVector3D v = rotation_.rotatedVector(QVector3D(x, y, z) - centre_);
    return Projected{cx + s * v.x(), cy - s * v.y(), v.z()};
  };

  // Shading of every vertex: ambient, diffuse and specular light of the appearance's colour.
  const std::uint32_t c = appearance_.colour;
  const QVector3D base(static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                       static_cast<float>((c >> 16) & 0xFF) / 255.0f);
  const QVector3D light = QVector3D(-0.3f, 0.5f, 1.0f).normalized();
  const QVector3D halfway = (light + QVector3D(0, 0, 1)).normalized();
  const float exponent = static_cast<float>(4 + 60 * appearance_.shininess);
  const std::size_t count = mesh_.positions.size() / 3;
  std::vector<Projected> screen(count);
  std::vector<QVector3D> colour(count);
  for (std::size_t i = 0; i < count; ++i) {
    screen[i] = project(mesh_.positions[3 * i], mesh_.positions[3 * i + 1], mesh_.positions[3 * i + 2]);
    QVector3D n = rotation_.rotatedVector(
        QVector3D(mesh_.normals[3 * i], mesh_.normals[3 * i + 1], mesh_.normals[3 * i + 2]));
    if (n.z() < 0) n = -n;  // both sides lit: open shells and sketches look right too
    const float diffuse = std::max(0.0f, QVector3D::dotProduct(n, light));
    const float specular = std::pow(std::max(0.0f, QVector3D::dotProduct(n, halfway)), exponent);
    QVector3D col = base * static_cast<float>(0.25 + 0.35 * appearance_.ambient + 0.1 * appearance_.emission) +
                    base * (0.8f * static_cast<float>(appearance_.diffuse) * diffuse) +
                    QVector3D(1, 1, 1) * (0.6f * static_cast<float>(appearance_.specularity) * specular);
    colour[i] = QVector3D(std::min(col.x(), 1.0f), std::min(col.y(), 1.0f), std::min(col.z(), 1.0f)) * 255.0f;
  }

  for (std::size_t t = 0; t + 2 < mesh_.triangles.size(); t += 3) {
    const std::uint32_t ia = mesh_.triangles[t], ib = mesh_.triangles[t + 1], ic = mesh_.triangles[t + 2];
    if (ia >= count || ib >= count || ic >= count) continue;
    const Projected &a = screen[ia], &b = screen[ib], &q = screen[ic];
    const float area = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    if (std::abs(area) < 1e-12f) continue;
    const int x1 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, q.x}))));
    const int x2 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, q.x}))));
    const int y1 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, q.y}))));
    const int y2 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, q.y}))));
    for (int y = y1; y <= y2; ++y) {
      const float py = static_cast<float>(y) + 0.5f;
      for (int x = x1; x <= x2; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        const float w0 = ((b.x - px) * (q.y - py) - (b.y - py) * (q.x - px)) / area;
        const float w1 = ((q.x - px) * (a.y - py) - (q.y - py) * (a.x - px)) / area;
        const float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = w0 * a.z + w1 * b.z + w2 * q.z;
        float& d = depth[static_cast<std::size_t>(y) * w + x];
        if (z <= d) continue;
        d = z;
        const QVector3D col = colour[ia] * w0 + colour[ib] * w1 + colour[ic] * w2;
        pixels[y * stride + x] = qRgb(static_cast<int>(col.x()), static_cast<int>(col.y()), static_cast<int>(col.z()));
      }
    }
  }

  // Lines where the surface does not hide them; the slack covers the chords of the triangles.
  const float slack = 0.1f + 1.5f / s;
  auto drawLines = [&](const std::vector<std::vector<float>>& lines, QRgb ink) {
    for (const auto& line : lines) {
      for (std::size_t i = 0; i + 5 < line.size(); i += 3) {
        const Projected p = project(line[i], line[i + 1], line[i + 2]);
        const Projected e = project(line[i + 3], line[i + 4], line[i + 5]);
        const int steps = static_cast<int>(std::max(std::abs(e.x - p.x), std::abs(e.y - p.y))) + 1;
        if (steps > 100000) continue;
        for (int k = 0; k <= steps; ++k) {
          const float f = static_cast<float>(k) / static_cast<float>(steps);
          const int x = static_cast<int>(p.x + (e.x - p.x) * f), y = static_cast<int>(p.y + (e.y - p.y) * f);
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          const float z = p.z + (e.z - p.z) * f;
          float& d = depth[static_cast<std::size_t>(y) * w + x];
          if (z + slack < d) continue;
          d = std::max(d, z);
          pixels[y * stride + x] = ink;
        }
      }
    }
  };
  drawLines(mesh_.curves, kCurve);
  drawLines(mesh_.edges, kEdge);
  return image;
}

void SolidView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Render(size()));
}

void SolidView::resizeEvent(QResizeEvent*) {
  if (fitted_) FitAll();
}

void SolidView::mousePressEvent(QMouseEvent* e) {
  dragging_ = e->button();
  panDrag_ = e->button() == Qt::MiddleButton || (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ShiftModifier));
  last_ = e->position();
}

void SolidView::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_ == Qt::NoButton) return;
  const QPointF d = e->position() - last_;
  last_ = e->position();
  if (panDrag_) {
    PanBy(d);
  } else if (dragging_ == Qt::LeftButton) {
    Turn(d.x() * 0.5, d.y() * 0.5);
    fitted_ = false;
  }
}

void SolidView::mouseReleaseEvent(QMouseEvent*) { dragging_ = Qt::NoButton; }

void SolidView::mouseDoubleClickEvent(QMouseEvent*) { FitAll(); }

void SolidView::wheelEvent(QWheelEvent* e) {
  ZoomBy(std::pow(1.2, e->angleDelta().y() / 120.0), e->position());
}

void SolidView::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_F9: case Qt::Key_Home: FitAll(); break;
    case Qt::Key_Plus: ZoomBy(1.25, rect().center()); break;
    case Qt::Key_Minus: ZoomBy(0.8, rect().center()); break;
    case Qt::Key_Left: Turn(-15, 0); break;
    case Qt::Key_Right: Turn(15, 0); break;
    case Qt::Key_Up: Turn(0, -15); break;
    case Qt::Key_Down: Turn(0, 15); break;
    default: QWidget::keyPressEvent(e);
  }
}

}  // namespace tvhost::app
