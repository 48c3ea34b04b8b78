// The results view page: the calculation report of the current spring in a preview that fills the page,
// and a toolbar button with the report menu.
#pragma once

#include "TfrBaseFrame.h"

#include <QPointer>

class QMenu;
class QToolBar;
class QToolButton;

namespace spr::report {
class Report;
class ReportPreview;
}  // namespace spr::report

class TfrViewCalc : public TfrBaseFrame {
  Q_OBJECT
 public:
  explicit TfrViewCalc(QWidget* parent = nullptr);
  ~TfrViewCalc() override;

  // The opening operation: page width, the report built into the preview, the preview shown.
  void prViewCalcShow(QObject* sender);
  // Sets the preview to the page-width mode.
  void prViewCalcCreate();
  // The preview's scale: 0..6 zoom 200, 150, 100, 75, 50, 25, 10 %; 7 whole page; 8 page width;
  // 9 two pages. Any other mode does nothing.
  void ListForm(int mode);
  // Hides and destroys the preview (the shell does this before it destroys the page).
  void HidePreview();

  // The report object of the wizard form (its child named "frReportCRS"), or one of the page's own.
  spr::report::Report* ReportObject();
  // The wizard's report menu (its child named "pmnReport"), or one of the page's own.
  QMenu* ReportPopup();

  QPointer<spr::report::ReportPreview> frPreviewCalc;
  QWidget* Panel3 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* itmViewParam = nullptr;

 private:
  spr::report::Report* ownReport_ = nullptr;
  QMenu* ownMenu_ = nullptr;
};
