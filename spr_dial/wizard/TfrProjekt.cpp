// Design input page: opening from Input, the end-figure chooser and the check on Next.
#include "TfrProjekt.h"

#include "ClearanceWatcher.h"
#include "EndFigurePanel.h"
#include "PageTools.h"
#include "library_state.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace spr::wizard;
using spr::Input;

namespace {
constexpr int kEditWidth = 74;
constexpr int kLabelWidth = 200;  // captions wrap within it, a translation may be longer
}

TfrProjekt::TfrProjekt(QWidget* parent) : TfrBaseFrame(parent) {
  setObjectName(QStringLiteral("frProjekt"));
  lblClearance = MakeLabel(Body, "lblClearance", "Относительный инерционный зазор");
  EditClearance = MakeNumericEdit(Body, "EditClearance");
  lblSplineVidSPR = MakeLabel(Body, "lblSplineVidSPR", "Число дополнительных||витков");
  EditNs2 = MakeNumericEdit(Body, "EditNs2");
  pnlImage = new EndFigurePanel(Body);
  ScrollBarNs = pnlImage->ScrollBar();
  lblF1 = MakeLabel(Body, "lblF1", "Момент силы пружины при||предварительной деформации");
  lblF11 = MakeLabel(Body, "lblF11", "Нмм");
  EditF1 = MakeNumericEdit(Body, "EditF1");
  lblF2 = MakeLabel(Body, "lblF2", "Момент силы пружины при||рабочей деформации");
  lblF21 = MakeLabel(Body, "lblF21", "Нмм");
  EditF2 = MakeNumericEdit(Body, "EditF2");
  lblXodSPR = MakeLabel(Body, "lblXodSPR", "Рабочий угол закручивания");
  lblXodSPR1 = MakeLabel(Body, "lblXodSPR1", "градус");
  cmbAngleH = MakeAngleCombo(Body);
  lblDlinaSPR = MakeLabel(Body, "lblDlinaSPR", "Выносливость||пружины*");
  lblDlinaSPR1 = MakeLabel(Body, "lblDlinaSPR1", "циклов");
  EditL2 = MakeNumericEdit(Body, "EditL2");
  MakeReadOnly(EditNs2);
  for (QWidget* edit : {static_cast<QWidget*>(EditClearance), static_cast<QWidget*>(EditNs2),
                        static_cast<QWidget*>(EditF1), static_cast<QWidget*>(EditF2),
                        static_cast<QWidget*>(cmbAngleH), static_cast<QWidget*>(EditL2)})
    edit->setFixedWidth(kEditWidth);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(6);
  const auto addRow = [grid](int row, QLabel* label, QWidget* edit, QLabel* unit) {
    label->setWordWrap(true);
    label->setFixedWidth(kLabelWidth);
    grid->addWidget(label, row, 0, Qt::AlignVCenter);
    grid->addWidget(edit, row, 1, Qt::AlignVCenter);
    if (unit) grid->addWidget(unit, row, 2, Qt::AlignVCenter);
  };
  addRow(0, lblClearance, EditClearance, nullptr);
  addRow(1, lblF1, EditF1, lblF11);
  addRow(2, lblF2, EditF2, lblF21);
  addRow(3, lblXodSPR, cmbAngleH, lblXodSPR1);
  addRow(4, lblDlinaSPR, EditL2, lblDlinaSPR1);
  grid->setRowStretch(5, 1);
  grid->setColumnStretch(3, 1);

  auto* figure = new QVBoxLayout;
  figure->setSpacing(4);
  figure->addWidget(lblSplineVidSPR, 0, Qt::AlignLeft);
  figure->addWidget(EditNs2, 0, Qt::AlignLeft);
  figure->addWidget(pnlImage, 0, Qt::AlignLeft);
  figure->addStretch(1);

  auto* columns = new QHBoxLayout(Body);
  columns->setContentsMargins(8, 8, 8, 6);
  columns->setSpacing(6);
  columns->addLayout(grid, 1);
  columns->addLayout(figure, 0);

  clearance_ = new ClearanceWatcher(EditClearance);
  connect(ScrollBarNs, &QScrollBar::valueChanged, this, &TfrProjekt::ScrollBarNsChange);
}

void TfrProjekt::prProjektShow(QObject* /*sender*/) {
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
  prProjektShowEdit();
}

void TfrProjekt::prProjektShowEdit() {
  EditNs2->setText(FixedEditText(5, 3, Input.AddTurns));
  EditF1->setText(FixedEditText(5, 3, Input.TorqueM1));
  EditF2->setText(FixedEditText(5, 3, Input.TorqueM2));
  EditL2->setText(FixedEditText(7, 0, Input.Endurance));
  SetFigurePosition(Input.FigurePosition);
}

// Sets the scroll bar and runs its change even when the position stays (it rewrites the turns edit).
void TfrProjekt::SetFigurePosition(int position) {
  {
    const QSignalBlocker blocker(ScrollBarNs);
    ScrollBarNs->setValue(position);
  }
  ScrollBarNsChange(ScrollBarNs->value());
}

void TfrProjekt::ScrollBarNsChange(int position) {
  Input.FigureIndex = position - 1;
  pnlImage->ShowPicture(Input.FigureIndex);
  Input.FigureTurns = FigureTurnsAt(position);
  EditNs2->setText(FixedEditText(5, 3, Input.FigureTurns));
}

bool TfrProjekt::ListParamSpringProjekt() {
  bool ok = true;
  // A clearance shown in red is outside its limits and is not handed to the engine.
  double clearance = 0;
  if (ClearanceWatcher::Valid(EditClearance->text(), &clearance) && clearance > 0.0001)
    Input.Clearance = clearance;
  else
    ok = false;
  Input.TorqueM1 = ReadEdit(EditF1->text());
  Input.TorqueM2 = ReadEdit(EditF2->text());
  if (!(Input.TorqueM2 > 0.0001) || !(Input.TorqueM2 > Input.TorqueM1)) ok = false;
  Input.AddTurns = ReadEdit(EditNs2->text());
  Input.WorkAngle = ReadEdit(cmbAngleH->currentText());
  Input.AngleIndex = cmbAngleH->currentIndex();
  if (!(Input.WorkAngle > 0.0001)) ok = false;
  Input.FigurePosition = ScrollBarNs->value();
  Input.Endurance = GradeHasEndurance(Input.SpringGrade) ? ReadEdit(EditL2->text()) : 0.0;
  if (!ok) ShowCheckFailed();
  return ok;
}

void TfrProjekt::HideFigureScrollBar() { ScrollBarNs->hide(); }
