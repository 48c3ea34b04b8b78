// Multi-line column titles with sort marks.
#include "TitleHeaderView.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

#include <algorithm>

namespace spr::wizard {
namespace {
constexpr int kMarkWidth = 7;  // the mark sits in the top right corner, clear of centred text
constexpr int kMargin = 2;
}  // namespace

TitleHeaderView::TitleHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setDefaultAlignment(Qt::AlignCenter);
  connect(this, &QHeaderView::sectionResized, this, [this] {
    updateGeometry();
    if (auto* view = qobject_cast<QAbstractItemView*>(parentWidget()))
      QMetaObject::invokeMethod(view, "updateGeometries", Qt::QueuedConnection);
  });
}

QRect TitleHeaderView::TextRect(const QRect& section) const {
  return section.adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

QSize TitleHeaderView::sizeHint() const {
  QSize hint = QHeaderView::sizeHint();
  if (!model()) return hint;
  int height = fontMetrics().height() + 2 * kMargin;
  for (int section = 0; section < count(); ++section) {
    if (isSectionHidden(section)) continue;
    const QString title = model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    const QRect area = TextRect(QRect(0, 0, std::max(sectionSize(section), 20), 10000));
    const QRect needed = fontMetrics().boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, title);
    height = std::max(height, needed.height() + 2 * kMargin + 2);
  }
  hint.setHeight(height);
  return hint;
}

void TitleHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid() || !model()) return;
  QStyleOptionHeader option;
  initStyleOption(&option);
  option.rect = rect;
  option.section = logicalIndex;
  option.text.clear();
  option.sortIndicator = QStyleOptionHeader::None;
  painter->save();
  style()->drawControl(QStyle::CE_Header, &option, painter, this);
  painter->restore();  // the style leaves a clip of its own label area behind
  painter->save();
  const QString title = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
  painter->setPen(palette().color(QPalette::ButtonText));
  painter->drawText(TextRect(rect), Qt::AlignCenter | Qt::TextWordWrap, title);
  if (model()->headerData(logicalIndex, Qt::Horizontal, Qt::UserRole).toBool()) {
    const QPointF top(rect.right() - kMargin - kMarkWidth / 2.0, rect.top() + kMargin + 1);
    QPainterPath mark;
    mark.moveTo(top);
    mark.lineTo(top + QPointF(kMarkWidth / 2.0, 5));
    mark.lineTo(top + QPointF(-kMarkWidth / 2.0, 5));
    mark.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(mark, palette().color(QPalette::ButtonText));
  }
  painter->restore();
}

}  // namespace spr::wizard
