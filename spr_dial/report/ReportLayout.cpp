// Page layout of the calculation sheet. Texts are measured once on a 1200 dpi reference device and broken
// into lines here, so that the screen, the printer and the PDF show the same lines on the same pages.
#include "ReportLayout.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace spr::report {
namespace {

constexpr double kReferenceDpi = 1200;
constexpr double kMmPerRefPixel = 25.4 / kReferenceDpi;
constexpr double kCellPadX = 1.2;      // mm
constexpr double kCellPadY = 0.7;
constexpr double kThinRule = 0.2;
constexpr double kThickRule = 0.4;
constexpr double kKeepTogether = 45;  // a table no higher than this (mm) is not split between pages
const QColor kHeaderFill(226, 226, 226);
const QColor kGroupFill(242, 242, 242);

const QImage& ReferenceDevice() {
  static const QImage image = [] {
    QImage i(8, 8, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(kReferenceDpi / 0.0254 + 0.5);
    i.setDotsPerMeterX(dotsPerMeter);
    i.setDotsPerMeterY(dotsPerMeter);
    return i;
  }();
  return image;
}

struct Style {
  double size = 9;
  bool bold = false;
  bool italic = false;
  bool operator<(const Style& o) const {
    return std::tie(size, bold, italic) < std::tie(o.size, o.bold, o.italic);
  }
};

class Measurer {
 public:
  explicit Measurer(QString family) : family_(std::move(family)) {}

  QFont FontOf(const Style& style) const {
    QFont font(family_);
    font.setPointSizeF(style.size);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    return font;
  }

  double LineHeight(const Style& style) {
    auto it = lineHeights_.find(style);
    if (it == lineHeights_.end()) {
      const QFontMetricsF metrics(FontOf(style), &ReferenceDevice());
      it = lineHeights_.emplace(style, metrics.lineSpacing() * kMmPerRefPixel).first;
    }
    return it->second;
  }

  // The lines of `text` broken at word boundaries (a word longer than the width anywhere) to fit `width`.
  QStringList Wrap(const QString& text, const Style& style, double width) {
    QStringList lines;
    const QFont font = FontOf(style);
    const double widthPx = std::max(1.0, width / kMmPerRefPixel);
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
      if (paragraph.isEmpty()) {
        lines.push_back(QString());
        continue;
      }
      QTextLayout layout(paragraph, font, &ReferenceDevice());
      QTextOption option;
      option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthPx);
        lines.push_back(paragraph.mid(line.textStart(), line.textLength()).trimmed());
      }
      layout.endLayout();
    }
    return lines;
  }

 private:
  QString family_;
  std::map<Style, double> lineHeights_;
};

class Layouter {
 public:
  Layouter(const ReportTemplate& t, const std::function<QString(const QString&)>& value)
      : t_(t), value_(value), measure_(t.fontFamily) {
    left_ = t.marginLeft;
    width_ = t.pageWidth - t.marginLeft - t.marginRight;
  }

  PreparedReport Run() {
    out_.title = t_.title;
    out_.fontFamily = t_.fontFamily;
    // The running parts are measured with wide page numbers so that the body never runs into them.
    const double headerHeight = PartHeight(t_.header);
    const double footerHeight = PartHeight(t_.footer);
    bodyTop_ = t_.marginTop + (headerHeight > 0 ? headerHeight + 4 : 0);
    bodyBottom_ = t_.pageHeight - t_.marginBottom - (footerHeight > 0 ? footerHeight + 4 : 0);
    NewPage();
    std::vector<const TemplateBlock*> shown;
    for (const TemplateBlock& block : t_.body)
      if (Shown(block.condition)) shown.push_back(&block);
    shown.push_back(nullptr);
    shown.push_back(nullptr);
    for (std::size_t i = 0; i + 2 < shown.size(); ++i) Block(*shown[i], shown[i + 1], shown[i + 2]);
    const int pages = out_.PageCount();
    for (int p = 0; p < pages; ++p) {
      pageNumber_ = p + 1;
      pageCount_ = pages;
      page_ = &out_.pages[static_cast<std::size_t>(p)];
      RunningPart(t_.header, t_.marginTop, headerHeight, true);
      RunningPart(t_.footer, t_.pageHeight - t_.marginBottom - footerHeight, footerHeight, false);
    }
    return std::move(out_);
  }

 private:
  QString Value(const QString& name) const {
    if (name == u"#page") return pageNumber_ > 0 ? QString::number(pageNumber_) : QStringLiteral("99");
    if (name == u"#pages") return pageCount_ > 0 ? QString::number(pageCount_) : QStringLiteral("99");
    if (name == u"#date") return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    return value_(name);
  }
  QString Expand(const QString& text) const {
    return ExpandText(text, [this](const QString& name) { return Value(name); }, t_.decimalSeparator);
  }
  bool Shown(const QString& condition) const {
    return condition.isEmpty() || EvaluateCondition(condition, [this](const QString& name) { return Value(name); });
  }

  void NewPage() {
    PreparedPage page;
    page.size = QSizeF(t_.pageWidth, t_.pageHeight);
    out_.pages.push_back(std::move(page));
    page_ = &out_.pages.back();
    y_ = bodyTop_;
  }
  bool AtPageTop() const { return y_ <= bodyTop_ + 0.01; }
  void EnsureRoom(double height) {
    if (y_ + height > bodyBottom_ && !AtPageTop()) NewPage();
  }

  void AddText(const QRectF& rect, const QString& text, const Style& style, int align) {
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.rect = rect;
    item.text = text;
    item.fontSize = style.size;
    item.bold = style.bold;
    item.italic = style.italic;
    item.align = align;
    page_->items.push_back(std::move(item));
  }
  void AddLine(QPointF a, QPointF b, double pen) {
    PageItem item;
    item.kind = PageItem::Kind::Line;
    item.rect = QRectF(a, b);
    item.penWidth = pen;
    page_->items.push_back(std::move(item));
  }
  void AddBox(const QRectF& rect, double pen, const QColor& fill) {
    PageItem item;
    item.kind = PageItem::Kind::Box;
    item.rect = rect;
    item.penWidth = pen;
    item.fill = fill;
    page_->items.push_back(std::move(item));
  }

  Style TextStyle(const TemplateBlock& block) const {
    Style s;
    switch (block.kind) {
      case TemplateBlock::Kind::Title: s = {t_.fontSize + 5, true, false}; break;
      case TemplateBlock::Kind::Subtitle: s = {t_.fontSize + 2, false, false}; break;
      case TemplateBlock::Kind::Heading: s = {t_.fontSize + 1.5, true, false}; break;
      default: s = {t_.fontSize, block.bold, false}; break;
    }
    if (block.fontSize > 0) s.size = block.fontSize;
    if (block.bold) s.bold = true;
    return s;
  }
  int TextAlign(const TemplateBlock& block) const {
    if (block.align) return block.align;
    return block.kind == TemplateBlock::Kind::Title || block.kind == TemplateBlock::Kind::Subtitle
               ? int(Qt::AlignHCenter)
               : int(Qt::AlignLeft);
  }
  double SpaceBefore(const TemplateBlock& block) const {
    switch (block.kind) {
      case TemplateBlock::Kind::Heading: return 4;
      case TemplateBlock::Kind::Table: case TemplateBlock::Kind::Fields: return 1;
      default: return 0;
    }
  }
  double SpaceAfter(const TemplateBlock& block) const {
    switch (block.kind) {
      case TemplateBlock::Kind::Title: return 1.5;
      case TemplateBlock::Kind::Subtitle: return 5;
      case TemplateBlock::Kind::Heading: return 1.5;
      case TemplateBlock::Kind::Text: return 1.2;
      default: return 2;
    }
  }

  // The height a block needs at least on the page where it starts (a heading is kept with it).
  double LeadHeight(const TemplateBlock& block) {
    switch (block.kind) {
      case TemplateBlock::Kind::Table:
      case TemplateBlock::Kind::Fields: {
        const Table table = Prepare(block);
        const double whole = table.Height();
        if (whole <= kKeepTogether) return SpaceBefore(block) + whole;
        double h = SpaceBefore(block) + table.headerHeight;
        for (std::size_t r = 0; r < table.rows.size() && r < 2; ++r) h += table.rows[r].height;
        return h;
      }
      case TemplateBlock::Kind::Spring: case TemplateBlock::Kind::Diagram: return block.height;
      case TemplateBlock::Kind::Space: case TemplateBlock::Kind::PageBreak: return 0;
      default: {
        const Style s = TextStyle(block);
        return std::min<double>(2, static_cast<double>(measure_.Wrap(Expand(block.text), s, width_).size())) *
               measure_.LineHeight(s);
      }
    }
  }

  void TextBlock(const TemplateBlock& block, const TemplateBlock* next, const TemplateBlock* afterNext) {
    const Style s = TextStyle(block);
    const QStringList lines = measure_.Wrap(Expand(block.text), s, width_);
    const double lh = measure_.LineHeight(s);
    const double before = AtPageTop() ? 0 : SpaceBefore(block);
    double keep = before + lh;
    if (block.kind == TemplateBlock::Kind::Heading) {
      keep = before + lh * static_cast<double>(lines.size()) + SpaceAfter(block) + (next ? LeadHeight(*next) : 0);
      // A short label block under a heading (the material line above its table) is only a lead-in: the
      // heading stays with what follows it too, or the heading and the label would be left at the page foot.
      if (next && afterNext && next->kind == TemplateBlock::Kind::Fields && Prepare(*next).Height() <= kKeepTogether)
        keep += SpaceAfter(*next) + LeadHeight(*afterNext);
    }
    EnsureRoom(keep);
    if (!AtPageTop()) y_ += before;
    for (const QString& line : lines) {
      EnsureRoom(lh);
      AddText(QRectF(left_, y_, width_, lh), line, s, TextAlign(block));
      y_ += lh;
    }
    if (block.kind == TemplateBlock::Kind::Title) {
      // A title is underlined across the sheet with a double rule.
      y_ += 1;
      AddLine(QPointF(left_, y_), QPointF(left_ + width_, y_), kThickRule);
      AddLine(QPointF(left_, y_ + 0.8), QPointF(left_ + width_, y_ + 0.8), kThinRule);
      y_ += 0.8;
    }
    y_ += SpaceAfter(block);
  }

  struct Cell {
    QStringList lines;
  };
  struct Row {
    std::vector<Cell> cells;
    double height = 0;
    bool group = false;
  };
  struct Table {
    std::vector<double> x;     // column left edges, absolute mm, with the right edge last
    Row header;
    double headerHeight = 0;
    std::vector<Row> rows;
    Style style, headStyle;
    double lineHeight = 0;
    double Height() const {
      double h = headerHeight;
      for (const Row& row : rows) h += row.height;
      return h;
    }
  };

  Table Prepare(const TemplateBlock& block) {
    Table table;
    table.style = Style{block.fontSize > 0 ? block.fontSize : t_.fontSize, false, false};
    table.headStyle = table.style;
    table.headStyle.bold = true;
    table.lineHeight = measure_.LineHeight(table.style);
    double total = 0;
    for (double w : block.widths) total += w;
    double x = left_;
    table.x.push_back(x);
    for (double w : block.widths) {
      x += width_ * w / total;
      table.x.push_back(x);
    }
    const auto columnWidth = [&](std::size_t c) { return table.x[c + 1] - table.x[c] - 2 * kCellPadX; };
    const auto makeRow = [&](const QStringList& cells, const Style& style) {
      Row row;
      std::size_t most = 1;
      for (qsizetype c = 0; c < cells.size(); ++c) {
        Cell cell{measure_.Wrap(Expand(cells[c]), style, columnWidth(static_cast<std::size_t>(c)))};
        most = std::max<std::size_t>(most, static_cast<std::size_t>(cell.lines.size()));
        row.cells.push_back(std::move(cell));
      }
      row.height = static_cast<double>(most) * table.lineHeight + 2 * kCellPadY;
      return row;
    };
    if (!block.header.isEmpty()) {
      table.header = makeRow(block.header, table.headStyle);
      table.headerHeight = table.header.height;
    }
    int numbered = 0;
    for (const TemplateRow& source : block.rows) {
      if (!Shown(source.condition)) continue;
      if (source.kind == TemplateRow::Kind::Group) {
        Row row;
        row.group = true;
        Cell cell{measure_.Wrap(Expand(source.cells.value(0)), table.headStyle, width_ - 2 * kCellPadX)};
        row.height = static_cast<double>(std::max<qsizetype>(1, cell.lines.size())) * table.lineHeight + 2 * kCellPadY;
        row.cells.push_back(std::move(cell));
        table.rows.push_back(std::move(row));
      } else if (block.numbering.isEmpty()) {
        table.rows.push_back(makeRow(source.cells, table.style));
      } else {
        QStringList cells = source.cells;
        // The number is text, not a template: "[[" keeps a bracket of the prefix literal.
        QString number = block.numbering + QString::number(++numbered);
        cells.prepend(number.replace(QLatin1Char('['), QStringLiteral("[[")));
        table.rows.push_back(makeRow(cells, table.style));
      }
    }
    return table;
  }

  void PlaceRow(const Table& table, const Row& row, const TemplateBlock& block, bool header, bool borders) {
    const double lh = table.lineHeight;
    if (row.group) {
      const QRectF box(table.x.front(), y_, table.x.back() - table.x.front(), row.height);
      AddBox(box, borders ? kThinRule : 0, kGroupFill);
      double ty = y_ + kCellPadY;
      for (const QString& line : row.cells.front().lines) {
        AddText(QRectF(box.left() + kCellPadX, ty, box.width() - 2 * kCellPadX, lh), line, table.headStyle,
                Qt::AlignLeft);
        ty += lh;
      }
      y_ += row.height;
      return;
    }
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      const QRectF box(table.x[c], y_, table.x[c + 1] - table.x[c], row.height);
      if (borders || header) AddBox(box, borders ? kThinRule : 0, header ? kHeaderFill : QColor());
      const auto& lines = row.cells[c].lines;
      int align = header ? int(Qt::AlignHCenter)
                         : (c < block.aligns.size() ? block.aligns[c] : int(Qt::AlignLeft));
      // Cells are centred vertically in their row.
      double ty = y_ + (row.height - static_cast<double>(lines.size()) * lh) / 2;
      for (const QString& line : lines) {
        AddText(QRectF(box.left() + kCellPadX, ty, box.width() - 2 * kCellPadX, lh), line,
                header ? table.headStyle : table.style, align);
        ty += lh;
      }
    }
    y_ += row.height;
  }

  void TableBlock(const TemplateBlock& block) {
    const bool borders = block.kind == TemplateBlock::Kind::Table;
    const Table table = Prepare(block);
    if (table.rows.empty()) return;
    if (!AtPageTop()) y_ += SpaceBefore(block);
    const double whole = table.Height();
    // A table that is split starts with its header and two rows, as much as a heading above it reserved.
    double lead = table.headerHeight;
    for (std::size_t r = 0; r < table.rows.size() && r < 2; ++r) lead += table.rows[r].height;
    EnsureRoom(whole <= kKeepTogether ? whole : lead);
    double top = y_;
    const auto frame = [&] {
      if (borders && y_ > top) AddBox(QRectF(table.x.front(), top, table.x.back() - table.x.front(), y_ - top),
                                      kThickRule, QColor());
    };
    if (table.headerHeight > 0) PlaceRow(table, table.header, block, true, borders);
    for (const Row& row : table.rows) {
      if (y_ + row.height > bodyBottom_ && y_ > top + table.headerHeight + 0.01) {
        frame();
        NewPage();
        top = y_;
        if (table.headerHeight > 0) PlaceRow(table, table.header, block, true, borders);
      }
      PlaceRow(table, row, block, false, borders);
    }
    frame();
    y_ += SpaceAfter(block);
  }

  // A picture's value: its text with the variables filled in, read as a number (0 when it is none).
  double BlockNumber(const TemplateBlock& block, const char* key) {
    QString text = Expand(block.values.value(QLatin1String(key)));
    text.remove(QLatin1Char(' '));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double x = text.toDouble(&ok);
    return ok && std::isfinite(x) ? x : 0.0;
  }

  // The characteristic M(α) of the spring: a line from the free state through the points 1, 2, 3 (α_i, M_i),
  // each with its projections to the axes and its values at them. Lines and texts only, so the screen, the
  // printer, the PDF and the prepared report draw it as vectors alike.
  void DiagramBlock(const TemplateBlock& block) {
    const double m[3] = {BlockNumber(block, "m1"), BlockNumber(block, "m2"), BlockNumber(block, "m3")};
    const double a[3] = {BlockNumber(block, "alpha1"), BlockNumber(block, "alpha2"), BlockNumber(block, "alpha3")};
    EnsureRoom(block.height);
    const QRectF frame(left_, y_, width_, block.height);
    AddBox(frame, kThinRule, QColor());
    y_ += block.height + SpaceAfter(block);
    if (!(m[2] > 0) || !(a[2] > 0)) return;  // no characteristic to draw
    const Style small{7, false, false};
    const double lh = measure_.LineHeight(small);
    // Plot area: room on the left for the torques, below for the angles, a margin above and to the right.
    const double plotLeft = frame.left() + 22, plotRight = frame.right() - 24;
    const double plotTop = frame.top() + 6, plotBottom = frame.bottom() - 3 * lh - 2;
    const double sx = (plotRight - plotLeft) / (a[2] * 1.08), sy = (plotBottom - plotTop) / (m[2] * 1.08);
    const auto at = [&](double alpha, double torque) {
      return QPointF(plotLeft + alpha * sx, plotBottom - torque * sy);
    };
    AddLine(QPointF(plotLeft, plotBottom), QPointF(plotRight, plotBottom), kThinRule);  // angle axis
    AddLine(QPointF(plotLeft, plotBottom), QPointF(plotLeft, plotTop - 2), kThinRule);  // torque axis
    const QString xLabel = block.header.value(0), yLabel = block.header.value(1);
    AddText(QRectF(plotRight + 1, plotBottom - lh / 2, 23, lh), xLabel, small, Qt::AlignLeft | Qt::AlignVCenter);
    AddText(QRectF(frame.left() + 1, plotTop - 2 - lh, 60, lh), yLabel, small, Qt::AlignLeft | Qt::AlignVCenter);
    AddLine(at(0, 0), at(a[2], m[2]), kThickRule);  // the characteristic, linear from the free state
    const QChar separator = t_.decimalSeparator;
    const auto value = [separator](double x) {
      return QString::number(x, 'f', 1).replace(QLatin1Char('.'), separator);
    };
    double lastLabel = plotBottom + lh;  // the torque captions climb; one too close to the last moves up
    for (int i = 0; i < 3; ++i) {
      const QPointF p = at(a[i], m[i]);
      const double labelY = std::min(p.y(), lastLabel - lh);
      lastLabel = labelY;
      AddLine(QPointF(p.x(), plotBottom), p, kThinRule);
      AddLine(QPointF(plotLeft, p.y()), p, kThinRule);
      AddText(QRectF(p.x() - 6, p.y() - lh - 0.5, 5.5, lh), QString::number(i + 1), small,
              Qt::AlignRight | Qt::AlignBottom);
      // Values at the axes, staggered so that close points do not overprint each other.
      AddText(QRectF(p.x() - 10, plotBottom + 0.5 + i * lh, 20, lh), value(a[i]), small, Qt::AlignHCenter | Qt::AlignTop);
      AddText(QRectF(frame.left() + 1, labelY - lh / 2, plotLeft - frame.left() - 2, lh), value(m[i]), small,
              Qt::AlignRight | Qt::AlignVCenter);
    }
  }

  void SpringBlock(const TemplateBlock& block) {
    const auto number = [&](const char* key) { return BlockNumber(block, key); };
    PageItem item;
    item.kind = PageItem::Kind::Spring;
    item.spring.outerDiameter = number("outer");
    item.spring.wireDiameter = number("wire");
    item.spring.turns = number("turns");
    item.spring.bodyLength = number("body");
    item.spring.leg1 = number("leg1");
    item.spring.leg2 = number("leg2");
    item.spring.alpha1 = number("alpha1");
    item.spring.alpha2 = number("alpha2");
    item.spring.alpha3 = number("alpha3");
    item.spring.decimalSeparator = t_.decimalSeparator;
    EnsureRoom(block.height);
    item.rect = QRectF(left_, y_, width_, block.height);
    AddBox(item.rect, kThinRule, QColor());
    page_->items.push_back(std::move(item));
    y_ += block.height + SpaceAfter(block);
  }

  // `next` and `afterNext`: the shown blocks that follow (nullptr at the end), which a heading keeps with it.
  void Block(const TemplateBlock& block, const TemplateBlock* next, const TemplateBlock* afterNext) {
    switch (block.kind) {
      case TemplateBlock::Kind::Title:
      case TemplateBlock::Kind::Subtitle:
      case TemplateBlock::Kind::Heading:
      case TemplateBlock::Kind::Text: TextBlock(block, next, afterNext); break;
      case TemplateBlock::Kind::Table:
      case TemplateBlock::Kind::Fields: TableBlock(block); break;
      case TemplateBlock::Kind::Spring: SpringBlock(block); break;
      case TemplateBlock::Kind::Diagram: DiagramBlock(block); break;
      case TemplateBlock::Kind::Space:
        if (!AtPageTop()) y_ = std::min(y_ + block.height, bodyBottom_);
        break;
      case TemplateBlock::Kind::PageBreak:
        if (!AtPageTop()) NewPage();
        break;
    }
  }

  double PartHeight(const std::vector<TemplateBlock>& part) {
    double h = 0;
    for (const TemplateBlock& block : part) {
      if (block.kind == TemplateBlock::Kind::Space) {
        h += block.height;
        continue;
      }
      const Style s = TextStyle(block);
      const QString text = Expand(block.text);
      const auto lines = text.contains(QLatin1Char('|')) ? 1 : measure_.Wrap(text, s, width_).size();
      h += static_cast<double>(lines) * measure_.LineHeight(s);
    }
    return h;
  }

  // Header (with a rule below) or footer (with a rule above) of the current page.
  void RunningPart(const std::vector<TemplateBlock>& part, double top, double height, bool header) {
    if (part.empty()) return;
    double y = top;
    for (const TemplateBlock& block : part) {
      if (block.kind == TemplateBlock::Kind::Space) {
        y += block.height;
        continue;
      }
      if (!Shown(block.condition)) continue;
      const Style s = TextStyle(block);
      const double lh = measure_.LineHeight(s);
      // A running line holds one text, or "left|right", or "left|centre|right".
      const QStringList parts = Expand(block.text).split(QLatin1Char('|'));
      if (parts.size() == 1) {
        for (const QString& line : measure_.Wrap(parts.front(), s, width_)) {
          AddText(QRectF(left_, y, width_, lh), line, s, TextAlign(block));
          y += lh;
        }
      } else {
        const int aligns[] = {Qt::AlignLeft, parts.size() == 2 ? int(Qt::AlignRight) : int(Qt::AlignHCenter),
                              Qt::AlignRight};
        for (qsizetype i = 0; i < parts.size() && i < 3; ++i)
          AddText(QRectF(left_, y, width_, lh), parts[i].trimmed(), s, aligns[i]);
        y += lh;
      }
    }
    const double ruleY = header ? top + height + 1.5 : top - 1.5;
    AddLine(QPointF(left_, ruleY), QPointF(left_ + width_, ruleY), kThinRule);
  }

  const ReportTemplate& t_;
  const std::function<QString(const QString&)>& value_;
  Measurer measure_;
  PreparedReport out_;
  PreparedPage* page_ = nullptr;
  double left_ = 0, width_ = 0, bodyTop_ = 0, bodyBottom_ = 0, y_ = 0;
  int pageNumber_ = 0, pageCount_ = 0;
};

}  // namespace

PreparedReport LayoutReport(const ReportTemplate& report, const std::function<QString(const QString&)>& value) {
  return Layouter(report, value).Run();
}

}  // namespace spr::report
