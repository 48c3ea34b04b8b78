// Verification input page: the rest of a given torsion spring (clearance, end figure, preliminary torque,
// working twist angle, endurance, number of working turns and its change), the two turn counts also picked
// from drop-down strips with auto-repeat arrows.
#pragma once

#include "TfrInputPage.h"

class QLabel;
class QObject;

namespace spr::wizard {
class DropDownEdit;
class TurnsStrip;
}  // namespace spr::wizard

class TfrVerify : public TfrInputPage {
  Q_OBJECT
 public:
  explicit TfrVerify(QWidget* parent = nullptr);

  // Opening operation the shell calls right after creating the page.
  void prVerifyShow(QObject* sender);
  void prVerifyShowEdit();
  // Check on Next: copies the controls into Input; false (after the message) when a value is missing.
  bool ListParamSpringVerify();

  QLabel* Label2 = nullptr;
  spr::wizard::DropDownEdit* pedtNSPI = nullptr;
  spr::wizard::TurnsStrip* pnlNSPI = nullptr;
  QLabel* Label7 = nullptr;
  spr::wizard::DropDownEdit* pedtDLNS = nullptr;
  spr::wizard::TurnsStrip* pnlDLNS = nullptr;

 private:
  void cxPopupEdit1PropertiesInitPopup();
  void pedtDLNSPropertiesInitPopup();
  void StringGridNClick(const QString& text);
  void StringGridDClick(const QString& text);
};
