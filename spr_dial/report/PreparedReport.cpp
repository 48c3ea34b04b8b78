// Painting prepared pages at any scale, and the prepared-report file (UTF-8 JSON).
#include "PreparedReport.h"

#include "SheetText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cmath>

namespace spr::report {
namespace {

constexpr int kFormatVersion = 1;
const char* const kFormatName = "spring-prepared-report";
constexpr int kMaxPages = 1000;
constexpr int kMaxItemsPerPage = 20000;

const char* KindName(PageItem::Kind kind) {
  switch (kind) {
    case PageItem::Kind::Text: return "text";
    case PageItem::Kind::Line: return "line";
    case PageItem::Kind::Box: return "box";
    case PageItem::Kind::Spring: return "spring";
  }
  return "text";
}

}  // namespace

void PreparedReport::RenderPage(QPainter& painter, int index, const QRectF& target) const {
  if (index < 0 || index >= PageCount()) return;
  const PreparedPage& page = pages[static_cast<std::size_t>(index)];
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.translate(target.topLeft());
  painter.scale(target.width() / page.size.width(), target.height() / page.size.height());
  painter.fillRect(QRectF(QPointF(0, 0), page.size), Qt::white);
  for (const PageItem& item : page.items) {
    switch (item.kind) {
      case PageItem::Kind::Text:
        painter.setPen(Qt::black);
        DrawSheetText(painter, item.rect, item.align | Qt::AlignVCenter | Qt::TextDontClip, item.text,
                      SheetFont(fontFamily, item.bold, item.italic), item.fontSize);
        break;
      case PageItem::Kind::Line: {
        QPen pen(Qt::black, item.penWidth);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
        break;
      }
      case PageItem::Kind::Box: {
        if (item.fill.isValid()) painter.fillRect(item.rect, item.fill);
        if (item.penWidth > 0) {
          QPen pen(Qt::black, item.penWidth);
          pen.setJoinStyle(Qt::MiterJoin);
          painter.setPen(pen);
          painter.setBrush(Qt::NoBrush);
          painter.drawRect(item.rect);
        }
        break;
      }
      case PageItem::Kind::Spring:
        DrawSpringPicture(painter, item.rect, item.spring, fontFamily);
        break;
    }
  }
  painter.restore();
}

QString PreparedReport::PageText(int index) const {
  QString text;
  if (index < 0 || index >= PageCount()) return text;
  for (const PageItem& item : pages[static_cast<std::size_t>(index)].items) {
    if (item.kind != PageItem::Kind::Text) continue;
    text += item.text;
    text += QLatin1Char('\n');
  }
  return text;
}

QByteArray PreparedReport::Serialize() const {
  QJsonArray pageArray;
  for (const PreparedPage& page : pages) {
    QJsonArray items;
    for (const PageItem& item : page.items) {
      QJsonObject o;
      o[QStringLiteral("k")] = QLatin1String(KindName(item.kind));
      o[QStringLiteral("x")] = item.rect.x();
      o[QStringLiteral("y")] = item.rect.y();
      o[QStringLiteral("w")] = item.rect.width();
      o[QStringLiteral("h")] = item.rect.height();
      switch (item.kind) {
        case PageItem::Kind::Text:
          o[QStringLiteral("text")] = item.text;
          o[QStringLiteral("pt")] = item.fontSize;
          if (item.bold) o[QStringLiteral("bold")] = true;
          if (item.italic) o[QStringLiteral("italic")] = true;
          o[QStringLiteral("align")] = item.align;
          break;
        case PageItem::Kind::Line:
          o[QStringLiteral("pen")] = item.penWidth;
          break;
        case PageItem::Kind::Box:
          o[QStringLiteral("pen")] = item.penWidth;
          if (item.fill.isValid()) o[QStringLiteral("fill")] = item.fill.name();
          break;
        case PageItem::Kind::Spring: {
          const SpringPictureData& s = item.spring;
          o[QStringLiteral("D")] = s.outerDiameter;
          o[QStringLiteral("d")] = s.wireDiameter;
          o[QStringLiteral("n")] = s.turns;
          o[QStringLiteral("L")] = s.bodyLength;
          o[QStringLiteral("l1")] = s.leg1;
          o[QStringLiteral("l2")] = s.leg2;
          o[QStringLiteral("a1")] = s.alpha1;
          o[QStringLiteral("a2")] = s.alpha2;
          o[QStringLiteral("a3")] = s.alpha3;
          if (s.decimalSeparator != QLatin1Char(',')) o[QStringLiteral("sep")] = QString(s.decimalSeparator);
          break;
        }
      }
      items.append(o);
    }
    QJsonObject p;
    p[QStringLiteral("width")] = page.size.width();
    p[QStringLiteral("height")] = page.size.height();
    p[QStringLiteral("items")] = items;
    pageArray.append(p);
  }
  QJsonObject root;
  root[QStringLiteral("format")] = QLatin1String(kFormatName);
  root[QStringLiteral("version")] = kFormatVersion;
  root[QStringLiteral("title")] = title;
  root[QStringLiteral("font")] = fontFamily;
  root[QStringLiteral("pages")] = pageArray;
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

namespace {

struct BadFile {
  QString text;
};

double Number(const QJsonObject& o, const char* key, double low, double high) {
  const QJsonValue v = o.value(QLatin1String(key));
  // A missing value reads as 0 only where 0 is allowed: a text without its size would load, save as size 0
  // and then never load again.
  if (v.isUndefined()) {
    if (low > 0 || high < 0) throw BadFile{QStringLiteral("нет значения \"%1\"").arg(QLatin1String(key))};
    return 0;
  }
  const double x = v.toDouble(std::nan(""));
  if (!std::isfinite(x) || x < low || x > high)
    throw BadFile{QStringLiteral("недопустимое значение \"%1\"").arg(QLatin1String(key))};
  return x;
}

}  // namespace

std::optional<PreparedReport> PreparedReport::Deserialize(const QByteArray& data, QString* error) {
  QJsonParseError parseError{};
  const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
  try {
    if (document.isNull()) throw BadFile{parseError.errorString()};
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName))
      throw BadFile{QStringLiteral("это не файл подготовленного отчета")};
    if (root.value(QStringLiteral("version")).toInt() != kFormatVersion)
      throw BadFile{QStringLiteral("неизвестная версия файла")};
    PreparedReport report;
    report.title = root.value(QStringLiteral("title")).toString();
    if (root.contains(QStringLiteral("font"))) report.fontFamily = root.value(QStringLiteral("font")).toString();
    const QJsonArray pageArray = root.value(QStringLiteral("pages")).toArray();
    if (pageArray.isEmpty()) throw BadFile{QStringLiteral("в отчете нет страниц")};
    if (pageArray.size() > kMaxPages) throw BadFile{QStringLiteral("слишком много страниц")};
    for (const QJsonValue& pageValue : pageArray) {
      const QJsonObject p = pageValue.toObject();
      PreparedPage page;
      page.size = QSizeF(Number(p, "width", 10, 2000), Number(p, "height", 10, 2000));
      if (page.size.width() < 10 || page.size.height() < 10) throw BadFile{QStringLiteral("нет размера страницы")};
      const QJsonArray items = p.value(QStringLiteral("items")).toArray();
      if (items.size() > kMaxItemsPerPage) throw BadFile{QStringLiteral("слишком много элементов на странице")};
      for (const QJsonValue& itemValue : items) {
        const QJsonObject o = itemValue.toObject();
        PageItem item;
        const QString kind = o.value(QStringLiteral("k")).toString();
        item.rect = QRectF(Number(o, "x", -2000, 2000), Number(o, "y", -2000, 2000), Number(o, "w", -2000, 2000),
                           Number(o, "h", -2000, 2000));
        if (kind == u"text") {
          item.kind = PageItem::Kind::Text;
          item.text = o.value(QStringLiteral("text")).toString();
          item.fontSize = Number(o, "pt", 1, 200);
          item.bold = o.value(QStringLiteral("bold")).toBool();
          item.italic = o.value(QStringLiteral("italic")).toBool();
          item.align = static_cast<int>(Number(o, "align", 0, 0xffff));
        } else if (kind == u"line" || kind == u"box") {
          item.kind = kind == u"line" ? PageItem::Kind::Line : PageItem::Kind::Box;
          item.penWidth = Number(o, "pen", 0, 20);
          if (o.contains(QStringLiteral("fill"))) {
            item.fill = QColor(o.value(QStringLiteral("fill")).toString());
            if (!item.fill.isValid()) throw BadFile{QStringLiteral("недопустимый цвет")};
          }
        } else if (kind == u"spring") {
          item.kind = PageItem::Kind::Spring;
          item.spring.outerDiameter = Number(o, "D", 0, 1e5);
          item.spring.wireDiameter = Number(o, "d", 0, 1e5);
          item.spring.turns = Number(o, "n", 0, 1e4);
          item.spring.bodyLength = Number(o, "L", 0, 1e6);
          item.spring.leg1 = Number(o, "l1", 0, 1e6);
          item.spring.leg2 = Number(o, "l2", 0, 1e6);
          item.spring.alpha1 = Number(o, "a1", -1e5, 1e5);
          item.spring.alpha2 = Number(o, "a2", -1e5, 1e5);
          item.spring.alpha3 = Number(o, "a3", -1e5, 1e5);
          // Reports saved before the separator was kept are Russian ones.
          if (o.value(QStringLiteral("sep")).toString() == u".") item.spring.decimalSeparator = QLatin1Char('.');
        } else {
          throw BadFile{QStringLiteral("неизвестный элемент \"%1\"").arg(kind)};
        }
        page.items.push_back(std::move(item));
      }
      report.pages.push_back(std::move(page));
    }
    return report;
  } catch (const BadFile& fault) {
    if (error) *error = fault.text;
    return std::nullopt;
  }
}

}  // namespace spr::report
