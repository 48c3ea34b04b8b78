// Verification input page: opening from Input, the end figure, the turn strips and the check on Next.
#include "TfrVerify.h"

#include "ClearanceWatcher.h"
#include "DropDownEdit.h"
#include "EndFigurePanel.h"
#include "PageTools.h"
#include "TurnsStrip.h"
#include "library_state.h"
#include "text_functions.h"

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

DropDownEdit* MakeDropDown(QWidget* parent, const char* name) {
  auto* edit = new DropDownEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->DropDownAction()->setObjectName(QLatin1String(name) + QLatin1String("DropDown"));
  return edit;
}
}  // namespace

TfrVerify::TfrVerify(QWidget* parent) : TfrBaseFrame(parent) {
  setObjectName(QStringLiteral("frVerify"));
  lblClearance = MakeLabel(Body, "lblClearance", "Относительный инерционный зазор");
  EditClearance = MakeNumericEdit(Body, "EditClearance");
  lblSplineVidSPR = MakeLabel(Body, "lblSplineVidSPR", "Число дополнительных||витков");
  EditNs2 = MakeNumericEdit(Body, "EditNs2");
  pnlImage = new EndFigurePanel(Body);
  ScrollBarNs = pnlImage->ScrollBar();
  lblF1 = MakeLabel(Body, "lblF1", "Момент силы пружины при||предварительной деформации");
  lblF11 = MakeLabel(Body, "lblF11", "Нмм");
  EditF1 = MakeNumericEdit(Body, "EditF1");
  lblXodSPR = MakeLabel(Body, "lblXodSPR", "Рабочий угол закручивания");
  lblXodSPR1 = MakeLabel(Body, "lblXodSPR1", "градус");
  cmbAngleH = MakeAngleCombo(Body);
  lblDlinaSPR = MakeLabel(Body, "lblDlinaSPR", "Выносливость||пружины*");
  lblDlinaSPR1 = MakeLabel(Body, "lblDlinaSPR1", "циклов");
  EditL2 = MakeNumericEdit(Body, "EditL2");
  Label2 = MakeLabel(Body, "Label2", "Число рабочих\r\nвитков пружины");
  pedtNSPI = MakeDropDown(Body, "pedtNSPI");
  Label7 = MakeLabel(Body, "Label7", "На сколько изменится\r\nчисло витков пружины (-/+)");
  pedtDLNS = MakeDropDown(Body, "pedtDLNS");
  MakeReadOnly(EditNs2);

  pnlNSPI = new TurnsStrip(QStringLiteral("pnlNSPI"), QStringLiteral("ButtonLeftN"), QStringLiteral("StringGridN"),
                           QStringLiteral("ButtonRightN"), this);
  pnlNSPI->SetRules({FillTurnsStrip, StepTurnsDown, StepTurnsUp});
  pedtNSPI->SetPopup(pnlNSPI, Qt::AlignRight);
  pnlDLNS = new TurnsStrip(QStringLiteral("pnlDLNS"), QStringLiteral("ButtonLeftD"), QStringLiteral("StringGridD"),
                           QStringLiteral("ButtonRightD"), this);
  pnlDLNS->SetRules({[](double d) { return FillChangeStrip(Input.WorkTurns, d); },
                     [](double d) { return StepChangeDown(Input.WorkTurns, d); },
                     [](double d) { return StepChangeUp(Input.WorkTurns, d); }});
  pedtDLNS->SetPopup(pnlDLNS, Qt::AlignRight);

  for (QWidget* edit : std::initializer_list<QWidget*>{EditClearance, EditNs2, EditF1, cmbAngleH, EditL2})
    edit->setFixedWidth(kEditWidth);
  pedtNSPI->setFixedWidth(kEditWidth + 24);  // room for the drop-down button
  pedtDLNS->setFixedWidth(kEditWidth + 24);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(5);
  const auto addRow = [grid](int row, QLabel* label, QWidget* edit, QLabel* unit) {
    label->setWordWrap(true);
    label->setFixedWidth(kLabelWidth);
    grid->addWidget(label, row, 0, Qt::AlignVCenter);
    if (unit) {
      grid->addWidget(edit, row, 1, Qt::AlignVCenter);
      grid->addWidget(unit, row, 2, Qt::AlignVCenter);
    } else {
      grid->addWidget(edit, row, 1, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    }
  };
  addRow(0, lblClearance, EditClearance, nullptr);
  addRow(1, lblF1, EditF1, lblF11);
  addRow(2, lblXodSPR, cmbAngleH, lblXodSPR1);
  addRow(3, lblDlinaSPR, EditL2, lblDlinaSPR1);
  addRow(4, Label2, pedtNSPI, nullptr);
  addRow(5, Label7, pedtDLNS, nullptr);
  grid->setRowStretch(6, 1);
  grid->setColumnStretch(3, 1);

  auto* figure = new QVBoxLayout;
  figure->setSpacing(4);
  figure->addWidget(lblSplineVidSPR, 0, Qt::AlignLeft);
  figure->addWidget(EditNs2, 0, Qt::AlignLeft);
  figure->addWidget(pnlImage, 0, Qt::AlignLeft);
  figure->addStretch(1);

  auto* columns = new QHBoxLayout(Body);
  columns->setContentsMargins(8, 6, 8, 4);
  columns->setSpacing(6);
  columns->addLayout(grid, 1);
  columns->addLayout(figure, 0);

  clearance_ = new ClearanceWatcher(EditClearance);
  connect(ScrollBarNs, &QScrollBar::valueChanged, this, &TfrVerify::ScrollBarNsChange);
  connect(pedtNSPI, &DropDownEdit::InitPopup, this, &TfrVerify::cxPopupEdit1PropertiesInitPopup);
  connect(pedtDLNS, &DropDownEdit::InitPopup, this, &TfrVerify::pedtDLNSPropertiesInitPopup);
  connect(pnlNSPI, &TurnsStrip::CellPicked, this, &TfrVerify::StringGridNClick);
  connect(pnlDLNS, &TurnsStrip::CellPicked, this, &TfrVerify::StringGridDClick);
}

void TfrVerify::prVerifyShow(QObject* /*sender*/) {
  pedtNSPI->setText(FixedEditText(5, 3, Input.WorkTurns));
  pedtDLNS->setText(FixedEditText(5, 3, Input.EngineValue1408));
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
  prVerifyShowEdit();
}

void TfrVerify::prVerifyShowEdit() {
  EditNs2->setText(FixedEditText(5, 3, Input.AddTurns));
  EditF1->setText(FixedEditText(5, 3, Input.TorqueM1));
  Input.EngineValue960 = Input.TorqueM1;
  EditL2->setText(FixedEditText(7, 0, Input.Endurance));
  SetFigurePosition(Input.FigurePosition);
}

void TfrVerify::SetFigurePosition(int position) {
  {
    const QSignalBlocker blocker(ScrollBarNs);
    ScrollBarNs->setValue(position);
  }
  ScrollBarNsChange(ScrollBarNs->value());
}

void TfrVerify::ScrollBarNsChange(int position) {
  Input.FigureIndex = position - 1;
  pnlImage->ShowPicture(Input.FigureIndex);
  Input.FigureTurns = FigureTurnsAt(position);
  EditNs2->setText(FixedEditText(5, 3, Input.FigureTurns));
}

void TfrVerify::cxPopupEdit1PropertiesInitPopup() {
  pnlNSPI->Open(spr::ReadNumberChecked(ToStd(pedtNSPI->text())));
}

// The change strip works on the number of turns the engineer sees now, so the record takes it first.
void TfrVerify::pedtDLNSPropertiesInitPopup() {
  Input.WorkTurns = spr::ReadNumberChecked(ToStd(pedtNSPI->text()));
  pnlDLNS->Open(spr::ReadNumberChecked(ToStd(pedtDLNS->text())));
}

void TfrVerify::StringGridNClick(const QString& text) {
  pedtNSPI->setText(text);
  pedtNSPI->HidePopup();
  ScrollBarNs->setFocus(Qt::PopupFocusReason);
}

void TfrVerify::StringGridDClick(const QString& text) {
  pedtDLNS->setText(text);
  pedtDLNS->HidePopup();
  ScrollBarNs->setFocus(Qt::PopupFocusReason);
}

bool TfrVerify::ListParamSpringVerify() {
  bool ok = true;
  double clearance = 0;
  if (ClearanceWatcher::Valid(EditClearance->text(), &clearance) && clearance > 0.0001)
    Input.Clearance = clearance;
  else
    ok = false;
  Input.TorqueM1 = ReadEdit(EditF1->text());
  Input.EngineValue960 = Input.TorqueM1;  // the engine's copy follows the edited torque
  Input.AddTurns = ReadEdit(EditNs2->text());
  Input.WorkAngle = ReadEdit(cmbAngleH->currentText());
  Input.AngleIndex = cmbAngleH->currentIndex();
  if (!(Input.WorkAngle > 0.0001)) ok = false;
  Input.WorkTurns = ReadEdit(pedtNSPI->text());
  Input.EngineValue1408 = ReadEdit(pedtDLNS->text());
  if (!(Input.WorkTurns + Input.EngineValue1408 > 0)) ok = false;
  Input.FigurePosition = ScrollBarNs->value();
  Input.Endurance = GradeHasEndurance(Input.SpringGrade) ? ReadEdit(EditL2->text()) : 0.0;
  if (!ok) ShowCheckFailed();
  return ok;
}
