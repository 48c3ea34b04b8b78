// Cell painting for the small drop-down grids (36-pixel cells of the diameter list and the turn strips):
// the text right-aligned with a one-pixel margin and never elided, so "0.800" or "300.0" stays whole.
#pragma once

#include <QStyledItemDelegate>

namespace spr::wizard {

class TightCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace spr::wizard
