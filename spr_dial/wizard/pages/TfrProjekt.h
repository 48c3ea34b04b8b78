// Design input page: the loading data of a torsion spring for a design calculation (clearance, end figure,
// torques at preliminary and working deformation, working twist angle, endurance).
#pragma once

#include "TfrInputPage.h"

class QLabel;
class QLineEdit;
class QObject;

class TfrProjekt : public TfrInputPage {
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

  QLabel* lblF2 = nullptr;
  QLabel* lblF21 = nullptr;
  QLineEdit* EditF2 = nullptr;
};
