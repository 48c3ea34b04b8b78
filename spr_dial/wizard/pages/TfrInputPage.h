// Base of the design and verification input pages: the loading data both ask for (clearance, end figure,
// preliminary torque, working twist angle, endurance), their layout, their opening from Input and their check.
#pragma once

#include "TfrBaseFrame.h"

#include <QPointer>
#include <QString>

#include <initializer_list>
#include <string>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMargins;
class QScrollBar;

namespace spr::wizard {
class ClearanceWatcher;
class EndFigurePanel;
}  // namespace spr::wizard

class TfrInputPage : public TfrBaseFrame {
  Q_OBJECT
 public:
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

 protected:
  static constexpr int kEditWidth = 86;
  static constexpr int kLabelWidth = 200;  // captions wrap within it, a translation may be longer

  explicit TfrInputPage(QWidget* parent);

  // The controls are made in two parts so that a page's own controls can stand between them in the focus
  // order: first the clearance, the end figure and the preliminary torque, then the angle and the endurance.
  void MakeClearanceFigureTorque();
  void MakeAngleEndurance();

  // A row of the caption grid: caption, edit and unit (none for a value without one).
  struct Row {
    QLabel* label;
    QWidget* edit;
    QLabel* unit;
  };
  // Where an edit without a unit stands: in the edit column alone, or across the unit column too (an edit
  // wider than the others then leaves the unit column where it is).
  enum class UnitlessEdit { EditColumn, AcrossUnitColumn };
  QGridLayout* LayRows(std::initializer_list<Row> rows, int verticalSpacing, UnitlessEdit unitless);
  // The caption grid at the left, the end figure column at the right, in the page area.
  void LayColumns(QGridLayout* grid, const QMargins& margins);

  // Opening from Input: the clearance kept within its limits, the pictures, the figure, the angle and the
  // endurance as the grade allows.
  void ShowLoadData();
  // The edits of the shared values from Input; the figure last, as it rewrites the additional turns.
  void ShowLoadEdits();
  // Copies the shared values into Input; false when the clearance is outside its limits or no angle is
  // chosen (the page adds its own checks and shows the message).
  bool ReadLoadData();

  // The first field a check refused, with what it allows; ShowFault names it in the message.
  void Refuse(QWidget* field, const QLabel* caption, std::string allowed);
  void ShowFault();
  // The interval of the clearance as the page shows numbers: "0,05 … 0,25".
  static std::string ClearanceRange();

 private:
  struct Fault {
    QPointer<QWidget> field;
    QString caption;
    std::string allowed;
  };
  Fault fault_;
  void ScrollBarNsChange(int position);
  void SetFigurePosition(int position);

  spr::wizard::ClearanceWatcher* clearance_ = nullptr;
};
