// mkfigures LIST OUTPUT.bmp: draws the strip of end figures of a torsion spring, one 120 x 125 picture per
// number of additional turns in LIST. Each picture shows the end view of the coil: the first leg fixed,
// pointing up, the second leg turned on clockwise by 360 degrees times the additional turns (both legs
// side by side for whole turns), an arc marking the angle between them, and the turns written beneath.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 125;

void DrawFigure(QPainter& painter, int index, double turns) {
  painter.save();
  painter.translate(index * kWidth, 0);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(60, 52);
  const double coil = 26;     // mean coil radius
  const double wire = 7;      // wire drawn this thick
  const double leg = 44;      // leg length from the centre

  // The coil seen from its end: a ring of wire.
  painter.setPen(QPen(QColor(40, 40, 40), wire, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(centre, coil, coil);
  painter.setPen(QPen(QColor(150, 150, 150), 1));
  painter.drawEllipse(centre, coil - wire / 2, coil - wire / 2);

  // A leg leaves the ring radially at angle a (degrees, counter-clockwise from the right).
  const auto legAt = [&](double degrees, const QColor& colour) {
    const double a = degrees * M_PI / 180.0;
    const QPointF out(std::cos(a), -std::sin(a));  // outward normal, screen y down
    const QPointF start = centre + out * coil;
    const QPointF end = start + out * (leg - coil);
    painter.setPen(QPen(colour, wire, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(start, end);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(end, wire * 0.55, wire * 0.55);
    painter.setBrush(Qt::NoBrush);
  };
  const double first = 90;  // up
  const double fraction = turns - std::floor(turns);
  const double second = first - 360.0 * fraction;
  const bool together = std::fabs(fraction) < 1e-9;
  legAt(together ? first + 9 : first, QColor(0, 0, 160));
  legAt(together ? first - 9 : second, QColor(170, 0, 0));

  // The angle between the legs, clockwise from the first.
  if (!together) {
    painter.setPen(QPen(QColor(0, 120, 0), 1.5, Qt::DashLine));
    const double r = coil + 9;
    QRectF arcBox(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    painter.drawArc(arcBox, static_cast<int>(first * 16), static_cast<int>(-360.0 * fraction * 16));
  }

  // The number of additional turns, with a decimal comma.
  painter.setPen(Qt::black);
  QFont font = painter.font();
  font.setPixelSize(14);
  font.setBold(true);
  painter.setFont(font);
  QString text = QString::number(turns, 'g', 3);
  text.replace(QLatin1Char('.'), QLatin1Char(','));
  painter.drawText(QRectF(0, 102, kWidth, 20), Qt::AlignCenter, QStringLiteral("n = ") + text);
  painter.restore();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkfigures LIST OUTPUT.bmp\n");
    return 2;
  }
  QFile list(QString::fromLocal8Bit(argv[1]));
  if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
    std::fprintf(stderr, "mkfigures: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<double> turns;
  QTextStream in(&list);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    bool ok = false;
    const double value = line.toDouble(&ok);
    if (!ok || value < 0) {
      std::fprintf(stderr, "mkfigures: not a number of turns: %s\n", qPrintable(line));
      return 1;
    }
    turns.push_back(value);
  }
  if (turns.empty()) {
    std::fprintf(stderr, "mkfigures: no figures in %s\n", argv[1]);
    return 1;
  }
  QImage strip(kWidth * static_cast<int>(turns.size()), kHeight, QImage::Format_RGB32);
  strip.fill(Qt::white);
  QPainter painter(&strip);
  for (std::size_t i = 0; i < turns.size(); ++i) DrawFigure(painter, static_cast<int>(i), turns[i]);
  painter.end();
  if (!strip.save(QString::fromLocal8Bit(argv[2]), "BMP")) {
    std::fprintf(stderr, "mkfigures: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
