// The report menu of the results view: saving the input data, saving, loading and printing the prepared
// report, the scale submenu and the (disabled) page navigation.
#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace spr::report {

class Report;

class ReportMenu : public QObject {
  Q_OBJECT
 public:
  // Fills `menu` with the items; the object is a child of `menu` and acts on `report` (not owned).
  ReportMenu(Report* report, QMenu* menu);

  QAction* imSaveData = nullptr;
  QAction* imReportSave = nullptr;
  QAction* imReportLoad = nullptr;
  QAction* imReportPrint = nullptr;
  QMenu* imReportScale = nullptr;
  QAction* imScale200 = nullptr;
  QAction* imScale150 = nullptr;
  QAction* imScale100 = nullptr;
  QAction* imScale75 = nullptr;
  QAction* imScale50 = nullptr;
  QAction* imScale25 = nullptr;
  QAction* imScale10 = nullptr;
  QAction* imScaleListAll = nullptr;
  QAction* imScaleListWidth = nullptr;
  QAction* imScaleListTwo = nullptr;
  QMenu* imGoList = nullptr;

  // "Сохранить исходные данные": the engine writes the input data of CurrentSpring to a chosen file.
  void imSaveDataClick();
  void imReportSaveClick();
  void imReportLoadClick();
  void imReportPrintClick();
  // A scale item: ListForm(mode) of the results page that shows the report's preview.
  void ScaleClick(int mode);

 private:
  Report* report_;
};

}  // namespace spr::report
