// Variants table page: the candidate springs of a design calculation, one row per element of
// DesignVariants; the engineer picks a row (the shell takes it on Next) or computes a variant of his own
// on the user variant panel.
#pragma once

#include "TfrBaseFrame.h"

class QAction;
class QFrame;
class QObject;
class QTableView;
class QToolButton;

namespace spr::wizard {
class TitleHeaderView;
class UserVariantPanel;
class VariantsModel;
}  // namespace spr::wizard

class TfrResulTable : public TfrBaseFrame {
  Q_OBJECT
 public:
  static constexpr int kHelpTable = 320;
  static constexpr int kHelpUserVariant = 330;
  // Rows the table holds, engine candidates and user variants together; a user variant calculated into a
  // full table replaces the one in the last row.
  static constexpr int kMaxRows = 20;

  explicit TfrResulTable(QWidget* parent = nullptr);

  // Opening operation the shell calls once after creating the page: fills the table from DesignVariants.
  void ResulTableCreate(QObject* sender);
  // The highlighted row counted from 1; 0 when the table has no current row.
  int CurrentRecordNumber() const;
  bool UserPanelVisible() const;
  // Index of the last row, -1 while the table is empty.
  int LastRow() const { return lastRow_; }
  // 330 while the user variant panel is shown, else 320.
  int HelpContext() const { return helpContext_; }

  spr::wizard::VariantsModel* RxMDResult = nullptr;
  QFrame* pnlGrid = nullptr;
  QTableView* DBGridEh = nullptr;
  QToolButton* btnUser = nullptr;
  spr::wizard::UserVariantPanel* pnlUserData = nullptr;
  QAction* acEcs = nullptr;

  // The user variant panel's calculation (ButtonApply) and the same closing the panel (ButtonOK).
  void ButtonApplyClick();
  void ButtonOKClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DBGridEhCellClick();
  void btnUserClick();
  void inUserDataClick();
  void SetUserPanelVisible(bool visible);
  void SetTitles();
  void MakeCurrent(int row);

  spr::wizard::TitleHeaderView* titles_ = nullptr;
  int lastRow_ = -1;
  int helpContext_ = kHelpTable;
};
