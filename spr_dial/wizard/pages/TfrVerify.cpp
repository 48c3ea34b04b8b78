// Verification input page: its turn strips besides the shared loading data, and the check on Next.
#include "TfrVerify.h"

#include "DropDownEdit.h"
#include "PageTools.h"
#include "TurnsStrip.h"
#include "library_state.h"
#include "text_functions.h"

#include <QLineEdit>
#include <QComboBox>
#include <QLabel>
#include <QMargins>
#include <QScrollBar>

using namespace spr::wizard;
using spr::Input;

TfrVerify::TfrVerify(QWidget* parent) : TfrInputPage(parent) {
  setObjectName(QStringLiteral("frVerify"));
  MakeClearanceFigureTorque();
  MakeAngleEndurance();
  Label2 = MakeLabel(Body, "Label2", "Число рабочих\r\nвитков пружины");
  pedtNSPI = MakeDropDown(Body, "pedtNSPI");
  Label7 = MakeLabel(Body, "Label7", "На сколько изменится\r\nчисло витков пружины (-/+)");
  pedtDLNS = MakeDropDown(Body, "pedtDLNS");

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

  pedtNSPI->setFixedWidth(kEditWidth + 24);  // room for the drop-down button
  pedtDLNS->setFixedWidth(kEditWidth + 24);

  QGridLayout* grid = LayRows({{lblClearance, EditClearance, nullptr},
                               {lblF1, EditF1, lblF11},
                               {lblXodSPR, cmbAngleH, lblXodSPR1},
                               {lblDlinaSPR, EditL2, lblDlinaSPR1},
                               {Label2, pedtNSPI, nullptr},
                               {Label7, pedtDLNS, nullptr}},
                              5, UnitlessEdit::AcrossUnitColumn);
  LayColumns(grid, QMargins(8, 6, 8, 4));

  connect(pedtNSPI, &DropDownEdit::InitPopup, this, &TfrVerify::cxPopupEdit1PropertiesInitPopup);
  connect(pedtDLNS, &DropDownEdit::InitPopup, this, &TfrVerify::pedtDLNSPropertiesInitPopup);
  connect(pnlNSPI, &TurnsStrip::CellPicked, this, &TfrVerify::StringGridNClick);
  connect(pnlDLNS, &TurnsStrip::CellPicked, this, &TfrVerify::StringGridDClick);
}

void TfrVerify::prVerifyShow(QObject* /*sender*/) {
  pedtNSPI->setText(FixedEditText(5, 3, Input.WorkTurns));
  pedtDLNS->setText(FixedEditText(5, 3, Input.EngineValue1408));
  ShowLoadData();
  prVerifyShowEdit();
}

void TfrVerify::prVerifyShowEdit() {
  Input.EngineValue960 = Input.TorqueM1;
  ShowLoadEdits();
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
  bool ok = ReadLoadData();
  Input.EngineValue960 = Input.TorqueM1;  // the engine's copy follows the edited torque
  Input.WorkTurns = ReadEdit(pedtNSPI->text());
  Input.EngineValue1408 = ReadEdit(pedtDLNS->text());
  if (!(Input.WorkTurns + Input.EngineValue1408 > 0)) {
    ok = false;
    Refuse(pedtNSPI, Label2, "n + \u0394n > 0");
  }
  if (!ok) ShowFault();
  return ok;
}
