// Design input page: its torque at working deformation besides the shared loading data, and the check on Next.
#include "TfrProjekt.h"

#include "PageTools.h"
#include "library_state.h"
#include "translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QScrollBar>

using namespace spr::wizard;
using spr::Input;

TfrProjekt::TfrProjekt(QWidget* parent) : TfrInputPage(parent) {
  setObjectName(QStringLiteral("frProjekt"));
  MakeClearanceFigureTorque();
  lblF2 = MakeLabel(Body, "lblF2", "Момент силы пружины при||рабочей деформации");
  lblF21 = MakeLabel(Body, "lblF21", "Нмм");
  EditF2 = MakeNumericEdit(Body, "EditF2");
  EditF2->setFixedWidth(kEditWidth);
  MakeAngleEndurance();

  QGridLayout* grid = LayRows({{lblClearance, EditClearance, nullptr},
                               {lblF1, EditF1, lblF11},
                               {lblF2, EditF2, lblF21},
                               {lblXodSPR, cmbAngleH, lblXodSPR1},
                               {lblDlinaSPR, EditL2, lblDlinaSPR1}},
                              6, UnitlessEdit::EditColumn);
  LayColumns(grid, QMargins(8, 8, 8, 6));
}

void TfrProjekt::prProjektShow(QObject* /*sender*/) {
  ShowLoadData();
  prProjektShowEdit();
}

void TfrProjekt::prProjektShowEdit() {
  EditF2->setText(FixedEditText(5, 3, Input.TorqueM2));
  ShowLoadEdits();
}

bool TfrProjekt::ListParamSpringProjekt() {
  bool ok = ReadLoadData();
  Input.TorqueM2 = ReadEdit(EditF2->text());
  if (!(Input.TorqueM2 > 0.0001) || !(Input.TorqueM2 > Input.TorqueM1)) {
    ok = false;
    // Above the preliminary torque, which the message gives as the page writes numbers.
    Refuse(EditF2, lblF2,
           "> 0, > " + spr::InterfaceNumber(Input.TorqueM1, 3) + " " + spr::Translate("Нмм") + " (M1)");
  }
  if (!ok) ShowFault();
  return ok;
}

void TfrProjekt::HideFigureScrollBar() { ScrollBarNs->hide(); }
