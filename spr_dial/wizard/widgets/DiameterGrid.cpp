// Standard wire diameter grid: its shared settings, its size and its cell texts.
#include "DiameterGrid.h"

#include "message_service.h"
#include "text_functions.h"
#include "translation.h"

#include <QHeaderView>
#include <QPalette>
#include <QTableWidget>

namespace spr::wizard {

void SetUpDiameterGrid(QTableWidget* grid) {
  grid->setColumnCount(kDiameterColumns);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setMinimumSectionSize(kDiameterCellWidth);
  grid->horizontalHeader()->setDefaultSectionSize(kDiameterCellWidth);
  grid->verticalHeader()->setMinimumSectionSize(kDiameterRowHeight);
  grid->verticalHeader()->setDefaultSectionSize(kDiameterRowHeight);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setFrameShape(QFrame::NoFrame);
  grid->setMouseTracking(true);
  grid->viewport()->setMouseTracking(true);
  QPalette face = grid->palette();
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  grid->setPalette(face);
}

int DiameterGridRows(int count) { return (count + kDiameterColumns - 1) / kDiameterColumns; }

int DiameterGridHeight(int rows) { return kDiameterRowHeight * rows + 5; }

QString DiameterCellText(double diameter) {
  const int decimals = diameter < 1 ? 3 : (diameter < 10 ? 2 : 1);
  return QString::fromStdString(FixedText(6, decimals, diameter));
}

void ShowSpringDiameterMissing() {
  ShowMessage(Translate("Не задан") + " " + Translate("диаметр пружины."), MessageIcon::Exclamation);
}

}  // namespace spr::wizard
