// Turn strip: cells, pointer selection, picking, and the auto-repeat of the arrow buttons.
#include "TurnsStrip.h"

#include "RepeatTimer.h"
#include "TightCellDelegate.h"
#include "text_functions.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

namespace spr::wizard {

TurnsStrip::TurnsStrip(const QString& panelName, const QString& leftName, const QString& gridName,
                       const QString& rightName, QWidget* parent)
    : QFrame(parent) {
  setObjectName(panelName);
  setFrameShape(QFrame::Box);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(1);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a drop-down exactly as big as its strip
  const auto makeArrow = [this](const QString& name, Qt::ArrowType arrow) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setFixedSize(20, 20);
    button->setFocusPolicy(Qt::NoFocus);
    button->installEventFilter(this);
    return button;
  };
  left_ = makeArrow(leftName, Qt::LeftArrow);
  grid_ = new QTableWidget(1, 5, this);
  grid_->setObjectName(gridName);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setMinimumSectionSize(kCellWidth);
  for (int column = 0; column < 5; ++column) grid_->setColumnWidth(column, kCellWidth);
  grid_->setRowHeight(0, kRowHeight);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setFrameShape(QFrame::NoFrame);
  grid_->setShowGrid(true);
  grid_->setFixedSize(5 * kCellWidth, kRowHeight);
  grid_->setItemDelegate(new TightCellDelegate(grid_));
  QFont small = grid_->font();
  small.setPixelSize(11);
  grid_->setFont(small);
  grid_->setMouseTracking(true);
  grid_->viewport()->setMouseTracking(true);
  grid_->viewport()->installEventFilter(this);
  grid_->installEventFilter(this);
  for (int column = 0; column < 5; ++column) {
    auto* item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->setItem(0, column, item);
  }
  right_ = makeArrow(rightName, Qt::RightArrow);
  layout->addWidget(left_);
  layout->addWidget(grid_);
  layout->addWidget(right_);
  setFocusProxy(grid_);
}

TurnsStrip::~TurnsStrip() = default;

QString TurnsStrip::CellText(int column) const {
  const QTableWidgetItem* item = grid_->item(0, column);
  return item ? item->text() : QString();
}

void TurnsStrip::Open(double value) {
  Release();
  value_ = value;
  Fill();
  grid_->setCurrentCell(0, 2);
}

void TurnsStrip::Fill() {
  if (!rules_.fill) return;
  const StripCells cells = rules_.fill(value_);
  // A cell shows its value exactly: a picked quarter turn (59.75) must not come back as 59.8.
  for (int column = 0; column < 5; ++column) {
    const double value = cells.values[column];
    grid_->item(0, column)->setText(QString::fromStdString(FixedText(5, StripDecimals(value), value)));
  }
  left_->setEnabled(cells.leftEnabled);
  right_->setEnabled(cells.rightEnabled);
}

void TurnsStrip::Step(Direction direction) {
  const auto& step = direction == Direction::Left ? rules_.down : rules_.up;
  if (!step) return;
  value_ = step(value_);
  Fill();
}

void TurnsStrip::Press(Direction direction) {
  const QToolButton* button = direction == Direction::Left ? left_ : right_;
  if (!button->isEnabled()) return;
  Step(direction);
  if (!button->isEnabled()) return;  // the bound is reached: nothing to repeat
  direction_ = direction;
  if (!timer_) {
    timer_ = CreateRepeatTimer();
    timer_->onTimeout = [this] { TimerExpired(); };
  }
  timer_->Start(kFirstRepeatMs);
}

void TurnsStrip::Release() {
  direction_ = Direction::None;
  if (timer_) timer_->Stop();
}

void TurnsStrip::TimerExpired() {
  if (direction_ == Direction::None) {
    Release();
    return;
  }
  if (timer_->Interval() != kRepeatMs) timer_->SetInterval(kRepeatMs);
  const Direction direction = direction_;
  Step(direction);
  // A button disabled at its bound receives no release any more.
  if (!(direction == Direction::Left ? left_ : right_)->isEnabled()) Release();
}

int TurnsStrip::ColumnAt(int x) const { return std::clamp(x / kCellWidth, 0, grid_->columnCount() - 1); }

bool TurnsStrip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == left_ || watched == right_) {
    const Direction direction = watched == left_ ? Direction::Left : Direction::Right;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Press(direction);
    } else if (event->type() == QEvent::MouseButtonRelease) {
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Release();
    } else if (event->type() == QEvent::EnabledChange) {
      if (!static_cast<QWidget*>(watched)->isEnabled() && direction_ == direction) Release();
    }
    return false;
  }
  if (watched == grid_->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      grid_->setCurrentCell(0, ColumnAt(static_cast<QMouseEvent*>(event)->position().toPoint().x()));
    } else if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        const int column = ColumnAt(mouse->position().toPoint().x());
        grid_->setCurrentCell(0, column);
        emit CellPicked(CellText(column));
        return true;
      }
    }
    return false;
  }
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      emit CellPicked(CellText(std::max(0, grid_->currentColumn())));
      return true;
    }
  }
  return false;
}

void TurnsStrip::hideEvent(QHideEvent* event) {
  Release();
  QFrame::hideEvent(event);
}

}  // namespace spr::wizard
