// Verification input page: the rest of a given torsion spring (clearance, end figure, preliminary torque,
// working twist angle, endurance, number of working turns and its change), the two turn counts also picked
// from drop-down strips with auto-repeat arrows.
#pragma once

#include "TfrBaseFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QObject;
class QScrollBar;

namespace spr::wizard {
class ClearanceWatcher;
class DropDownEdit;
class EndFigurePanel;
class TurnsStrip;
}  // namespace spr::wizard

class TfrVerify : public TfrBaseFrame {
  Q_OBJECT
 public:
  explicit TfrVerify(QWidget* parent = nullptr);

  // Opening operation the shell calls right after creating the page.
  void prVerifyShow(QObject* sender);
  void prVerifyShowEdit();
  // Check on Next: copies the controls into Input; false (after the message) when a value is missing.
  bool ListParamSpringVerify();

  QLabel* lblClearance = nullptr;
  QLineEdit* EditClearance = nullptr;
  QLabel* lblSplineVidSPR = nullptr;
  QLineEdit* EditNs2 = nullptr;
  spr::wizard::EndFigurePanel* pnlImage = nullptr;
  QScrollBar* ScrollBarNs = nullptr;
  QLabel* lblF1 = nullptr;
  QLabel* lblF11 = nullptr;
  QLineEdit* EditF1 = nullptr;
  QLabel* lblXodSPR = nullptr;
  QLabel* lblXodSPR1 = nullptr;
  QComboBox* cmbAngleH = nullptr;
  QLabel* lblDlinaSPR = nullptr;
  QLabel* lblDlinaSPR1 = nullptr;
  QLineEdit* EditL2 = nullptr;
  QLabel* Label2 = nullptr;
  spr::wizard::DropDownEdit* pedtNSPI = nullptr;
  spr::wizard::TurnsStrip* pnlNSPI = nullptr;
  QLabel* Label7 = nullptr;
  spr::wizard::DropDownEdit* pedtDLNS = nullptr;
  spr::wizard::TurnsStrip* pnlDLNS = nullptr;

 private:
  void ScrollBarNsChange(int position);
  void SetFigurePosition(int position);
  void cxPopupEdit1PropertiesInitPopup();
  void pedtDLNSPropertiesInitPopup();
  void StringGridNClick(const QString& text);
  void StringGridDClick(const QString& text);

  spr::wizard::ClearanceWatcher* clearance_ = nullptr;
};
