// The spring class page: class, grade, material and outer diameter of the spring and, for a verification
// calculation, the wire diameter with its drop-down list of standard diameters.
#pragma once

#include "TfrBaseFrame.h"

#include <QPointer>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class TSpinEdit;

class TfrSpringKlass : public TfrBaseFrame {
  Q_OBJECT
 public:
  explicit TfrSpringKlass(QWidget* parent = nullptr);
  ~TfrSpringKlass() override;

  // The opening sequence, run by the shell right after it created the page.
  void prKlassCreate(QObject* sender);
  // The check on Next: copies the controls into Input; false after the message when something is missing.
  bool ListParamSpringKlass();

  // --- event handlers ---
  void EditKlassPropertiesChange();
  void EditTypePropertiesChange();
  void EditKlassExit();
  void EditTypeExit();
  void ComboBoxMatPropertiesChange();
  void BitBtnOth_MatClick();
  void EditKlassKeyDown();  // also of EditDiam1, ComboBoxMat, EditDpr1 and BitBtnOth_Mat
  void EditDpr1PropertiesInitPopup();
  void EditDpr1Exit();
  void StringGridClick(int row, int column);
  void StringGridDblClick();
  void StringGridMouseMove(const QPoint& position);
  void CloseDropDown();
  bool DropDownVisible() const;

  // The material list rebuild after class or grade changed.
  void RebuildMaterialList();
  // The wire diameter the drop-down grid and the edit check share.
  double SelectedWireDiameter() const { return selectedWire_; }

  QLabel* lblKlass = nullptr;
  TSpinEdit* EditKlass = nullptr;
  QLabel* lblType = nullptr;
  TSpinEdit* EditType = nullptr;
  QLabel* LabelMat = nullptr;
  QComboBox* ComboBoxMat = nullptr;
  QToolButton* BitBtnOth_Mat = nullptr;
  QLabel* lblDiam1 = nullptr;
  QLineEdit* EditDiam1 = nullptr;
  QWidget* pnlAddParam = nullptr;
  QLabel* lblDpr1 = nullptr;
  QLineEdit* EditDpr1 = nullptr;
  QToolButton* btnDpr1DropDown = nullptr;
  QFrame* pnlDpr = nullptr;  // the drop-down panel (a popup window)
  QTableWidget* StringGrid = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillGrid();
  void SetEditColour(QLineEdit* edit, bool red);
  bool NextAllowedByMaterial() const;
  void SetNextEnabled(bool enabled);
  int CalcKind() const;

  double selectedWire_ = 0;
  int preselectColumn_ = 0;
  int preselectRow_ = 0;
  bool gridFilled_ = false;
  bool chosenFromGrid_ = false;
  bool updating_ = false;
  int materialList_ = 0;  // the list ComboBoxMat shows (MaterialListFor)
  // The untranslated name of the entry ComboBoxMat shows: the material's identity, whatever the dictionary
  // makes of its text.
  std::string CurrentMaterialName() const;
};
