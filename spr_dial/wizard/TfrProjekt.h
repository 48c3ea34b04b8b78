// Design input page: the loading data of a torsion spring for a design calculation (clearance, end figure,
// torques at preliminary and working deformation, working twist angle, endurance).
#pragma once

#include "TfrBaseFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QObject;
class QScrollBar;

namespace spr::wizard {
class ClearanceWatcher;
class EndFigurePanel;
}  // namespace spr::wizard

class TfrProjekt : public TfrBaseFrame {
  Q_OBJECT
 public:
  explicit TfrProjekt(QWidget* parent = nullptr);

  // Opening operation the shell calls right after creating the page.
  void prProjektShow(QObject* sender);
  // Writes the record's values into the edits.
  void prProjektShowEdit();
  // Check on Next: copies the controls into Input; false (after the message) when a value is missing.
  bool ListParamSpringProjekt();
  // Called by the shell when the design calculation has succeeded.
  void HideFigureScrollBar();

  QLabel* lblClearance = nullptr;
  QLineEdit* EditClearance = nullptr;
  QLabel* lblSplineVidSPR = nullptr;
  QLineEdit* EditNs2 = nullptr;
  spr::wizard::EndFigurePanel* pnlImage = nullptr;
  QScrollBar* ScrollBarNs = nullptr;
  QLabel* lblF1 = nullptr;
  QLabel* lblF11 = nullptr;
  QLineEdit* EditF1 = nullptr;
  QLabel* lblF2 = nullptr;
  QLabel* lblF21 = nullptr;
  QLineEdit* EditF2 = nullptr;
  QLabel* lblXodSPR = nullptr;
  QLabel* lblXodSPR1 = nullptr;
  QComboBox* cmbAngleH = nullptr;
  QLabel* lblDlinaSPR = nullptr;
  QLabel* lblDlinaSPR1 = nullptr;
  QLineEdit* EditL2 = nullptr;

 private:
  void ScrollBarNsChange(int position);
  void SetFigurePosition(int position);

  spr::wizard::ClearanceWatcher* clearance_ = nullptr;
};
