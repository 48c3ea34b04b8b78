// Tight cells: the style draws the cell, the delegate its text.
#include "TightCellDelegate.h"

#include <QApplication>
#include <QPainter>

namespace spr::wizard {

void TightCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const QString text = cell.text;
  cell.text.clear();
  const QWidget* widget = cell.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  painter->save();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
  painter->restore();
  painter->save();
  const bool selected = cell.state & QStyle::State_Selected;
  painter->setPen(cell.palette.color(cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                     selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(cell.font);
  painter->drawText(cell.rect.adjusted(1, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
  painter->restore();
}

}  // namespace spr::wizard
