// Column titles of the variants grid: several lines where a title needs them, the header as high as the
// longest title, and a sort mark drawn for every marked column (the model's UserRole).
#pragma once

#include <QHeaderView>

namespace spr::wizard {

class TitleHeaderView : public QHeaderView {
  Q_OBJECT
 public:
  explicit TitleHeaderView(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  QRect TextRect(const QRect& section) const;
};

}  // namespace spr::wizard
