// Input page base: the shared loading controls, their layout, the end-figure chooser, opening and check.
#include "TfrInputPage.h"

#include "ClearanceWatcher.h"
#include "EndFigurePanel.h"
#include "PageTools.h"
#include "library_state.h"
#include "translation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace spr::wizard;
using spr::Input;
using spr::Translate;

TfrInputPage::TfrInputPage(QWidget* parent) : TfrBaseFrame(parent) {}

void TfrInputPage::MakeClearanceFigureTorque() {
  lblClearance = MakeLabel(Body, "lblClearance", "Относительный инерционный зазор");
  EditClearance = MakeNumericEdit(Body, "EditClearance");
  lblSplineVidSPR = MakeLabel(Body, "lblSplineVidSPR", "Число дополнительных||витков");
  EditNs2 = MakeNumericEdit(Body, "EditNs2");
  pnlImage = new EndFigurePanel(Body);
  ScrollBarNs = pnlImage->ScrollBar();
  lblF1 = MakeLabel(Body, "lblF1", "Момент силы пружины при||предварительной деформации");
  lblF11 = MakeLabel(Body, "lblF11", "Нмм");
  EditF1 = MakeNumericEdit(Body, "EditF1");
  MakeReadOnly(EditNs2);
  for (QWidget* edit : std::initializer_list<QWidget*>{EditClearance, EditNs2, EditF1}) edit->setFixedWidth(kEditWidth);

  clearance_ = new ClearanceWatcher(EditClearance);
  // The limits the red colour stands for.
  EditClearance->setToolTip(FromStd(Translate("Относительный инерционный зазор") + ": " + ClearanceRange()));
  connect(ScrollBarNs, &QScrollBar::valueChanged, this, &TfrInputPage::ScrollBarNsChange);
}

void TfrInputPage::MakeAngleEndurance() {
  lblXodSPR = MakeLabel(Body, "lblXodSPR", "Рабочий угол закручивания");
  lblXodSPR1 = MakeLabel(Body, "lblXodSPR1", "градус");
  cmbAngleH = MakeAngleCombo(Body);
  lblDlinaSPR = MakeLabel(Body, "lblDlinaSPR", "Выносливость||пружины*");
  lblDlinaSPR1 = MakeLabel(Body, "lblDlinaSPR1", "циклов");
  EditL2 = MakeNumericEdit(Body, "EditL2");
  for (QWidget* edit : std::initializer_list<QWidget*>{cmbAngleH, EditL2}) edit->setFixedWidth(kEditWidth);
}

QGridLayout* TfrInputPage::LayRows(std::initializer_list<Row> rows, int verticalSpacing, UnitlessEdit unitless) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(verticalSpacing);
  int row = 0;
  for (const Row& r : rows) {
    r.label->setWordWrap(true);
    r.label->setFixedWidth(kLabelWidth);
    grid->addWidget(r.label, row, 0, Qt::AlignVCenter);
    if (r.unit) {
      grid->addWidget(r.edit, row, 1, Qt::AlignVCenter);
      grid->addWidget(r.unit, row, 2, Qt::AlignVCenter);
    } else if (unitless == UnitlessEdit::AcrossUnitColumn) {
      grid->addWidget(r.edit, row, 1, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
      grid->addWidget(r.edit, row, 1, Qt::AlignVCenter);
    }
    ++row;
  }
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(3, 1);
  return grid;
}

void TfrInputPage::LayColumns(QGridLayout* grid, const QMargins& margins) {
  auto* figure = new QVBoxLayout;
  figure->setSpacing(4);
  figure->addWidget(lblSplineVidSPR, 0, Qt::AlignLeft);
  figure->addWidget(EditNs2, 0, Qt::AlignLeft);
  figure->addWidget(pnlImage, 0, Qt::AlignLeft);
  figure->addStretch(1);

  auto* columns = new QHBoxLayout(Body);
  columns->setContentsMargins(margins);
  columns->setSpacing(6);
  columns->addLayout(grid, 1);
  columns->addLayout(figure, 0);
}

void TfrInputPage::ShowLoadData() {
  Input.Clearance = ClearanceWatcher::Corrected(Input.Clearance);
  EditClearance->setText(FixedEditText(5, 3, Input.Clearance));
  pnlImage->LoadPictures();
  ScrollBarNs->setMaximum(4);
  SetFigurePosition(Input.FigureIndex + 1);
  SelectAngle(cmbAngleH, Input.WorkAngle);
  const bool endurance = GradeHasEndurance(Input.SpringGrade);
  lblDlinaSPR->setEnabled(endurance);
  lblDlinaSPR1->setEnabled(endurance);
  EditL2->setEnabled(endurance);
  Input.Endurance = EnduranceForGrade(Input.SpringGrade, Input.Endurance);
}

void TfrInputPage::ShowLoadEdits() {
  EditNs2->setText(FixedEditText(5, 3, Input.AddTurns));
  EditF1->setText(FixedEditText(5, 3, Input.TorqueM1));
  EditL2->setText(FixedEditText(7, 0, Input.Endurance));
  SetFigurePosition(Input.FigurePosition);
}

// Sets the scroll bar and runs its change even when the position stays (it rewrites the turns edit).
void TfrInputPage::SetFigurePosition(int position) {
  {
    const QSignalBlocker blocker(ScrollBarNs);
    ScrollBarNs->setValue(position);
  }
  ScrollBarNsChange(ScrollBarNs->value());
}

void TfrInputPage::ScrollBarNsChange(int position) {
  Input.FigureIndex = position - 1;
  pnlImage->ShowPicture(Input.FigureIndex);
  Input.FigureTurns = FigureTurnsAt(position);
  EditNs2->setText(FixedEditText(5, 3, Input.FigureTurns));
}

std::string TfrInputPage::ClearanceRange() {
  return spr::InterfaceNumber(0.05, 2) + " \u2026 " + spr::InterfaceNumber(0.25, 2);
}

void TfrInputPage::Refuse(QWidget* field, const QLabel* caption, std::string allowed) {
  if (fault_.field) return;  // the first one is named
  fault_ = Fault{field, caption ? caption->text() : QString(), std::move(allowed)};
}

void TfrInputPage::ShowFault() {
  if (fault_.field) ShowCheckFailed(fault_.field, fault_.caption, fault_.allowed);
  else ShowCheckFailed();
}

bool TfrInputPage::ReadLoadData() {
  bool ok = true;
  fault_ = Fault{};
  // A clearance shown in red is outside its limits and is not handed to the engine.
  double clearance = 0;
  if (ClearanceWatcher::Valid(EditClearance->text(), &clearance) && clearance > 0.0001) {
    Input.Clearance = clearance;
  } else {
    ok = false;
    Refuse(EditClearance, lblClearance, ClearanceRange());
  }
  Input.TorqueM1 = ReadEdit(EditF1->text());
  Input.AddTurns = ReadEdit(EditNs2->text());
  Input.WorkAngle = ReadEdit(cmbAngleH->currentText());
  Input.AngleIndex = cmbAngleH->currentIndex();
  if (!(Input.WorkAngle > 0.0001)) {
    ok = false;
    Refuse(cmbAngleH, lblXodSPR, "> 0 " + Translate("градус"));
  }
  Input.FigurePosition = ScrollBarNs->value();
  Input.Endurance = GradeHasEndurance(Input.SpringGrade) ? ReadEdit(EditL2->text()) : 0.0;
  return ok;
}
