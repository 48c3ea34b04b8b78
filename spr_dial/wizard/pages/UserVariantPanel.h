// The user variant panel of the variants page: three sets of inputs for a spring of the engineer's own
// (I: wire diameter and turns, II: pitch and turns, III: wire diameter, largest torque and largest angle),
// the standard wire diameters as a drop-down list and the turns as a drop-down strip. The page runs the
// calculation and puts the result into its table.
#pragma once

#include "records.h"

#include <QFrame>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace spr::wizard {

class DropDownEdit;
class TurnsStrip;

class UserVariantPanel : public QFrame {
  Q_OBJECT
 public:
  explicit UserVariantPanel(QWidget* parent);

  // Prefills the fields from a spring of the table and starts at variant I (inUserDataClick, step 3-4).
  void Prepare(const SpringResult& spring);
  // Without a spring to start from: empty fields, variant I.
  void PrepareEmpty();
  // 0, 1 or 2: the active input variant (the index the engine is told).
  int ActiveVariant() const;
  // Whether the active variant's fields make a spring to calculate (the check of pclVariantChange).
  bool VariantValid() const;
  // The variant check: enables the calculate buttons exactly for a valid variant, closes the drop-downs.
  void pclVariantChange();
  // The calculate buttons follow the active variant's fields as they are typed or picked.
  void UpdateCalculateButtons();
  // Copies the active variant's fields into Input.
  void CopyIntoInput() const;
  void HideDropDowns();
  double SelectedDiameter() const { return selectedDiameter_; }

  QComboBox* cmbVariantUser = nullptr;
  QStackedWidget* pclVariant = nullptr;
  QWidget* tstVar1 = nullptr;
  QWidget* tstVar2 = nullptr;
  QWidget* tstVar3 = nullptr;
  QToolButton* ButtonApply = nullptr;
  QToolButton* ButtonOK = nullptr;
  QLabel* lblDpr = nullptr;
  DropDownEdit* EditDpr = nullptr;
  QLabel* lblN_Spire = nullptr;
  DropDownEdit* EditNs = nullptr;
  QLabel* lblT = nullptr;
  QLineEdit* edtStep = nullptr;
  QLabel* lblN_Spire1 = nullptr;
  DropDownEdit* EditNs_ = nullptr;
  QLabel* lblDpr1 = nullptr;
  DropDownEdit* EditDpr1 = nullptr;
  QLabel* lblF3 = nullptr;
  QLineEdit* edtF3 = nullptr;
  QLabel* lblS3 = nullptr;
  QLineEdit* edtL3 = nullptr;
  QFrame* pnlDpr = nullptr;
  QTableWidget* StringGrid = nullptr;
  TurnsStrip* pnlNSPI = nullptr;

 signals:
  void ApplyRequested();  // ButtonApply: calculate, keep the panel
  void OkRequested();     // ButtonOK: calculate, close the panel

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void cmbVariantUserPropertiesChange(int index);
  void EditDprPropertiesInitPopup(DropDownEdit* edit);
  void EditDprPropertiesChange(QLineEdit* edit);
  void EditNsPropertiesInitPopup(DropDownEdit* edit);
  void StringGridNClick(const QString& text);
  void StringGridDblClick();
  void SelectDiameterCell(const QPoint& position);
  void MarkStandard();
  bool IsStandard(double diameter);

  double selectedDiameter_ = 0;
  std::optional<std::vector<double>> standard_;  // the base's diameters, read once per opening
  bool standardRead_ = false;
};

}  // namespace spr::wizard
